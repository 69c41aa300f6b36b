#pragma once

#include "app/Environment/DefaultServices.hpp"

// The environment value "serviceEnvironmentMapping": the base addresses of the two services.
struct ServiceEnvironmentMappingKey {
    using Value = std::shared_ptr<const TVKAPI::ServiceEnvironmentMapping>;
    static Value defaultValue(const DefaultServices& defaults) {
        return defaults.serviceEnvironmentMapping();
    }
};
