// The channel list's rows: live channels one per row, posters in rows by the width's columns, and
// each new set of rows applied to the list model as the smallest change.
#include "app/Views/Channels/ChannelListModel.hpp"
#include "app/Views/Channels/ChannelListRows.hpp"
#include "support/TestApplication.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using TVKDB::ChannelType;

Channel channel(ChannelType type, int number) {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.name = QStringLiteral("C%1").arg(number);
    channel.channelType = type;
    return channel;
}

std::vector<Channel> channels(ChannelType type, int count) {
    std::vector<Channel> result;
    for (int number = 0; number < count; ++number) {
        result.push_back(channel(type, number));
    }
    return result;
}

TEST(ChannelListRows, ColumnsOfAtLeast150With8Between) {
    struct Case {
        double width;
        int columns;
    };
    const Case cases[] = {
        {0, 1},   {-20, 1}, {149, 1}, {150, 1},  {307, 1},
        {308, 2}, {465, 2}, {466, 3}, {1000, 6}, {std::nan(""), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ChannelListRows::columns(c.width), c.columns);
    }
    EXPECT_DOUBLE_EQ(ChannelListRows::columnWidth(466, 3), 150);
    EXPECT_DOUBLE_EQ(ChannelListRows::columnWidth(1000, 6), (1000 - 40) / 6.0);
}

TEST(ChannelListRows, LiveRowsHoldOneChannelPosterRowsAsManyAsTheColumns) {
    const std::vector<ChannelsViewSection> sections{
        {ChannelType::live, channels(ChannelType::live, 2)},
        {ChannelType::vod, channels(ChannelType::vod, 7)},
        {ChannelType::tvSerie, channels(ChannelType::tvSerie, 3)},
    };
    std::vector<std::pair<ChannelType, std::size_t>> shape;
    for (const auto& row : ChannelListRows::of(sections, 3)) {
        shape.emplace_back(row.type, row.channels.size());
    }
    const std::vector<std::pair<ChannelType, std::size_t>> expected{
        {ChannelType::live, 1}, {ChannelType::live, 1}, {ChannelType::vod, 3},
        {ChannelType::vod, 3},  {ChannelType::vod, 1},  {ChannelType::tvSerie, 3},
    };
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(ChannelListRows::of(sections, 0).size(), 2u + 7u + 3u);
}

class ChannelListModelTest : public ::testing::Test {
protected:
    ChannelListModelTest() { testsupport::application(); }

    // Applies the rows and tells what the model said.
    struct Signals {
        std::vector<std::pair<int, int>> changed, inserted, removed;
        int resets = 0;
    };
    Signals apply(const std::vector<ChannelsViewSection>& sections, int columns) {
        Signals seen;
        auto a = QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](auto& from, auto& to) {
            seen.changed.emplace_back(from.row(), to.row());
        });
        auto b = QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                                  [&](auto&, int from, int to) { seen.inserted.emplace_back(from, to); });
        auto c = QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                                  [&](auto&, int from, int to) { seen.removed.emplace_back(from, to); });
        auto d = QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++seen.resets; });
        model.setRows(ChannelListRows::of(sections, columns));
        for (const auto& connection : {a, b, c, d}) {
            QObject::disconnect(connection);
        }
        EXPECT_EQ(model.rows(), ChannelListRows::of(sections, columns)) << "the model holds the wanted rows";
        return seen;
    }

    ChannelListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ChannelListModelTest, ChangesAreTheSmallestPerSection) {
    auto live = channels(ChannelType::live, 5);
    auto films = channels(ChannelType::vod, 10);
    auto first = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    EXPECT_EQ(first.inserted, (std::vector<std::pair<int, int>>{{0, 4}, {5, 7}}));

    // One live channel patched: one row changes.
    live[2].isFavourite = true;
    auto patched = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    EXPECT_EQ(patched.changed, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_TRUE(patched.inserted.empty());
    EXPECT_TRUE(patched.removed.empty());

    // One live channel removed: one row goes, the others stay as they are.
    live.erase(live.begin() + 1);
    auto removed = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    EXPECT_EQ(removed.removed, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(removed.changed.empty());

    // The last two films removed: the row they leave empty goes.
    films.erase(films.begin() + 9);
    films.erase(films.begin() + 8);
    auto shifted = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    EXPECT_EQ(shifted.removed, (std::vector<std::pair<int, int>>{{6, 6}}));

    // A section appears after the others and disappears again.
    const auto series = channels(ChannelType::tvSerie, 2);
    auto appeared =
        apply({{ChannelType::live, live}, {ChannelType::vod, films}, {ChannelType::tvSerie, series}}, 4);
    EXPECT_EQ(appeared.inserted, (std::vector<std::pair<int, int>>{{6, 6}}));
    auto gone = apply({{ChannelType::vod, films}, {ChannelType::tvSerie, series}}, 4);
    EXPECT_EQ(gone.removed, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(gone.resets, 0);
}

TEST_F(ChannelListModelTest, ANewColumnCountRechunksThePostersInPlace) {
    const auto films = channels(ChannelType::vod, 12);
    apply({{ChannelType::vod, films}}, 3);
    EXPECT_EQ(model.rowCount(), 4);
    const auto wider = apply({{ChannelType::vod, films}}, 4);
    EXPECT_EQ(wider.changed, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(wider.removed, (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(model.rowCount(), 3);
    const auto narrow = apply({{ChannelType::vod, films}}, 1);
    EXPECT_EQ(model.rowCount(), 12);
    EXPECT_EQ(narrow.resets, 0);
}

TEST_F(ChannelListModelTest, RolesDescribeEachRow) {
    const auto live = channels(ChannelType::live, 1);
    const auto series = channels(ChannelType::tvSerie, 3);
    apply({{ChannelType::live, live}, {ChannelType::tvSerie, series}}, 2);
    const auto roles = model.roleNames();
    const auto value = [&](int row, const char* role) {
        return model.data(model.index(row), roles.key(role));
    };
    EXPECT_EQ(value(0, "sectionTitle").toString(), "Live");
    EXPECT_EQ(value(0, "kind").toString(), "live");
    EXPECT_EQ(value(0, "channel").value<Channel>(), live[0]);
    EXPECT_EQ(value(0, "channelId").toString(), live[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(value(1, "sectionTitle").toString(), "Tv Series");
    EXPECT_EQ(value(1, "kind").toString(), "tvSerie");
    EXPECT_EQ(value(1, "channelType").toInt(), 2);
    const auto row = value(1, "channels").toList();
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[1].value<Channel>(), series[1]);
    EXPECT_EQ(value(2, "channels").toList().size(), 1);
    EXPECT_FALSE(model.data(model.index(3), roles.key("kind")).isValid());
}

} // namespace
