/*
 * Describes the running machine from QSysInfo and attaches a client id for this installation, kept
 * in the user defaults. current() reads the system on each call, while clientId() makes and stores
 * the id only once.
 */
#include "platform/device/SystemDeviceInformation.hpp"

#include <QSysInfo>
#include <QUuid>

namespace platform::device {

namespace {
constexpr int desktopIdiom = 5;
}

SystemDeviceInformation::SystemDeviceInformation(settings::UserDefaults& defaults)
    : m_defaults(defaults) {}

DeviceDescription SystemDeviceInformation::current() const {
    DeviceDescription description;
    // Only the kernel type and the CPU architecture are used, such as "linux x86_64", so no host
    // name appears.
    description.model = (QSysInfo::kernelType() + u' ' + QSysInfo::currentCpuArchitecture()).toStdString();
    description.clientId = clientId();
    description.userInterfaceIdiom = desktopIdiom;
    description.systemVersion = QSysInfo::prettyProductName().toStdString();
    return description;
}

std::string SystemDeviceInformation::clientId() const {
    // The lock makes two first calls on different threads agree on one id instead of each storing
    // its own.
    const std::lock_guard lock(m_mutex);
    const auto key = QString::fromLatin1(clientIdKey);
    auto stored = m_defaults.string(key);
    // A missing value, or one QUuid cannot read, is replaced by a new upper-case id without
    // braces, which is written back.
    if (!stored || QUuid::fromString(*stored).isNull()) {
        stored = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_defaults.setString(key, *stored);
    }
    return stored->toStdString();
}

} // namespace platform::device
