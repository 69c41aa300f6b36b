#pragma once

#include <string>

namespace TVKAPI {

// The base addresses of the two remote services: scheme, host and (when not the default) port,
// no path and no trailing slash.
class ServiceEnvironmentMapping {
public:
    virtual ~ServiceEnvironmentMapping() = default;

    virtual std::string baseUrl() const = 0;
    virtual std::string baseJiraUrl() const = 0;
};

} // namespace TVKAPI
