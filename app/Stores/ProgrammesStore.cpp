/*
 * Runs each guide query as one read on the async database and turns the programme records into
 * Programme models. Each method builds a named read task and then awaits it. The clock is copied
 * into every closure and called inside the read, so the day or moment used is the one when the
 * query runs, not when the method was called.
 */
#include "app/Stores/ProgrammesStore.hpp"

#include "database/ProgrammeDao.hpp"

#include <utility>

using TVKDB::ProgrammeDao;

// Every co_await below awaits a named task: g++ 12 can destroy the temporaries of a co_await
// expression twice (the body of a database access among them).

namespace {

// Keeps an absent row absent instead of converting it.
std::optional<Programme> programmeOf(const std::optional<ProgrammeDao>& row) {
    if (!row) {
        return std::nullopt;
    }
    return Programme::fromDao(*row);
}

} // namespace

ProgrammesStore::ProgrammesStore(AsyncDatabase& database, Clock now, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_now(std::move(now)) {}

ProgrammesStore::Clock ProgrammesStore::systemClock() {
    return &ProgrammeDao::currentDate;
}

QCoro::Task<ProgrammesByChannel> ProgrammesStore::getProgrammes(std::vector<Channel> channels) {
    // The channel list is moved into the closure, and one read serves the whole list. An exception
    // from any channel's query fails the whole task, so no partial guide is returned.
    auto read = m_database.read([list = std::move(channels), now = m_now](platform::sql::Database& c) {
        ProgrammesByChannel guide;
        for (const auto& channel : list) {
            std::vector<Programme> programmes;
            // Each channel's day is the day of the moment its query runs.
            for (const auto& row :
                 ProgrammeDao::byChannelAndDay(channel.indexableName.toStdString(), c, now())) {
                programmes.push_back(Programme::fromDao(row));
            }
            // operator[] on the ordered map: a repeated channel overwrites its entry's programmes
            // but keeps the position of its first appearance.
            guide[channel] = std::move(programmes);
        }
        return guide;
    });
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<Programme>> ProgrammesStore::getCurrentProgramme(QString indexableName) {
    const auto name = indexableName.toStdString();
    auto read = m_database.read([name, now = m_now](platform::sql::Database& c) {
        return programmeOf(ProgrammeDao::current(name, c, now()));
    });
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<Programme>> ProgrammesStore::getNextProgramme(QString indexableName) {
    const auto name = indexableName.toStdString();
    auto read = m_database.read([name, now = m_now](platform::sql::Database& c) {
        return programmeOf(ProgrammeDao::upcoming(name, c, now()));
    });
    co_return co_await std::move(read);
}
