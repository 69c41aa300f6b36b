#pragma once

#include "platform/device/DeviceInformation.hpp"

#include <utility>

namespace platform::device {

// A device that always describes itself the same way, for tests and headless runs.
class FixedDeviceInformation final : public DeviceInformation {
public:
    explicit FixedDeviceInformation(DeviceDescription description)
        : m_description(std::move(description)) {}

    DeviceDescription current() const override { return m_description; }
    // Not thread-safe: tests change the description between requests.
    void set(DeviceDescription description) { m_description = std::move(description); }

private:
    DeviceDescription m_description;
};

} // namespace platform::device
