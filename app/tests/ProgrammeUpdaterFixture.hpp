/*
 * Shared fixture and helpers for the updater tests: a real updater on a database file in a
 * temporary directory, a loopback backend, a recording notification centre and crash reporter, an
 * in-process task scheduler and a clock the test sets. The process zone is fixed to central
 * European time. Helpers seed playlists, channels, programmes and background-task records, and run
 * coroutines to completion. Others read back the record, stored titles, filtered log lines,
 * request bodies and the booked refresh. Members are built in declaration order, so the zone
 * override is in place before any later member exists and is restored last.
 */
#pragma once

#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/ProgrammeUpdater.hpp"
#include "app/ProgrammeUpdaterRuns.hpp"
#include "app/TalovenNotificationCenter.hpp"
#include "backend/ISO8601DateCoding.hpp"
#include "backend/RemoteProgrammeService.hpp"
#include "backend/tests/support/BackendTestContext.hpp"
#include "database/AppDatabase.hpp"
#include "database/BackgroundTaskDao.hpp"
#include "database/ChannelDao.hpp"
#include "database/DateTicks.hpp"
#include "database/PlaylistDao.hpp"
#include "database/ProgrammeDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"
#include "platform/notifications/RecordingNotificationCenter.hpp"
#include "platform/sql/Record.hpp"
#include "platform/tasks/InProcessTaskScheduler.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace updatertests {

// Central European time as a POSIX rule, so the tests need no time-zone database.
inline constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

inline QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // The time defaults to midnight, and the result is in UTC regardless of the process zone.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

inline TVKDB::Date recordDate(const QDateTime& date) {
    // Whole seconds since the epoch; any milliseconds are dropped.
    return TVKDB::Date(std::chrono::seconds(date.toSecsSinceEpoch()));
}

inline std::string iso(const QDateTime& date) {
    // Formats through the backend's own ISO 8601 coder, so scripted answers use the form the
    // backend parses.
    return TVKAPI::ISO8601DateCoding::format(TVKAPI::Date(std::chrono::seconds(date.toSecsSinceEpoch())));
}

// One entry of the backend's guide answer.
struct GuideEntry {
    std::string indexableName;
    QDateTime start;
    QDateTime end;
    // Defaults to "News", so entries built without a title are stored under that name.
    std::string title = "News";
};

// Builds a JSON array holding only name, start, end and title, with no subtitle or summary.
inline std::string guideAnswer(const std::vector<GuideEntry>& entries) {
    auto list = nlohmann::json::array();
    for (const auto& entry : entries) {
        list.push_back({{"indexableName", entry.indexableName},
                        {"startDate", iso(entry.start)},
                        {"endDate", iso(entry.end)},
                        {"title", entry.title}});
    }
    return list.dump();
}

