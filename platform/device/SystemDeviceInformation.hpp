#pragma once

#include "platform/device/DeviceInformation.hpp"
#include "platform/settings/UserDefaults.hpp"

#include <QString>
#include <mutex>

namespace platform::device {

// The running machine through QSysInfo. The client identifier is a random UUID made on first use
// and kept in the user defaults, so it names this installation and not the machine (no machine id,
// no host name leaves the device). Thread-safe.
class SystemDeviceInformation final : public DeviceInformation {
public:
    static constexpr const char* clientIdKey = "clientId";

    explicit SystemDeviceInformation(settings::UserDefaults& defaults);

    DeviceDescription current() const override;

private:
    std::string clientId() const;

    settings::UserDefaults& m_defaults;
    mutable std::mutex m_mutex;
};

} // namespace platform::device
