#pragma once

#include "app/AppPlatform.hpp"
#include "platform/appearance/ScriptedColorSchemeSource.hpp"
#include "platform/auth/ScriptedAuthenticator.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/device/FixedDeviceInformation.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/notifications/RecordingNotificationCenter.hpp"
#include "platform/nowplaying/RecordingNowPlayingCenter.hpp"
#include "platform/settings/MemoryUserDefaults.hpp"
#include "platform/tasks/InProcessTaskScheduler.hpp"
#include "platform/web/RecordingWebPageOpener.hpp"

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// An AppPlatform of doubles over temporary folders: the system log is a capturing sink, the crash
// reporter and the notification centre record, the database is a real file in the temporary data
// folder. Every step of the start-up that reaches the platform is written to the journal.
class TestPlatform {
public:
    explicit TestPlatform(std::map<std::string, std::string, std::less<>> settings = {});

    // Builds the platform; call once. The pointers below stay valid while the app lives.
    AppPlatform make();
    // Marks this version's news bulletin as seen, so that no sheet covers the root view. After make().
    void markBulletinSeen();

    QString root() const { return m_root.path(); }
    std::vector<std::string> journal() const { return *m_journal; }

    std::shared_ptr<platform::logging::CapturingSink> systemLog =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter* crashReporter = nullptr;
    platform::notifications::RecordingNotificationCenter* notifications = nullptr;
    platform::nowplaying::RecordingNowPlayingCenter* nowPlaying = nullptr;
    platform::settings::MemoryUserDefaults* userDefaults = nullptr;
    platform::tasks::InProcessTaskScheduler* taskScheduler = nullptr;
    // The desktop's colour scheme; no preference until a test sets one.
    platform::appearance::ScriptedColorSchemeSource* colorScheme = nullptr;
    std::shared_ptr<platform::auth::ScriptedAuthenticator> authenticator =
        std::make_shared<platform::auth::ScriptedAuthenticator>();
    std::function<QCoro::Task<>()> programmeUpdate;
    std::shared_ptr<platform::device::FixedDeviceInformation> deviceInformation =
        std::make_shared<platform::device::FixedDeviceInformation>(platform::device::DeviceDescription{
            "linux x86_64", "6F2C1B4E-0000-4000-8000-0000000000AA", 5, "Debian GNU/Linux 12 (bookworm)"});
    std::shared_ptr<platform::web::RecordingWebPageOpener> webPageOpener =
        std::make_shared<platform::web::RecordingWebPageOpener>();

private:
    QTemporaryDir m_root;
    std::map<std::string, std::string, std::less<>> m_settings;
    std::shared_ptr<std::vector<std::string>> m_journal = std::make_shared<std::vector<std::string>>();
};

} // namespace testsupport
