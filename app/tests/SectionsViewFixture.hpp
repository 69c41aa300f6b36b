#pragma once

#include "StoresFixture.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/SectionsStore.hpp"
#include "app/Views/Sections/SectionsViewModel.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/HeldAuthenticator.hpp"

#include <QCoreApplication>
#include <chrono>
#include <memory>

namespace storestests {

// The sections screen's view-model over the real sections store on the seeded database file, the
// real authentication store over a held authenticator and clocks of the test's own, and a log and a
// crash reporter that record.
class SectionsViewFixture : public StoresFixture {
protected:
    SectionsViewFixture();

    // A playlist value as the sidebar hands it over.
    Playlist playlistValue(const TVKDB::Uuid& id, const QString& name, bool isLocked = false) const;

    template <typename Condition>
    static bool processUntil(Condition condition) {
        return testsupport::processUntil(condition, std::chrono::seconds(10));
    }
    // Runs the action and waits until the list was replaced once more.
    template <typename Action>
    bool reloads(SectionsViewModel& viewModel, Action action) {
        int resets = 0;
        const auto connection =
            QObject::connect(viewModel.sections(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        action();
        const bool done = processUntil([&] { return resets > 0 && !viewModel.isLoading(); });
        QObject::disconnect(connection);
        return done;
    }
    // Lets the event loop and the database threads run out without expecting anything.
    static void settle();

    void pass(std::chrono::milliseconds duration);
    std::vector<platform::logging::LogRecord> errors();

    // Name, count line, locked, as the rows show them.
    using Rows = std::vector<std::tuple<QString, QString, bool>>;
    static Rows rows(const SectionsViewModel& viewModel);

    QDateTime wall = QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    std::chrono::nanoseconds elapsed = std::chrono::seconds(1000);
    std::shared_ptr<testsupport::HeldAuthenticator> authenticator =
        std::make_shared<testsupport::HeldAuthenticator>();
    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    ScreenReporter screenReporter{log, errorReporter};
    AuthenticationStore authStore{authenticator, log, errorReporter,
                                  AuthenticationStore::Clocks{[this] { return wall; },
                                                              [this] {
                                                                  return elapsed;
                                                              }}};
    SectionsStore sectionsStore{*database};
    Playlist alphaPlaylist, betaPlaylist, gammaPlaylist;
    std::unique_ptr<SectionsViewModel> viewModel;
};

} // namespace storestests
