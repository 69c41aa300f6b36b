#pragma once

#include <optional>
#include <string>

namespace platform::device {

// What a support request tells about the machine it came from.
struct DeviceDescription {
    // A generic model name, never the host name.
    std::string model;
    // A random identifier of this installation (upper-case UUID text); none when there is none.
    std::optional<std::string> clientId;
    // The kind of device, numbered as phone 0, pad 1, tv 2, car 3, desktop 5.
    int userInterfaceIdiom = 5;
    std::string systemVersion;

    bool operator==(const DeviceDescription&) const = default;
};

// The device the app runs on. Implementations are cheap to ask and safe to ask from any thread.
class DeviceInformation {
public:
    virtual ~DeviceInformation() = default;
    virtual DeviceDescription current() const = 0;
};

} // namespace platform::device
