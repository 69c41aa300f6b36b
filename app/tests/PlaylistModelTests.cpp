/*
 * Checks the Playlist value type: its conversion to and from the stored database record, its
 * entity URN, and that equality and hashing cover every field. Dates are compared by the instant
 * they denote. The record tests write through an empty AppDatabase using write and read callbacks,
 * then convert back with fromDao.
 */
#include "app/Models/Playlist.hpp"
#include "database/AppDatabase.hpp"
#include "platform/sql/Record.hpp"

#include <functional>
#include <gtest/gtest.h>

using TVKDB::PlaylistProcesingState;
using TVKDB::PlaylistUpdateFrequency;

namespace {

// Sets every field to a non-default value, so each equality case below has something to change and
// the record tests can see which fields are lost.
Playlist fullPlaylist() {
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Home");
    playlist.ticketId = QStringLiteral("T-42");
    playlist.m3uUrl = QStringLiteral("http://h/get.php?username=u&password=p");
    playlist.lastRetrieveDate = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    playlist.state = PlaylistProcesingState::saving;
    playlist.updateFrequency = PlaylistUpdateFrequency::montly;
    playlist.numberOfChannels = 120;
    playlist.localPath = QStringLiteral("file:///data/x.m3u");
    playlist.password = QStringLiteral("secret");
    playlist.isLocked = true;
    return playlist;
}

// toDao leaves isLocked unset. After an insert and a fetch by key, fromDao gives back everything
// except three fields. The channel count and password come back empty, and the lock reads as false
// when the record carries none.
TEST(PlaylistRecord, ReadBackHasNoPasswordNoCountAndNoLock) {
    auto database = TVKDB::AppDatabase::empty();
    const auto playlist = fullPlaylist();
    const auto record = playlist.toDao();
    EXPECT_FALSE(record.isLocked.value.has_value());
    database.write([&](platform::sql::Database& c) { platform::sql::insert(c, record); });
    // read and write each run a callback on the connection; fetchByKey returns an optional that is
    // empty when no row has the key.
    const auto read = database.read([&](platform::sql::Database& c) {
        return platform::sql::fetchByKey<TVKDB::PlaylistDao>(c, record.id);
    });
    ASSERT_TRUE(read.has_value());

    const auto model = Playlist::fromDao(*read);
    auto expected = playlist;
    expected.numberOfChannels.reset();
    expected.password.reset();
    expected.isLocked = false;
    EXPECT_EQ(model, expected);
}

// fromDao takes isLocked from the record when it is set, but toDao never writes it back. Password
// and channel count are absent after the trip through the record either way.
TEST(PlaylistRecord, CopiesEveryStoredFieldAndTheComputedLock) {
    auto record = fullPlaylist().toDao();
    record.isLocked.value = true;
    const auto model = Playlist::fromDao(record);
    EXPECT_EQ(model.toDao().id, record.id);
    EXPECT_EQ(model.name, QStringLiteral("Home"));
    EXPECT_EQ(model.ticketId, QStringLiteral("T-42"));
    EXPECT_EQ(model.m3uUrl, QStringLiteral("http://h/get.php?username=u&password=p"));
    EXPECT_EQ(model.lastRetrieveDate, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    EXPECT_EQ(model.state, PlaylistProcesingState::saving);
    EXPECT_EQ(model.updateFrequency, PlaylistUpdateFrequency::montly);
    EXPECT_EQ(model.localPath, QStringLiteral("file:///data/x.m3u"));
    EXPECT_TRUE(model.isLocked);
    EXPECT_FALSE(model.password.has_value());
    EXPECT_FALSE(model.numberOfChannels.has_value());
    EXPECT_FALSE(model.toDao().isLocked.value.has_value());

    record.isLocked.value = false;
    EXPECT_FALSE(Playlist::fromDao(record).isLocked);
}

// The URN is a fixed prefix followed by the id in lower case without braces, however the UUID was
// written.
TEST(PlaylistEntityUrn, IsThePlaylistReferenceOfTheLowerCaseId) {
    auto playlist = fullPlaylist();
    playlist.id = QUuid(QStringLiteral("{ABCDEF01-2345-4678-9ABC-DEF012345678}"));
    EXPECT_EQ(playlist.entityUrn().text(), "Urn:Playlist:Guid:abcdef01-2345-4678-9abc-def012345678");
}

using PlaylistChange = std::function<void(Playlist&)>;

// Each parameter pairs a field name, used as the test name, with a change to that field alone.
class PlaylistEquality : public testing::TestWithParam<std::pair<const char*, PlaylistChange>> {};

// Each change must break both equality and qHash, so a field left out of either fails its own
// case.
TEST_P(PlaylistEquality, EveryFieldTakesPart) {
    const auto original = fullPlaylist();
    auto changed = original;
    GetParam().second(changed);
    EXPECT_NE(changed, original);
    EXPECT_NE(qHash(changed), qHash(original));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PlaylistEquality,
    testing::Values(std::pair<const char*, PlaylistChange>{"id",
                                                           [](Playlist& p) {
                                                               p.id = QUuid::createUuid();
                                                           }},
                    std::pair<const char*, PlaylistChange>{"name",
                                                           [](Playlist& p) {
                                                               p.name = "Other";
                                                           }},
                    std::pair<const char*, PlaylistChange>{"ticketId",
                                                           [](Playlist& p) {
                                                               // fullPlaylist sets every optional, so reset()
                                                               // changes this one from a value to none.
                                                               p.ticketId.reset();
                                                           }},
                    std::pair<const char*, PlaylistChange>{"m3uUrl",
                                                           [](Playlist& p) {
                                                               p.m3uUrl = "http://h/x.m3u";
                                                           }},
                    std::pair<const char*, PlaylistChange>{"lastRetrieveDate",
                                                           [](Playlist& p) {
                                                               // fullPlaylist sets lastRetrieveDate, so the
                                                               // optional holds a value here; one second later is
                                                               // enough to differ.
                                                               p.lastRetrieveDate =
                                                                   p.lastRetrieveDate->addSecs(1);
                                                           }},
                    std::pair<const char*, PlaylistChange>{"state",
                                                           [](Playlist& p) {
                                                               p.state = PlaylistProcesingState::none;
                                                           }},
                    std::pair<const char*, PlaylistChange>{"updateFrequency",
                                                           [](Playlist& p) {
                                                               p.updateFrequency.reset();
                                                           }},
                    std::pair<const char*, PlaylistChange>{"numberOfChannels",
                                                           [](Playlist& p) {
                                                               // From 120 to 0, so a zero count must compare
                                                               // unequal to any other count.
                                                               p.numberOfChannels = 0;
                                                           }},
                    std::pair<const char*, PlaylistChange>{"localPath",
                                                           [](Playlist& p) {
                                                               p.localPath.reset();
                                                           }},
                    std::pair<const char*, PlaylistChange>{"password",
                                                           [](Playlist& p) {
                                                               p.password = "other";
                                                           }},
                    std::pair<const char*, PlaylistChange>{"isLocked",
                                                           [](Playlist& p) {
                                                               // fullPlaylist locks the playlist, so false is the
                                                               // change.
                                                               p.isLocked = false;
                                                           }}),
    [](const auto& info) { return std::string(info.param.first); });

// The same instant written with a one-hour offset must compare equal and hash equal under both
// qHash and std::hash. Hashing therefore has to depend on the instant, not on its written form.
TEST(PlaylistEquality, DatesCompareByInstant) {
    auto utc = fullPlaylist();
    auto offset = utc;
    offset.lastRetrieveDate = utc.lastRetrieveDate->toOffsetFromUtc(3600);
    EXPECT_EQ(utc, offset);
    EXPECT_EQ(qHash(utc), qHash(offset));
    EXPECT_EQ(std::hash<Playlist>{}(utc), std::hash<Playlist>{}(offset));
}

} // namespace
