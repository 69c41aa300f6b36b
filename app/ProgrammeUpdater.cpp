/*
 * A run goes through a fixed order of awaited steps: count playlists, delete old programmes, read
 * the programmeUpdate record and pass its daily gate, take the shared turn from
 * ProgrammeUpdaterRuns, save the record, fetch and store the guide slice by slice, save the
 * outcome, then book the next refresh. The database record and the shared runs value are the only
 * state that outlives a run. Errors of the guide fetch travel as a Failure value, so the outcome
 * is saved before the error is rethrown.
 */
#include "app/ProgrammeUpdater.hpp"

#include "app/Models/Programme.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Utilities/Dates.hpp"
#include "backend/GetProgrammesByChannelsRequest.hpp"
#include "database/BackgroundTaskState.hpp"
#include "database/BackgroundTaskType.hpp"
#include "database/PlaylistDao.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/sql/Record.hpp"
#include "platform/sql/Request.hpp"

#include <QPointer>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <utility>

using platform::logging::LogLevel;
using TVKDB::BackgroundTaskDao;
using TVKDB::BackgroundTaskState;
using TVKDB::BackgroundTaskType;

namespace {

// The run record's insert-or-update, as a write's body.
auto saveRecord(const BackgroundTaskDao& record) {
    // Captures the record by value: the write stores the fields as they were when saveRecord was
    // called, so run makes a fresh body after changing the state and date.
    return [record](platform::sql::Database& connection) {
        platform::sql::save(connection, record);
    };
}

constexpr const char* sourceFile = "ProgrammeUpdater";
constexpr const char* runFunction = "run(notify:context:)";
constexpr const char* scheduleFunction = "scheduleAppRefresh()";

// Whole seconds since the epoch; milliseconds are dropped, so 00:00:00.750 is sent as 00:00:00.
TVKAPI::Date backendDate(const QDateTime& date) {
    return TVKAPI::Date(std::chrono::seconds(date.toSecsSinceEpoch()));
}

} // namespace

