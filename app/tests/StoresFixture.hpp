#pragma once

#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/Playlist.hpp"
#include "app/Models/Section.hpp"
#include "app/Stores/ChannelsStoreGrouping.hpp"
#include "database/AppDatabase.hpp"
#include "database/ChannelDao.hpp"
#include "database/Date.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "support/RunTask.hpp"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace storestests {

// A clock the test moves by hand; read from the database's threads.
class ManualClock {
public:
    explicit ManualClock(TVKDB::Date start)
        : m_micros(start.time_since_epoch().count()) {}
    TVKDB::Date now() const { return TVKDB::Date(std::chrono::microseconds(m_micros.load())); }
    void set(TVKDB::Date date) { m_micros.store(date.time_since_epoch().count()); }
    void advance(std::chrono::microseconds by) { m_micros.fetch_add(by.count()); }

private:
    std::atomic<std::int64_t> m_micros;
};

// 2024-03-10 12:00:00 UTC.
inline TVKDB::Date referenceDate() {
    return TVKDB::Date(std::chrono::seconds(1710072000));
}

// A real database file in a temporary folder, seeded with:
//   playlist Alpha: News (order 0: live ABC News and Tabloid TV, film Breaking Film, episode of Crime Show),
//                   Movies (1: films Copper Meridian, Ext Film with the guide name "ext", 100% Pure),
//                   Series (2, locked: five episodes of Hollow Tide, two of Lost), Empty (3, no channels);
//   playlist Beta:  Breaking NEWS (0: live ABC News and Sport_1), Kids (1: live Cartoon);
//   playlist Gamma: Nothing (0, no channels).
// Tabloid TV is locked; both ABC News and Copper Meridian are favourites; Copper Meridian and Alpha's ABC
// News have recent entries (Copper Meridian older).
class StoresFixture : public ::testing::Test {
protected:
    StoresFixture();
    ~StoresFixture() override;

    template <typename T>
    static T run(QCoro::Task<T> task) {
        return testsupport::runTask(std::move(task));
    }

    TVKDB::Uuid addPlaylist(const std::string& name);
    TVKDB::Uuid addSection(const TVKDB::Uuid& playlist, const std::string& name, std::int64_t order);
    TVKDB::ChannelDao addChannel(const TVKDB::Uuid& section, const std::string& name, TVKDB::ChannelType type,
                                 std::int64_t order, const std::string& indexableName = "ext",
                                 std::optional<std::int64_t> season = std::nullopt,
                                 std::optional<std::int64_t> episode = std::nullopt);
    void lock(const TVKDB::EntityUrn& urn);
    void addRecent(const TVKDB::ChannelDao& channel, double position, TVKDB::Date date);

    // The channel as the listings read it (lock state included).
    Channel model(const TVKDB::ChannelDao& row, bool isLocked = false) const;
    Playlist playlist(const TVKDB::Uuid& id) const;

    std::int64_t count(const std::string& sql) const;

    QTemporaryDir m_root;
    std::optional<TVKDB::AppDatabase> appDatabase;
    std::unique_ptr<AsyncDatabase> database;

    TVKDB::Uuid alpha, beta, gamma;
    TVKDB::Uuid news, movies, series, empty, breakingNews, kids, nothing;
    TVKDB::ChannelDao abcAlpha, tabloid, breakingFilm, crimeShow;
    TVKDB::ChannelDao meridian, extFilm, purePercent;
    std::vector<TVKDB::ChannelDao> hollowTide, lost;
    TVKDB::ChannelDao abcBeta, sport, cartoon;
};

std::vector<QString> names(const std::vector<Channel>& channels);
std::vector<TVKDB::ChannelType> keys(const GroupedChannels& grouped);

} // namespace storestests