// Sets TZ for the life of the object.
class ZoneOverride {
public:
    // Keeps any previous TZ value. tzset makes the C library reread the zone after the change.
    explicit ZoneOverride(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restores the saved value, or unsets TZ if it was unset before.
    ~ZoneOverride() {
        if (m_previous) {
            ::setenv("TZ", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // Not copyable, so TZ is restored only once.
    ZoneOverride(const ZoneOverride&) = delete;
    ZoneOverride& operator=(const ZoneOverride&) = delete;

private:
    // Empty when TZ was unset at construction.
    std::optional<std::string> m_previous;
};

// An updater over a real database file, a loopback backend, recording notification centre and
// crash reporter, the in-process task scheduler and a clock the test sets. The local zone is
// central European time.
class ProgrammeUpdaterFixture : public ::testing::Test {
protected:
    ProgrammeUpdaterFixture() {
        // The shared test application is set up before anything else in the constructor.
        testsupport::application();
        log.setLevelMask(platform::logging::defaultLevelMask);
        log.addSink(sink);
        TVKDB::AppDatabaseSettings settings;
        settings.baseDirectory = root.path().toStdString();
        // Database messages are dropped, so lines() sees only the log centre's entries.
        settings.log = [](TVKDB::LogLevel, std::string_view) {
        };
        database = std::make_unique<AsyncDatabase>(TVKDB::AppDatabase::open(settings));
        // The refresh task is registered with an empty body so that bookings succeed. Without this
        // the booking is refused, as the scheduler error test shows.
        scheduler.registerTask(QString::fromLatin1(ProgrammeUpdater::refreshIdentifier),
                               []() -> QCoro::Task<> { co_return; });
        // Built last because it needs the opened database.
        updater = makeUpdater();
    }

    // Each call gives a fresh updater over the same database, scheduler and shared runs object, so
    // two updaters can see each other's run under way.
    std::unique_ptr<ProgrammeUpdater> makeUpdater() {
        return std::make_unique<ProgrammeUpdater>(
            *database, service, notifications,
            ProgrammeUpdater::Facilities{log, reporter, scheduler, workers, runs, [this] {
                                             return clock;
                                         }});
    }

    // Blocks until the run finishes and lets its exceptions out to the test.
    void run(bool notify, bool context) { testsupport::runTask(updater->run(notify, context)); }

    template <typename Body>
    auto read(Body body) {
        return testsupport::runTask(database->read(std::move(body)));
    }
    template <typename Body>
    auto write(Body body) {
        return testsupport::runTask(database->write(std::move(body)));
    }

    // A playlist with one section.
    TVKDB::Uuid addPlaylist(const std::string& name = "Home") {
        // Returns the section's id, not the playlist's, because channels are added to sections.
        const auto section = TVKDB::Uuid::random();
        write([name, section](platform::sql::Database& connection) {
            TVKDB::PlaylistDao playlist;
            playlist.id = TVKDB::Uuid::random();
            playlist.name = name;
            playlist.m3uUrl = "http://example.invalid/" + name + ".m3u";
            platform::sql::save(connection, playlist);
            TVKDB::SectionDao::insertBatch(connection,
                                           {TVKDB::SectionDao{section, "News", 0, playlist.id, {}}});
        });
        return section;
    }

    // One live channel per name in the section.
    void addChannels(const TVKDB::Uuid& section, const std::vector<std::string>& indexableNames) {
        std::vector<TVKDB::ChannelDao> channels;
        std::int64_t order = 0;
        for (const auto& name : indexableNames) {
            TVKDB::ChannelDao channel;
            channel.id = TVKDB::Uuid::random();
            channel.indexableName = name;
            // Order counts from 0 in list order. The URL uses the value after the increment, so
            // the first channel gets /live/1.
            channel.order = order++;
            channel.url = "http://example.invalid/live/" + std::to_string(order);
            channel.name = name;
            channel.nameRaw = name;
            channel.sectionId = section;
            channels.push_back(channel);
        }
        write([channels](platform::sql::Database& connection) {
            TVKDB::ChannelDao::insertBatch(connection, channels);
        });
    }

    void addProgrammes(const std::vector<GuideEntry>& entries) {
        std::vector<TVKDB::ProgrammeDao> records;
        for (const auto& entry : entries) {
            // Stored as not favourite, with the three optional fields empty.
            records.emplace_back(TVKDB::Uuid::random(), entry.indexableName, entry.title,
                                 recordDate(entry.start), recordDate(entry.end), false, std::nullopt,
                                 std::nullopt, std::nullopt);
        }
        write([records](platform::sql::Database& connection) {
            TVKDB::ProgrammeDao::insertBatch(records, connection);
        });
    }

    // Each call saves a programme-update record under a new random id.
    void storeRecord(TVKDB::BackgroundTaskState state, const QDateTime& lastRun) {
        write([state, lastRun](platform::sql::Database& connection) {
            platform::sql::save(connection,
                                TVKDB::BackgroundTaskDao{TVKDB::Uuid::random(), std::nullopt,
                                                         TVKDB::BackgroundTaskType::programmeUpdate, state,
                                                         recordDate(lastRun)});
        });
    }

    std::optional<TVKDB::BackgroundTaskDao> record() {
        return read([](platform::sql::Database& connection) {
            return TVKDB::BackgroundTaskDao::byType(TVKDB::BackgroundTaskType::programmeUpdate, connection);
        });
    }

    std::int64_t recordCount() {
        return read([](platform::sql::Database& connection) {
            // Gives -1 if the count query returns no value.
            return connection.fetchInt("SELECT COUNT(*) FROM DbBackgroundTask").value_or(-1);
        });
    }

    std::vector<std::string> storedTitles() {
        return read([](platform::sql::Database& connection) {
            return connection.fetchAll<std::string>(
                "SELECT Title FROM DbProgramme ORDER BY StartDate, Title");
        });
    }

    std::vector<std::string> namesNeedingGuide() {
        // Asks at the current clock, giving the names a run at this moment should send.
        return read([date = recordDate(clock)](platform::sql::Database& connection) {
            return TVKDB::ProgrammeDao::channelsNeedingGuide(date, connection);
        });
    }

    // The log lines of the updater, as "level: text".
    std::vector<std::string> lines() {
        // Flushed first so that queued entries reach the sink. Only entries from the
        // ProgrammeUpdater source are kept.
        log.flush();
        std::vector<std::string> result;
        for (const auto& entry : sink->records()) {
            if (entry.source.file == "ProgrammeUpdater") {
                result.push_back(std::string(platform::logging::levelName(entry.level)) + ": " + entry.text);
            }
        }
        return result;
    }

    std::vector<nlohmann::json> requestBodies() {
        std::vector<nlohmann::json> bodies;
        for (const auto& request : backend.server.requests()) {
            // Parsed in arrival order; a body that is not JSON throws.
            bodies.push_back(nlohmann::json::parse(request.body));
        }
        return bodies;
    }

    std::optional<QDateTime> booking() {
        const auto pending =
            scheduler.pendingRequest(QString::fromLatin1(ProgrammeUpdater::refreshIdentifier));
        // No pending request under the refresh identifier means nothing is booked.
        if (!pending) {
            return std::nullopt;
        }
        return pending->earliestBeginDate;
    }

    // Declared first so TZ is set before every later member and restored after all of them are
    // destroyed.
    ZoneOverride zone{centralEurope};
    // 10:00 central European summer time.
    QDateTime clock = utc(2024, 5, 14, 8, 0);
    QTemporaryDir root;
    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter reporter{log, crashReporter};
    platform::notifications::RecordingNotificationCenter center;
    TalovenNotificationCenter notifications{center, reporter};
    // Reads clock on every call, just like the updater's clock.
    platform::tasks::InProcessTaskScheduler scheduler{[this] {
        return clock;
    }};
    AsyncBackend workers{2};
    ProgrammeUpdaterRuns runs;
    TVKAPI::testing::BackendTestContext backend;
    std::shared_ptr<const TVKAPI::ProgrammeService> service =
        std::make_shared<TVKAPI::RemoteProgrammeService>(backend.mapping, backend.credentials,
                                                         backend.client);
    // Declared last and filled in the constructor body, so they are destroyed first, before the
    // members they were built from.
    std::unique_ptr<AsyncDatabase> database;
    std::unique_ptr<ProgrammeUpdater> updater;
};

} // namespace updatertests
