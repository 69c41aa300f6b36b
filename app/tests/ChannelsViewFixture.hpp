#pragma once

#include "StoresFixture.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "platform/auth/ScriptedAuthenticator.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"

#include <QDateTime>
#include <chrono>
#include <memory>
#include <vector>

namespace storestests {

// The seeded database with the real channels and authentication stores over the scripted
// authenticator, whose clocks the test moves, and an error reporter whose log and crash reports the
// test reads.
class ChannelsViewFixture : public StoresFixture {
protected:
    ChannelsViewFixture() { log.addSink(sink); }

    std::vector<platform::logging::LogRecord> logged() {
        log.flush();
        return sink->records();
    }
    void pass(std::chrono::milliseconds duration) {
        elapsed += duration;
        wall = wall.addMSecs(duration.count());
    }
    // The next prompt's answer.
    void answer(bool yes) { authenticator->queueEvaluation({yes, std::nullopt}); }
    int prompts() const { return authenticator->prompts(); }
    // The channel as the section listings give it (its own lock only).
    Channel listed(const TVKDB::ChannelDao& row) const { return model(row, row.id == tabloid.id); }

    QDateTime wall = QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    std::chrono::nanoseconds elapsed = std::chrono::hours(1);
    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    ScreenReporter screenReporter{log, errorReporter};
    std::shared_ptr<platform::auth::ScriptedAuthenticator> authenticator =
        std::make_shared<platform::auth::ScriptedAuthenticator>();
    AuthenticationStore authStore{authenticator, log, errorReporter,
                                  AuthenticationStore::Clocks{[this] { return wall; },
                                                              [this] {
                                                                  return elapsed;
                                                              }}};
    ChannelsStore channelsStore{*database, nullptr};
};

} // namespace storestests
