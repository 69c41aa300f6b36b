/*
 * Tests the list model behind the player's track menu. update takes the player's tracks in order,
 * plus the current track index, and exposes each row's index, title and checked flag. When only
 * the current index changes on the same list, the model emits dataChanged; a different list resets
 * the model. The fixture's QAbstractItemModelTester checks the model's consistency on every change
 * and fails the test fatally on any violation.
 */
#include "app/Views/Player/TrackMenuModel.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Track = TrackMenuModel::Track;

// Reads CheckedRole row by row, so a comparison shows which row holds the mark.
std::vector<bool> checks(const TrackMenuModel& model) {
    std::vector<bool> result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result.push_back(model.data(model.index(row), TrackMenuModel::CheckedRole).toBool());
    }
    return result;
}

// Index -1 is the player's off entry, listed first.
const std::vector<Track> subtitles{{-1, "Disable"}, {2, "English"}, {3, "Deutsch"}};

class TrackMenu : public ::testing::Test {
protected:
    TrackMenuModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TrackMenu, ItemsFollowThePlayersOrderWithTheirIndexesAndTitles) {
    // Current index 2 matches the track whose index is 2, which is row 1, not row 2.
    model.update(subtitles, 2);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1), TrackMenuModel::TrackIndexRole).toInt(), 2);
    EXPECT_EQ(model.data(model.index(2), TrackMenuModel::TitleRole).toString(), QStringLiteral("Deutsch"));
    EXPECT_EQ(checks(model), (std::vector<bool>{false, true, false}));
}

TEST_F(TrackMenu, CheckMarkCases) {
    struct Case {
        const char* name;
        std::vector<Track> tracks;
        int current;
        std::vector<bool> expected;
    };
    // The mark goes to the row whose track index equals current. With -1 and no -1 entry, no row
    // is checked, and an empty list gives no rows.
    const std::vector<Case> cases{
        {"subtitles off, off entry listed", subtitles, -1, {true, false, false}},
        {"current index no longer listed: the player reports -1", subtitles, -1, {true, false, false}},
        {"no off entry listed and no current track", {{2, "English"}, {3, "Deutsch"}}, -1, {false, false}},
        {"second audio track", {{1, "Track 1"}, {2, "Track 2"}}, 2, {false, true}},
        {"empty list", {}, -1, {}},
    };
    for (const auto& c : cases) {
        model.update(c.tracks, c.current);
        EXPECT_EQ(checks(model), c.expected) << c.name;
    }
}

TEST_F(TrackMenu, ANewCurrentTrackOnlyMovesTheMark) {
    model.update(subtitles, 2);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.update(subtitles, 3);
    EXPECT_EQ(resets.count(), 0);
    // Moving the mark from row 1 to row 2 gives two dataChanged signals and no reset.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(checks(model), (std::vector<bool>{false, false, true}));

    model.update(subtitles, 3);
    // Repeating the same update emits no further changes.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(TrackMenu, ANewListReplacesTheItems) {
    model.update(subtitles, 2);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // A list with different tracks resets the model, and index 4 checks its second row.
    model.update({{-1, "Disable"}, {4, "Français"}}, 4);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(checks(model), (std::vector<bool>{false, true}));
}

} // namespace
