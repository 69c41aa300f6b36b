/*
 * Tests a store that keeps one logo record per channel key in a JSON file cache inside a temporary
 * folder, taking the time from a lambda that reads the fixture's `now`. setLogo and getLogo return
 * tasks that runTask drives to completion. Destroying one store and opening another on the same
 * folder stands for a restart, so reads after reopening come from disk. entryFile builds a second
 * JsonCache with the store's cache name and folder to find the file a key maps to. Keys come from
 * the static key function: live channels use their indexable name, films and series their display
 * name.
 */
#include "app/Stores/ChannelImageStore.hpp"
#include "platform/cache/CacheError.hpp"
#include "platform/cache/JsonCache.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using namespace std::chrono_literals;
using platform::cache::CacheError;
using testsupport::runTask;
using TVKDB::ChannelType;

// Each call gets a fresh random id, and name and nameRaw are set alike, so only type, name and
// indexable name can set two channels' keys apart.
Channel channel(const QString& name, ChannelType type, const QString& indexableName) {
    Channel value;
    value.id = QUuid::createUuid();
    value.name = name;
    value.nameRaw = name;
    value.channelType = type;
    value.indexableName = indexableName;
    return value;
}

ChannelLogo valid(const char* url) {
    return {QUrl(QString::fromLatin1(url)), ChannelLogoState::valid};
}

class ChannelImageStoreTest : public ::testing::Test {
protected:
    ChannelImageStoreTest() { testsupport::application(); }

    // The clock lambda captures this, so moving `now` forward in a test also moves the clock of
    // every store opened here, including ones opened later.
    std::unique_ptr<ChannelImageStore> open() {
        return std::make_unique<ChannelImageStore>(caches.path().toStdString(), [this] { return now; });
    }
    std::string entryFile(const Channel& of) {
        // Uses the store's cache name and folder, so the path it reports is the file the store
        // writes for that key.
        platform::cache::JsonCache cache({ChannelImageStore::cacheName, caches.path().toStdString()});
        return cache.entryPath(ChannelImageStore::key(of).toStdString()).string();
    }

    QTemporaryDir caches;
    // A fixed start makes expiry dates come out exact; tests move it only by adding durations.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'750'000'000s);
};

TEST_F(ChannelImageStoreTest, TheKeyOfAChannel) {
    const struct {
        ChannelType type;
        const char* name;
        const char* indexableName;
        const char* key;
        bool cached;
    } cases[] = {
        {ChannelType::live, "BBC One", "bbc.one", "bbc.one", true},
        {ChannelType::live, "No Guide", "ext", "ext", false},
        {ChannelType::live, "Upper", "EXT", "EXT", true},
        {ChannelType::vod, "Copper Meridian", "avi", "Copper Meridian", true},
        {ChannelType::vod, "Ext Film", "ext", "Ext Film", true},
        {ChannelType::tvSerie, "Hollow Tide", "avi", "Hollow Tide", true},
    };
    // Only the live "ext" case is not cached while "EXT" is, so the check on live channels is
    // case-sensitive; the film whose indexable name is "ext" stays cached because its key is its
    // name.
    for (const auto& c : cases) {
        const auto value = channel(c.name, c.type, c.indexableName);
        EXPECT_EQ(ChannelImageStore::key(value), c.key) << c.name;
        EXPECT_EQ(ChannelImageStore::isCached(value), c.cached) << c.name;
    }
}

TEST_F(ChannelImageStoreTest, ChannelsOfOneKeyShareOneRecordAcrossRestarts) {
    // The two live channels share an indexable name and so one key, the film's name equals that
    // indexable name so its key is the same, and the second episode differs only in id and episode
    // number, keeping the series' key.
    const auto bbc = channel("BBC One", ChannelType::live, "bbc.one");
    const auto otherBbc = channel("BBC 1 HD", ChannelType::live, "bbc.one");
    const auto film = channel("bbc.one", ChannelType::vod, "avi");
    const auto episode1 = channel("Hollow Tide", ChannelType::tvSerie, "avi");
    auto episode2 = episode1;
    episode2.id = QUuid::createUuid();
    episode2.episodeNumber = 2;
    {
        // Scoped so this store is destroyed before the next one opens, and the reads below must
        // come from the files.
        auto store = open();
        EXPECT_EQ(runTask(store->getLogo(bbc)), std::nullopt);
        runTask(store->setLogo(valid("https://logos.example/bbc.png"), bbc));
        runTask(store->setLogo(valid("https://posters.example/hollow-tide.png"), episode1));
    }
    auto store = open();
    EXPECT_EQ(runTask(store->getLogo(otherBbc)), valid("https://logos.example/bbc.png"));
    EXPECT_EQ(runTask(store->getLogo(film)), valid("https://logos.example/bbc.png"));
    EXPECT_EQ(runTask(store->getLogo(episode2)), valid("https://posters.example/hollow-tide.png"));
}

TEST_F(ChannelImageStoreTest, RecordsAreStoredInTheirJsonForm) {
    const auto bbc = channel("BBC One", ChannelType::live, "bbc.one");
    auto store = open();
    runTask(store->setLogo(valid("https://logos.example/bbc.png?a=1"), bbc));
    // find searches the whole path, folder included, so the key text must appear nowhere in it.
    EXPECT_EQ(entryFile(bbc).find("bbc.one"), std::string::npos) << "named by the key's hash, not its text";
    std::ifstream file(entryFile(bbc));
    const auto entry = nlohmann::json::parse(file);
    // The cache wraps what the store gives it under "value", with the logo under "object"; the
    // query string is kept and a valid state is written as 0.
    const auto& object = entry.at("value").at("object");
    EXPECT_EQ(object, (nlohmann::json{{"url", "https://logos.example/bbc.png?a=1"}, {"state", 0}}));
}

