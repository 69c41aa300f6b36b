#pragma once

#include "RunTask.hpp"
#include "app/Async/AsyncDatabase.hpp"

#include <QCoreApplication>
#include <QTest>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Stops the reader thread of a one-reader AsyncDatabase at chosen points of chosen queries, one
// after the other, until the test lets it go on: when a statement whose text contains a marker
// starts, or when it has answered its last row (before its caller has the rows). It watches the one
// reader connection through SQLite's own trace, and records the statements started and, for those
// that ended, the steps SQLite ran for them (a statement interrupted early ran fewer).
class ReaderHold {
public:
    enum class Point { queryStarts, queryAnswered };

    // The database must have one reader thread, so that every read runs on the connection watched.
    explicit ReaderHold(AsyncDatabase& database)
        : m_database(database) {
        runTask(m_database.read([this](platform::sql::Database& c) {
            sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &ReaderHold::traced, this);
        }));
    }
    ~ReaderHold() {
        {
            std::lock_guard lock(m_mutex);
            m_stops.clear();
        }
        release();
        runTask(m_database.read(
            [](platform::sql::Database& c) { sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr); }));
    }
    ReaderHold(const ReaderHold&) = delete;
    ReaderHold& operator=(const ReaderHold&) = delete;

    // After the stops asked before, the next statement with the marker stops at the point.
    void stopAt(std::string marker, Point point) {
        std::lock_guard lock(m_mutex);
        m_stops.push_back({std::move(marker), point});
    }
    // Runs the event loop until the reader stands at its next stop, then delivers what the reader
    // finished before it (the ends of earlier reads).
    bool waitStopped() {
        const bool stopped = QTest::qWaitFor(
            [this] {
                std::lock_guard lock(m_mutex);
                return m_stopped;
            },
            10000);
        // An earlier read's end reaches its coroutine through a few posted events.
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return stopped;
    }
    // The reader goes on from where it stands.
    void release() {
        std::lock_guard lock(m_mutex);
        m_stopped = false;
        m_changed.notify_all();
    }
    // Statements started so far whose text contains the marker.
    int started(const std::string& marker) {
        std::lock_guard lock(m_mutex);
        int count = 0;
        for (const auto& sql : m_startedStatements) {
            count += sql.find(marker) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The virtual machine steps of each statement with the marker that ended, in their order.
    std::vector<int> stepsOfEnded(const std::string& marker) {
        std::lock_guard lock(m_mutex);
        std::vector<int> steps;
        for (const auto& [sql, count] : m_endedStatements) {
            if (sql.find(marker) != std::string::npos) {
                steps.push_back(count);
            }
        }
        return steps;
    }

private:
    struct Stop {
        std::string marker;
        Point point;
    };

    static int traced(unsigned type, void* context, void* statement, void*) {
        auto& self = *static_cast<ReaderHold*>(context);
        const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        const std::string sql = text ? text : "";
        const auto point = type == SQLITE_TRACE_STMT ? Point::queryStarts : Point::queryAnswered;
        std::unique_lock lock(self.m_mutex);
        if (point == Point::queryStarts) {
            self.m_startedStatements.push_back(sql);
        } else {
            self.m_endedStatements.emplace_back(
                sql,
                sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 0));
        }
        if (self.m_stops.empty() || self.m_stops.front().point != point ||
            sql.find(self.m_stops.front().marker) == std::string::npos) {
            return 0;
        }
        self.m_stops.pop_front();
        self.m_stopped = true;
        self.m_changed.wait(lock, [&] { return !self.m_stopped; });
        return 0;
    }

    AsyncDatabase& m_database;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Stop> m_stops;
    bool m_stopped = false;
    std::vector<std::string> m_startedStatements;
    std::vector<std::pair<std::string, int>> m_endedStatements;
};

} // namespace testsupport