ProgrammeUpdater::ProgrammeUpdater(AsyncDatabase& database,
                                   std::shared_ptr<const TVKAPI::ProgrammeService> programmeService,
                                   TalovenNotificationCenter notificationCenter, Facilities facilities,
                                   QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_programmeService(std::move(programmeService))
    , m_notificationCenter(std::move(notificationCenter))
    , m_facilities(std::move(facilities)) {}

QCoro::Task<> ProgrammeUpdater::run(bool notify, bool context) {
    // Null once the updater is destroyed; checked after every resumption before any member is
    // used, and the run then returns quietly.
    QPointer<ProgrammeUpdater> self(this);

    const auto playlists = co_await m_database.read([](platform::sql::Database& connection) {
        return platform::sql::Request<TVKDB::PlaylistDao>().fetchCount(connection);
    });
    if (!self) {
        co_return;
    }
    // fetchCount gives zero when no playlist is stored; then nothing is cleaned or fetched.
    if (playlists < 1) {
        log(LogLevel::warning, "skipping programme updater due to no playlists available", runFunction,
            __LINE__);
        co_return;
    }

    // Programmes ended before now minus two days are deleted on every run that has a playlist,
    // before the gate is consulted.
    const auto cutOff = Dates::adding(now(), Dates::Component::day, -2);
    log(LogLevel::info, "cleaning programmes older than " + describe(cutOff), runFunction, __LINE__);
    co_await m_database.write([cutOff = RecordConversion::date(cutOff)](platform::sql::Database& connection) {
        TVKDB::ProgrammeDao::deleteEnded(cutOff, connection);
    });
    if (!self) {
        co_return;
    }

    const auto stored = co_await m_database.read([](platform::sql::Database& connection) {
        return BackgroundTaskDao::byType(BackgroundTaskType::programmeUpdate, connection);
    });
    if (!self) {
        co_return;
    }
    // With no stored record a new one is made with a random id, state running and the current
    // date; `!stored` tells the gate it is new.
    auto record = stored.value_or(
        BackgroundTaskDao{TVKDB::Uuid::random(), std::nullopt, BackgroundTaskType::programmeUpdate,
                          BackgroundTaskState::running, RecordConversion::date(now())});
    if (!passesGate(record, !stored, context)) {
        co_return;
    }

    // Runs never overlap. One that passed its gate while another is under way waits for it, then
    // fetches the names of that moment: a playlist processed meanwhile gets its guide the same day.
    std::optional<ProgrammeUpdaterRuns::Run> running = m_facilities.runs.begin();
    // begin() gives none while the shared state is marked running; the Turn below then queues this
    // coroutine, and the ending run resumes it from the event loop.
    if (!running) {
        log(LogLevel::info, "programme updater waits for the run under way", runFunction, __LINE__);
        auto turn = m_facilities.runs.next();
        running.emplace(co_await std::move(turn));
        if (!self) {
            co_return;
        }
        // The run before may have stored the record meanwhile: carry on with that one, so that the
        // type keeps one record.
        const auto latest = co_await m_database.read([](platform::sql::Database& connection) {
            return BackgroundTaskDao::byType(BackgroundTaskType::programmeUpdate, connection);
        });
        if (!self) {
            co_return;
        }
        if (latest) {
            record = *latest;
        }
    }

    // Stored unchanged: the record keeps the previous run's date until this run ends.
    auto saveStart = saveRecord(record);
    // For a record made above, this first save is what inserts it, with state running.
    co_await m_database.write(std::move(saveStart));
    if (!self) {
        co_return;
    }
    log(LogLevel::info, "running programme updater", runFunction, __LINE__);
    // The start and end notifications share the record's id in upper case.
    const auto identifier = QString::fromStdString(record.id.uppercaseString());
    if (notify) {
        m_notificationCenter.schedule(QString::fromLatin1(startBody), identifier);
    }

    const auto outcome = co_await fetchGuide();
    const auto failure = outcome.error;
    if (!self) {
        co_return;
    }

    // The state is saved before the error is rethrown, so a failed day is stored as error and the
    // next run passes the gate at once.
    record.backgroundTaskState = failure ? BackgroundTaskState::error : BackgroundTaskState::idle;
    record.lastModifiedDate = RecordConversion::date(now());
    auto saveEnd = saveRecord(record);
    co_await m_database.write(std::move(saveEnd));
    if (!self) {
        co_return;
    }
    // A failed run rethrows here, after the save, so it posts no end notification and books no
    // refresh.
    if (failure) {
        std::rethrow_exception(failure);
    }

    if (notify) {
        m_notificationCenter.schedule(QString::fromLatin1(endBody), identifier);
    }
    scheduleAppRefresh();
    log(LogLevel::info, "programme updater completed", runFunction, __LINE__);
}

// Traced cases: a new record with context false passes at once. A new record with context true
// carries now as its date, which is never before today's start, so it is skipped as too early. A
// stored record passes when its state is error or its date falls before today's start: last run
// yesterday 23:50 passes at 00:10, last run today 00:05 does not.
bool ProgrammeUpdater::passesGate(const BackgroundTaskDao& record, bool isNew, bool context) {
    if (isNew && !context) {
        return true;
    }
    // A day whose run failed is tried again rather than left without a guide.
    if (!isNew && record.backgroundTaskState == BackgroundTaskState::error) {
        return true;
    }
    const auto lastRun = RecordConversion::date(record.lastModifiedDate);
    if (lastRun < Dates::startOfDay(now())) {
        return true;
    }
    log(LogLevel::info, "skipping programme updater: too early (last_run=" + describe(lastRun) + ")",
        runFunction, __LINE__);
    return false;
}

// Any exception of the names read, a backend request or a write ends the loop and becomes the
// Failure; programmes stored from earlier slices stay. A destroyed updater yields an empty
// Failure, and run stops at its own self check.
QCoro::Task<ProgrammeUpdater::Failure> ProgrammeUpdater::fetchGuide() {
    QPointer<ProgrammeUpdater> self(this);
    try {
        const auto names = co_await m_database.read(
            [date = RecordConversion::date(now())](platform::sql::Database& connection) {
                return TVKDB::ProgrammeDao::channelsNeedingGuide(date, connection);
            });
        if (!self) {
            co_return Failure{};
        }
        // With sliceSize 500, 1201 names give three requests of 500, 500 and 201 names, sent one
        // after another.
        const auto sliced = slices(names, sliceSize);
        for (const auto& channels : sliced) {
            // Named, not a temporary of the co_await expression: g++ 12 destroys those twice.
            auto request = guideRequest(channels);
            // The service pointer and request are moved into the closure, so the worker holds its
            // own references while the updater waits.
            auto fetch = [service = m_programmeService, request = std::move(request)] {
                return service->getProgrammesByChannels(request);
            };
            const auto received = co_await m_facilities.workers.call(std::move(fetch));
            if (!self) {
                co_return Failure{};
            }
            std::vector<TVKDB::ProgrammeDao> records;
            records.reserve(received.size());
            for (const auto& entry : received) {
                records.push_back(Programme::fromDto(entry).toDao());
            }
            // The failed rows are reported; the rows inserted stay, so the write commits.
            auto insert = [records = std::move(records)](platform::sql::Database& connection) -> Failure {
                Failure failure;
                try {
                    TVKDB::ProgrammeDao::insertBatch(records, connection);
                } catch (...) {
                    failure = {std::current_exception()};
                }
                // Runs after every batch, also when the insert failed.
                TVKDB::AppDatabase::optimize(connection);
                return failure;
            };
            const auto insertFailure = co_await m_database.write(std::move(insert));
            if (!self) {
                co_return Failure{};
            }
            if (insertFailure.error) {
                // A failed batch is reported and the loop goes on to the next slice; it does not
                // make the run fail.
                m_facilities.errorReporter.report(insertFailure.error, "saving programmes: ", runFunction,
                                                  sourceFile, __LINE__);
            }
        }
    } catch (...) {
        co_return Failure{std::current_exception()};
    }
    co_return Failure{};
}

void ProgrammeUpdater::scheduleAppRefresh() {
    // A run at 18:30 books 00:00 of the next day as the earliest begin.
    const auto earliestBeginDate = Dates::startOfDay(Dates::dayAfter(now()));
    log(LogLevel::info, "scheduling next background programme update for: " + describe(earliestBeginDate),
        scheduleFunction, __LINE__);
    m_facilities.taskScheduler.submit(
        platform::tasks::AppRefreshTaskRequest{QString::fromLatin1(refreshIdentifier), earliestBeginDate});
}

std::string ProgrammeUpdater::describe(const QDateTime& date) {
    // Converted to UTC before formatting, so the literal +0000 holds: 19:30 at UTC+1 prints as
    // 18:30:00 +0000.
    return date.toTimeZone(QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"))
        .toStdString();
}

std::vector<std::vector<std::string>> ProgrammeUpdater::slices(const std::vector<std::string>& names,
                                                               std::size_t size) {
    std::vector<std::vector<std::string>> result;
    // A size of 0 would never advance `start`, so it is raised to 1. An empty list gives no
    // slices.
    size = std::max<std::size_t>(size, 1);
    for (std::size_t start = 0; start < names.size(); start += size) {
        // The last slice is cut at the list's end: 1201 names with size 500 give slices ending at
        // 500, 1000 and 1201.
        const auto end = std::min(names.size(), start + size);
        result.emplace_back(names.begin() + static_cast<std::ptrdiff_t>(start),
                            names.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return result;
}

TVKAPI::GetProgrammesByChannelsRequest
ProgrammeUpdater::guideRequest(const std::vector<std::string>& channels) const {
    // Every slice asks from the start of the day the request is built, whatever time the run
    // happens.
    return TVKAPI::GetProgrammesByChannelsRequest{channels, backendDate(Dates::startOfDay(now())),
                                                  std::nullopt};
}

QDateTime ProgrammeUpdater::now() const {
    return m_facilities.clock ? m_facilities.clock() : QDateTime::currentDateTime();
}

void ProgrammeUpdater::log(LogLevel level, std::string text, const char* function, int line) const {
    m_facilities.log.log(level, std::move(text),
                         platform::logging::SourceLocation{sourceFile, function, line});
}