TEST_F(ChannelImageStoreTest, RecordsWithoutAStateOrWithAnUnknownOne) {
    const auto bbc = channel("BBC One", ChannelType::live, "bbc.one");
    const auto cnn = channel("CNN", ChannelType::live, "cnn");
    const auto broken = channel("Broken", ChannelType::live, "broken");
    {
        // Entries are planted straight through the cache under raw key strings, which match the
        // store's keys because live keys are indexable names.
        platform::cache::JsonCache cache({ChannelImageStore::cacheName, caches.path().toStdString()});
        cache.setValue({{"object", {{"url", "https://logos.example/bbc.png"}}}}, "bbc.one");
        cache.setValue({{"object", {{"url", "https://logos.example/cnn.png"}, {"state", 2}}}}, "cnn");
        cache.setValue({{"object", {{"state", 0}}}}, "broken");
    }
    auto store = open();
    // A record with no state still decodes, to a logo whose state is empty rather than to an
    // error.
    EXPECT_EQ(runTask(store->getLogo(bbc)),
              (ChannelLogo{QUrl("https://logos.example/bbc.png"), std::nullopt}));
    // An unknown state number and a record with no url both raise an undecodable CacheError
    // instead of reading as absent.
    for (const auto& undecodable : {cnn, broken}) {
        try {
            runTask(store->getLogo(undecodable));
            ADD_FAILURE() << undecodable.name.toStdString() << " decoded";
        } catch (const CacheError& error) {
            EXPECT_EQ(error.kind(), CacheError::Kind::undecodable);
        }
    }
}

TEST_F(ChannelImageStoreTest, ARefusalIsKeptForFourteenDaysAValidAddressForEver) {
    const auto bbc = channel("BBC One", ChannelType::live, "bbc.one");
    const auto film = channel("Copper Meridian", ChannelType::vod, "avi");
    auto store = open();
    // The store's clock starts at 1,750,000,000 s, so the expiry is 1,750,000,000,000 ms after the
    // epoch plus 14 days.
    const auto expiry = store->notFoundExpiry();
    EXPECT_EQ(expiry, QDateTime::fromMSecsSinceEpoch(1'750'000'000'000).addDays(14));
    const ChannelLogo refused{QUrl("https://logos.example/bbc.png"), ChannelLogoState::notFound};
    runTask(store->setLogo(refused, bbc, expiry));
    // A valid record keeps its address whatever date it carries.
    runTask(store->setLogo(valid("https://posters.example/copper-meridian.png"), film, expiry));

    // One second before the expiry the refusal is still read, by this store and by a freshly
    // opened one, so the date is checked against the clock on each read.
    now += 14 * 24h - 1s;
    EXPECT_EQ(runTask(store->getLogo(bbc)), refused);
    EXPECT_EQ(runTask(open()->getLogo(bbc)), refused);
    // Now one second past the expiry.
    now += 2s;
    EXPECT_EQ(runTask(store->getLogo(bbc)), std::nullopt) << "looked up again after an outage";
    // A fresh store reading the same file also treats the record as gone.
    EXPECT_EQ(runTask(open()->getLogo(bbc)), std::nullopt);
    EXPECT_EQ(runTask(store->getLogo(film)), valid("https://posters.example/copper-meridian.png"));
    // A refusal without a date (the app never writes one) stays.
    runTask(store->setLogo(refused, bbc));
    // The record just rewritten replaced the expired one for the same key, so a year on it is
    // still returned.
    now += 365 * 24h;
    EXPECT_EQ(runTask(store->getLogo(bbc)), refused);
}

// A removed entry file reads as no record, unlike the damaged entries in the earlier test, which
// raise errors.
TEST_F(ChannelImageStoreTest, AMissingFileIsNoRecord) {
    const auto bbc = channel("BBC One", ChannelType::live, "bbc.one");
    runTask(open()->setLogo(valid("https://logos.example/bbc.png"), bbc));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(entryFile(bbc))));
    EXPECT_EQ(runTask(open()->getLogo(bbc)), std::nullopt);
}

TEST_F(ChannelImageStoreTest, ACacheFolderThatCannotBeMadeStopsTheStartUp) {
    // A plain file sits where the cache folder would have to be made.
    QFile blocker(caches.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        // Built without a clock; construction must throw a runtime_error whose message starts with
        // the class name, which rfind from position 0 checks.
        ChannelImageStore store(caches.filePath("blocked").toStdString());
        ADD_FAILURE() << "made a cache inside a file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("ChannelImageStore:", 0), 0u) << error.what();
    }
}

TEST_F(ChannelImageStoreTest, AnOperationOutlivesTheStore) {
    const auto bbc = channel("BBC One", ChannelType::live, "bbc.one");
    auto store = open();
    auto write = store->setLogo(valid("https://logos.example/bbc.png"), bbc);
    auto read = store->getLogo(bbc);
    // The store is destroyed before runTask drives either task, and both must still finish.
    store.reset();
    runTask(std::move(write));
    // One queue: the read runs after the write.
    EXPECT_EQ(runTask(std::move(read)), valid("https://logos.example/bbc.png"));
    // A fresh store finds the write on disk.
    EXPECT_EQ(runTask(open()->getLogo(bbc)), valid("https://logos.example/bbc.png"));
}

} // namespace
