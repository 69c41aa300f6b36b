#pragma once

#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/ProgrammeUpdaterRuns.hpp"
#include "app/TalovenNotificationCenter.hpp"
#include "backend/GetProgrammesByChannelsRequest.hpp"
#include "backend/ProgrammeService.hpp"
#include "database/BackgroundTaskDao.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"
#include "platform/tasks/BackgroundTaskScheduler.hpp"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

// Keeps the local programme guide current. A run deletes the programmes that ended more than two
// days ago and, at most once per local day, asks the backend for the programmes of every channel
// name that needs a guide, stores them and books the next background refresh for the start of the
// next local day. The date and outcome of the runs live in one background-task record in the
// database; the updater itself keeps nothing between runs. Main thread only.
class ProgrammeUpdater : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProgrammeUpdater is made by the app")
public:
    using Clock = std::function<QDateTime()>;

    static constexpr const char* refreshIdentifier = "ProgrammeUpdater";
    static constexpr std::size_t sliceSize = 500;
    static constexpr const char* startBody = "Updating local programme guide.";
    static constexpr const char* endBody = "Local programme guide update completed.";

    // What a run needs of the app besides the updater's own three values.
    struct Facilities {
        platform::logging::LogCenter& log;
        const platform::logging::ErrorReporter& errorReporter;
        platform::tasks::BackgroundTaskScheduler& taskScheduler;
        // Runs the blocking backend requests.
        AsyncBackend& workers;
        // Shared by every updater of the app.
        ProgrammeUpdaterRuns runs;
        // The current time; the system clock when empty.
        Clock clock;
    };

    ProgrammeUpdater(AsyncDatabase& database,
                     std::shared_ptr<const TVKAPI::ProgrammeService> programmeService,
                     TalovenNotificationCenter notificationCenter, Facilities facilities,
                     QObject* parent = nullptr);

    // One update. `notify` posts the start and end notifications. `context` is false only for the
    // playlists screen's runs, which skip the daily gate when they have to create the run record.
    // A run that stops early (no playlist, too early) returns normally and at once; one that passed
    // the gate while another run is under way waits for that run to end, then fetches.
    // Fails with the error of a database access, of a backend request or of the refresh booking;
    // a batch of programmes that fails to insert is reported and the run goes on.
    QCoro::Task<> run(bool notify, bool context);

    // Books the next background refresh for the start of the next local day. Throws the task
    // scheduler's error.
    void scheduleAppRefresh();

    // The platform's default description of a date: "2024-03-01 18:30:00 +0000" (UTC).
    static std::string describe(const QDateTime& date);
    // Consecutive slices of at most `size` names (at least one), in order.
    static std::vector<std::vector<std::string>> slices(const std::vector<std::string>& names,
                                                        std::size_t size);

private:
    // An error carried as a value (a task cannot hand back a bare exception_ptr).
    struct Failure {
        std::exception_ptr error;
    };

    QDateTime now() const;
    // The request of one slice, from the start of today.
    TVKAPI::GetProgrammesByChannelsRequest guideRequest(const std::vector<std::string>& channels) const;
    // Whether the stored or new record lets this run go on; logs "too early" when it does not.
    bool passesGate(const TVKDB::BackgroundTaskDao& record, bool isNew, bool context);
    // Names, slices and writes; the first error that ends the fetching, or none.
    QCoro::Task<Failure> fetchGuide();
    void log(platform::logging::LogLevel level, std::string text, const char* function, int line) const;

    AsyncDatabase& m_database;
    std::shared_ptr<const TVKAPI::ProgrammeService> m_programmeService;
    TalovenNotificationCenter m_notificationCenter;
    Facilities m_facilities;
};
