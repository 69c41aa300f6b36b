/*
 * Checks the playlist list model: the per-row roles derived from each playlist's state, count,
 * name, lock and local path. It also checks how setPlaylists chooses between refreshing rows and
 * resetting the whole list, and how replace updates a single row by id. Every test attaches a
 * QAbstractItemModelTester in fatal mode, so any inconsistent sequence of model signals aborts the
 * test.
 */
#include "app/Views/Playlists/PlaylistListModel.hpp"
#include "app/Views/Playlists/PlaylistRowText.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <string>

namespace {

using State = TVKDB::PlaylistProcesingState;

// Builds a playlist with a fresh id; the state defaults to none and the channel count to no value.
Playlist playlist(const QString& name, State state = State::none, std::optional<std::int64_t> count = {}) {
    Playlist result;
    result.id = QUuid::createUuid();
    result.name = name;
    result.state = state;
    result.numberOfChannels = count;
    return result;
}

// A state and count going in, and the status line, processing flag and selectability expected for
// that row.
struct RowCase {
    State state;
    std::optional<std::int64_t> count;
    QString statusLine;
    bool isProcessing;
    bool isSelectable;
};

class PlaylistRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(PlaylistRow, ShowsTheStateOrTheChannelCount) {
    const auto& c = GetParam();
    PlaylistListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setPlaylists({playlist(QStringLiteral("P"), c.state, c.count)});
    const auto row = model.index(0);
    EXPECT_EQ(row.data(PlaylistListModel::StatusLineRole).toString(), c.statusLine);
    EXPECT_EQ(row.data(PlaylistListModel::IsProcessingRole).toBool(), c.isProcessing);
    EXPECT_EQ(row.data(PlaylistListModel::IsSelectableRole).toBool(), c.isSelectable);
}

// Only the none state shows the channel count, with 1 in the singular and a missing count shown as
// 0. error shows "Error" even when a count exists and is neither processing nor selectable. Each
// busy state shows its own name, counts as processing and cannot be selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistRow,
    ::testing::Values(RowCase{State::none, std::nullopt, "0 channels", false, true},
                      RowCase{State::none, 0, "0 channels", false, true},
                      RowCase{State::none, 1, "1 channel", false, true},
                      RowCase{State::none, 2, "2 channels", false, true},
                      RowCase{State::none, 200000, "200000 channels", false, true},
                      RowCase{State::error, 5, "Error", false, false},
                      RowCase{State::processing, std::nullopt, "Processing", true, false},
                      RowCase{State::reloading, std::nullopt, "Reloading", true, false},
                      RowCase{State::downloading, std::nullopt, "Downloading", true, false},
                      RowCase{State::retrieving, std::nullopt, "Retrieving", true, false},
                      RowCase{State::saving, std::nullopt, "Saving", true, false},
                      RowCase{State::parsing, 3, "Parsing", true, false}),
    [](const auto& info) {
        // Names join the state's case name with the count, giving a suffix such as _2Channels or
        // _NoCount. This keeps the two none rows, one with a missing count and one with zero,
        // distinct.
        const auto& count = info.param.count;
        return std::string(TVKDB::caseName(info.param.state)) + "_" +
               (count ? std::to_string(*count) + "Channels" : std::string("NoCount"));
    });

// Names come back raw, markup and ampersand included, and the id role is the UUID without braces.
// The playlist with a localPath cannot be edited while the one without can, whatever its lock.
// playlist(id) looks up by id and gives no value for an unknown one.
TEST(PlaylistListModel, RowsCarryNameLockAndWhetherTheyCanBeEdited) {
    PlaylistListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto byAddress = playlist(QStringLiteral("<b>Bold</b> & co"));
    byAddress.isLocked = true;
    auto imported = playlist(QStringLiteral("Imported"));
    imported.localPath = QStringLiteral("/documents/A.m3u");
    model.setPlaylists({byAddress, imported});

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0).data(PlaylistListModel::NameRole).toString(),
              QStringLiteral("<b>Bold</b> & co"));
    EXPECT_EQ(model.index(0).data(PlaylistListModel::PlaylistIdRole).toString(),
              byAddress.id.toString(QUuid::WithoutBraces));
    EXPECT_TRUE(model.index(0).data(PlaylistListModel::IsLockedRole).toBool());
    EXPECT_TRUE(model.index(0).data(PlaylistListModel::CanEditRole).toBool());
    EXPECT_FALSE(model.index(1).data(PlaylistListModel::IsLockedRole).toBool());
    EXPECT_FALSE(model.index(1).data(PlaylistListModel::CanEditRole).toBool());
    EXPECT_EQ(model.playlist(imported.id), imported);
    EXPECT_FALSE(model.playlist(QUuid::createUuid()).has_value());
}

// With the same ids in the same order, setPlaylists emits no reset and sends dataChanged only for
// rows whose value differs. Here only row 0's state changes, so exactly one signal arrives, for
// row 0.
TEST(PlaylistListModel, TheSameRowsInTheSameOrderOnlyRefreshTheRowsThatChanged) {
    PlaylistListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto first = playlist(QStringLiteral("A"), State::downloading);
    const auto second = playlist(QStringLiteral("B"), State::none, 3);
    model.setPlaylists({first, second});

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    first.state = State::parsing;
    model.setPlaylists({first, second});
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(model.index(0).data(PlaylistListModel::StatusLineRole).toString(), QStringLiteral("Parsing"));

    // Another order, a row more or less: the list is replaced.
    model.setPlaylists({second, first});
    EXPECT_EQ(resets.count(), 1);
    model.setPlaylists({second});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.count(), 1);
    model.setPlaylists({});
    EXPECT_EQ(model.count(), 0);
}

// replace finds the row by id and emits dataChanged for that row alone.
TEST(PlaylistListModel, ReplaceChangesOnlyThePlaylistWithTheSameId) {
    PlaylistListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto first = playlist(QStringLiteral("A"));
    const auto second = playlist(QStringLiteral("B"));
    model.setPlaylists({first, second});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    first.isLocked = true;
    model.replace(first);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_TRUE(model.index(0).data(PlaylistListModel::IsLockedRole).toBool());

    // An id not in the list is ignored. The following replace with the value already stored emits
    // nothing because nothing differs.
    model.replace(playlist(QStringLiteral("Unknown")));
    model.replace(first);
    EXPECT_EQ(changes.count(), 1) << "an unknown or unchanged playlist changes nothing";
}

} // namespace
