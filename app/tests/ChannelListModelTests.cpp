// The channel list's rows: live channels one per row, posters in rows by the width's columns, and
// each new set of rows applied to the list model as the smallest change.
#include "app/Views/Channels/ChannelListCursor.hpp"
#include "app/Views/Channels/ChannelListModel.hpp"
#include "app/Views/Channels/ChannelListRows.hpp"
#include "app/Views/Channels/SharedChannels.hpp"
#include "support/TestApplication.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using TVKDB::ChannelType;

// Only id, name and type are set; the fresh id makes every call a distinct channel, even for the
// same number.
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

// The cases fit columns = floor((width + 8) / 158), never below 1: 308 gives 316 / 158 = 2, 307
// gives just under 2 and so 1, 1000 gives 6.38 and so 6, and a negative width or NaN gives 1.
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
    // columnWidth takes 8 per gap from the width and splits the rest: (466 − 2 × 8) / 3 = 150.
    EXPECT_DOUBLE_EQ(ChannelListRows::columnWidth(466, 3), 150);
    EXPECT_DOUBLE_EQ(ChannelListRows::columnWidth(1000, 6), (1000 - 40) / 6.0);
}

// The keys' steps over 2 live rows, 5 films and 3 series in rows of 2: rows 0–1 live, 2–4 films
// (the last with one poster), 5–6 series.
TEST(ChannelListCursor, TheKeysStepThroughTheRowsAndAlongThePosters) {
    using ChannelListCursor::Cell;
    using Step = ListKey::Action;
    const auto rows = ChannelListRows::of({{ChannelType::live, channels(ChannelType::live, 2)},
                                           {ChannelType::vod, channels(ChannelType::vod, 5)},
                                           {ChannelType::tvSerie, channels(ChannelType::tvSerie, 3)}},
                                          2);
    ASSERT_EQ(rows.size(), 7u);
    // pageRows is how many rows PageUp and PageDown move.
    struct Case {
        const char* name;
        Cell from;
        Step step;
        int pageRows;
        Cell to;
    };
    // Worked through the rows: from {5, 1}, up lands on row 4, which holds only the fifth film, so
    // the column drops to 0. Left never crosses from posters into the live rows, though up does.
    // Right on a live row or on the last poster stays put. A page down from {5, 1} clamps to the
    // last row and its only column. Stay moves a row past the end to row 6, and a column past a
    // row's end to its last.
    const Case cases[] = {
        {"down from the last live row to the first posters", {1, 0}, ListKey::Down, 1, {2, 0}},
        {"up keeps the column as far as the row has it", {5, 1}, ListKey::Up, 1, {4, 0}},
        {"down keeps the column", {2, 1}, ListKey::Down, 1, {3, 1}},
        {"up from posters to a live row", {2, 1}, ListKey::Up, 1, {1, 0}},
        {"up at the top", {0, 0}, ListKey::Up, 1, {0, 0}},
        {"down at the bottom", {6, 0}, ListKey::Down, 1, {6, 0}},
        {"right along a row", {2, 0}, ListKey::Right, 1, {2, 1}},
        {"right on to the next row of posters", {3, 1}, ListKey::Right, 1, {4, 0}},
        {"right from films to series", {4, 0}, ListKey::Right, 1, {5, 0}},
        {"left back to the previous row's last", {5, 0}, ListKey::Left, 1, {4, 0}},
        {"left from the first posters stays off the live rows", {2, 0}, ListKey::Left, 1, {2, 0}},
        {"right on a live row", {1, 0}, ListKey::Right, 1, {1, 0}},
        {"right on the last poster", {6, 0}, ListKey::Right, 1, {6, 0}},
        {"a page down", {0, 0}, ListKey::PageDown, 3, {3, 0}},
        {"a page down past the end", {5, 1}, ListKey::PageDown, 3, {6, 0}},
        {"a page up past the start", {3, 1}, ListKey::PageUp, 5, {0, 0}},
        {"home", {5, 1}, ListKey::Home, 1, {0, 0}},
        {"end: the last poster", {0, 0}, ListKey::End, 1, {6, 0}},
        {"no current cell yet", {-1, 0}, ListKey::Down, 1, {0, 0}},
        {"stay inside fewer rows", {9, 1}, ListKey::Stay, 1, {6, 0}},
        {"stay inside a shorter row", {4, 1}, ListKey::Stay, 1, {4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto to = ChannelListCursor::moved(rows, c.from, c.step, c.pageRows);
        EXPECT_EQ(to.row, c.to.row);
        EXPECT_EQ(to.column, c.to.column);
    }
    EXPECT_EQ(ChannelListCursor::moved({}, {3, 1}, ListKey::Down, 1).row, -1) << "no rows, no cell";
    // Row 4 holds one poster, so column 1 is clamped to 0.
    EXPECT_EQ(ChannelListCursor::moved(rows, {4, 1}, ListKey::Activate, 1), (Cell{4, 0}))
        << "what is no step keeps the cell inside the rows";
}

TEST(ChannelListRows, LiveRowsHoldOneChannelPosterRowsAsManyAsTheColumns) {
    // Seven films in three columns make rows of 3, 3 and 1, and each live channel is its own row.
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
    // Zero columns give every poster its own row: 2 + 7 + 3 = 12.
    EXPECT_EQ(ChannelListRows::of(sections, 0).size(), 2u + 7u + 3u);
}

// A long list is shown without copying it: every row is a stretch of its section's own list.
TEST(ChannelListRows, RowsShareTheirSectionsChannels) {
    const std::vector<ChannelsViewSection> sections{
        {ChannelType::live, channels(ChannelType::live, 3)},
        {ChannelType::vod, channels(ChannelType::vod, 5)},
    };
    // Three live rows, then five films in pairs as rows 3, 4 and 5, the last holding film 4 alone.
    const auto rows = ChannelListRows::of(sections, 2);
    ASSERT_EQ(rows.size(), 3u + 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        // Equal addresses show that a row refers to the section's own element rather than a copy.
        EXPECT_EQ(&rows[row].channels.front(), &sections[0].channels[row]);
    }
    EXPECT_EQ(&rows[3].channels.front(), &sections[1].channels[0]);
    EXPECT_EQ(&rows[5].channels.back(), &sections[1].channels[4]);
    EXPECT_EQ(rows[5].channels.size(), 1u);
}

// part(start, count) is clipped to what the list has: part(3, 5) of four channels yields one and
// part(9, 1) none. A part of a part counts from its own start, so part(1, 2).part(1, 9) is list[2]
// and equals a list built separately with that channel.
TEST(SharedChannels, APartIsClippedAndEqualityGoesByTheChannels) {
    const auto list = channels(ChannelType::live, 4);
    const SharedChannels whole(list);
    EXPECT_EQ(whole.part(1, 2).toVector(), (std::vector<Channel>{list[1], list[2]}));
    EXPECT_EQ(whole.part(3, 5).toVector(), (std::vector<Channel>{list[3]}));
    EXPECT_TRUE(whole.part(9, 1).empty());
    EXPECT_TRUE(whole.part(1, 2).part(1, 9) == SharedChannels({list[2]}))
        << "the same channel, kept elsewhere";
    // Same length but shifted by one, so the channels differ.
    EXPECT_FALSE(whole.part(0, 2) == whole.part(1, 2));
    // A default SharedChannels equals an empty one and iterates nothing.
    EXPECT_TRUE(SharedChannels() == SharedChannels(std::vector<Channel>{}));
    EXPECT_EQ(SharedChannels().begin(), SharedChannels().end());
}

// Every test owns one model; the tester checks the model's consistency on each of its signals and,
// in Fatal mode, stops at the first breach.
class ChannelListModelTest : public ::testing::Test {
protected:
    ChannelListModelTest() { testsupport::application(); }

    // Applies the rows and tells what the model said.
    struct Signals {
        // Each pair is the first and last row of one signal, inclusive, as Qt reports them.
        std::vector<std::pair<int, int>> changed, inserted, removed;
        int resets = 0;
    };
    // Connects to the four signals only around one setRows, so each call reports just its own
    // signals; the lambdas capture seen by reference and are disconnected before it goes out of
    // scope.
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
        // Rebuilding the rows with of and comparing checks that the model ends up holding them,
        // whatever signals it chose.
        EXPECT_EQ(model.rows(), ChannelListRows::of(sections, columns)) << "the model holds the wanted rows";
        return seen;
    }

    ChannelListModel model;
    // Declared after the model, so it is built after the model and destroyed before it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ChannelListModelTest, ChangesAreTheSmallestPerSection) {
    auto live = channels(ChannelType::live, 5);
    auto films = channels(ChannelType::vod, 10);
    auto first = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    // Five live rows 0–4, then ten films in fours as rows 5–7, holding 4, 4 and 2 films.
    EXPECT_EQ(first.inserted, (std::vector<std::pair<int, int>>{{0, 4}, {5, 7}}));

    // One live channel patched: one row changes.
    live[2].isFavourite = true;
    auto patched = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    // Only that channel's flag differs, so just its row is announced as changed.
    EXPECT_EQ(patched.changed, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_TRUE(patched.inserted.empty());
    EXPECT_TRUE(patched.removed.empty());

    // One live channel removed: one row goes, the others stay as they are.
    live.erase(live.begin() + 1);
    auto removed = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    // Removing live[1] shifts the rows below it up, yet they are not announced as changed.
    EXPECT_EQ(removed.removed, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(removed.changed.empty());

    // The last two films removed: the row they leave empty goes.
    films.erase(films.begin() + 9);
    // Four live rows now sit at 0–3 and the films at 4–6; eight films fill two rows of four, so
    // row 6 goes.
    films.erase(films.begin() + 8);
    auto shifted = apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 4);
    EXPECT_EQ(shifted.removed, (std::vector<std::pair<int, int>>{{6, 6}}));

    // A section appears after the others and disappears again.
    const auto series = channels(ChannelType::tvSerie, 2);
    auto appeared =
        apply({{ChannelType::live, live}, {ChannelType::vod, films}, {ChannelType::tvSerie, series}}, 4);
    // Two series fill one row, placed after rows 0–5, so it is row 6.
    EXPECT_EQ(appeared.inserted, (std::vector<std::pair<int, int>>{{6, 6}}));
    auto gone = apply({{ChannelType::vod, films}, {ChannelType::tvSerie, series}}, 4);
    // Dropping the live section removes its four rows as one range, with no reset.
    EXPECT_EQ(gone.removed, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(gone.resets, 0);
}

// What a view knows of the live rows: the channel it last heard of at each position, kept up to date
// from the model's signals alone. A change announced in place must keep the row's channel.
class HeardRows {
public:
    // Each connection uses m_context as its receiver, so all of them are dropped when this object
    // is destroyed.
    explicit HeardRows(ChannelListModel& model)
        : m_model(model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](auto&, int from, int to) {
                             for (int row = from; row <= to; ++row) {
                                 m_ids.insert(m_ids.begin() + row, id(row));
                             }
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, &m_context,
            [this](auto&, int from, int to) { m_ids.erase(m_ids.begin() + from, m_ids.begin() + to + 1); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](auto& top, auto& bottom) {
                             for (int row = top.row(); row <= bottom.row(); ++row) {
                                 // A row announced as changed should still hold the channel heard
                                 // there; a different id counts as a swap.
                                 if (m_ids[std::size_t(row)] != id(row)) {
                                     ++m_inPlaceSwaps;
                                 }
                             }
                         });
        // After a reset, everything heard is dropped and rebuilt from the model.
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this] {
            m_ids.clear();
            for (int row = 0; row < m_model.rowCount(); ++row) {
                m_ids.push_back(id(row));
            }
        });
    }

    // The ids the model holds now.
    std::vector<QUuid> held() const {
        std::vector<QUuid> ids;
        for (int row = 0; row < m_model.rowCount(); ++row) {
            ids.push_back(id(row));
        }
        return ids;
    }
    const std::vector<QUuid>& heard() const { return m_ids; }
    // Rows announced as changed while another channel took their place.
    int inPlaceSwaps() const { return m_inPlaceSwaps; }

private:
    // A row's id is its first channel's id; for live rows, which hold one channel, that is the
    // row's channel.
    QUuid id(int row) const { return m_model.rows()[std::size_t(row)].channels.front().id; }

    ChannelListModel& m_model;
    QObject m_context;
    std::vector<QUuid> m_ids;
    int m_inPlaceSwaps = 0;
};

TEST_F(ChannelListModelTest, ALiveRowIsItsChannelAnotherChannelThereIsARemovalAndAnInsertion) {
    HeardRows heard(model);
    const auto pool = channels(ChannelType::live, 6);
    // Builds a live-only section from pool indices, so a channel keeps the same id across applies.
    const auto live = [&](std::initializer_list<int> picked) {
        std::vector<Channel> result;
        for (const int index : picked) {
            result.push_back(pool[std::size_t(index)]);
        }
        return std::vector<ChannelsViewSection>{{ChannelType::live, result}};
    };
    apply(live({0, 1}), 3);

    // Two other channels at the same positions.
    const auto others = apply(live({2, 3}), 3);
    // Channels 2 and 3 took the rows of 0 and 1, which must show as removals and insertions, never
    // as dataChanged.
    EXPECT_TRUE(others.changed.empty());
    EXPECT_FALSE(others.removed.empty());
    EXPECT_FALSE(others.inserted.empty());
    EXPECT_TRUE(heard.heard() == heard.held()) << "a row changed its channel unannounced";
    apply(live({0, 1}), 3);
    EXPECT_TRUE(heard.heard() == heard.held()) << "a row changed its channel unannounced";

    // Swapped, narrowed as by a search, widened again, moved by a reload.
    for (const auto& picked : std::vector<std::vector<int>>{
             {1, 0}, {1}, {0, 1, 2, 3, 4, 5}, {5, 0, 1, 2, 3, 4}, {0, 2, 4}, {4, 2, 0}, {}, {3}}) {
        std::vector<Channel> wanted;
        for (const int index : picked) {
            wanted.push_back(pool[std::size_t(index)]);
        }
        // The lists cover a swap, a narrowing, a widening, a rotation, a subset, a reversal, an
        // empty list and a single channel.
        apply({{ChannelType::live, wanted}}, 3);
        EXPECT_TRUE(heard.heard() == heard.held()) << "a row changed its channel unannounced";
    }
    EXPECT_EQ(heard.inPlaceSwaps(), 0);
}

TEST_F(ChannelListModelTest, RandomListsOfLiveChannelsAreAnnouncedByChannel) {
    HeardRows heard(model);
    // A fixed seed keeps the 75 rounds reproducible; round % 5 runs each of the five edits 15
    // times.
    std::mt19937 random(20240310);
    auto pool = channels(ChannelType::live, 300);
    const auto films = channels(ChannelType::vod, 5);
    for (int round = 0; round < 75; ++round) {
        SCOPED_TRACE(round);
        std::vector<Channel> wanted;
        switch (round % 5) {
        case 0: // a subset in order, as a search narrows the list
            std::copy_if(pool.begin(), pool.end(), std::back_inserter(wanted),
                         [&](const Channel&) { return random() % 3 == 0; });
            break;
        case 1: // everything, a few moved
            wanted = pool;
            for (int move = 0; move < 3; ++move) {
                std::swap(wanted[random() % wanted.size()], wanted[random() % wanted.size()]);
            }
            break;
        case 2: // shuffled
            wanted = pool;
            std::shuffle(wanted.begin(), wanted.end(), random);
            // The shuffled list is cut to a random length from 0 to 299, so it may end up empty.
            wanted.resize(random() % wanted.size());
            break;
        case 3: // one channel patched, one removed
            wanted = pool;
            // The flag is toggled on the copy only; pool is left as it was, so later rounds start
            // from the original flags.
            wanted[random() % wanted.size()].isFavourite ^= true;
            wanted.erase(wanted.begin() + long(random() % wanted.size()));
            break;
        default: // a few channels listed twice, as two playlists can list them
            std::copy_if(pool.begin(), pool.end(), std::back_inserter(wanted),
                         [&](const Channel&) { return random() % 4 == 0; });
            // Skipped when nothing was picked, since the insert position is taken modulo the size.
            for (int twice = 0; twice < 3 && !wanted.empty(); ++twice) {
                // A duplicate copies a channel together with its id, so ids are no longer unique
                // among the rows; heard must still match held row by row.
                wanted.insert(wanted.begin() + long(random() % wanted.size()),
                              wanted[random() % wanted.size()]);
            }
            break;
        }
        // Two columns, so the five films always fill three rows after the live ones.
        apply({{ChannelType::live, wanted}, {ChannelType::vod, films}}, 2);
        EXPECT_TRUE(heard.heard() == heard.held()) << "a row changed its channel unannounced";
    }
    EXPECT_EQ(heard.inPlaceSwaps(), 0);
}

// What the live rows loaded is kept while their channel is listed, and forgotten once it is not.
TEST_F(ChannelListModelTest, TheProgrammeMemoryKeepsTheChannelsListed) {
    const auto live = channels(ChannelType::live, 3);
    const auto films = channels(ChannelType::vod, 2);
    apply({{ChannelType::live, live}, {ChannelType::vod, films}}, 2);
    // The same memory object is used across applies, so what it holds shows what each setRows
    // kept.
    auto& memory = *model.programmeMemory();
    Programme programme;
    programme.title = "News";
    for (const auto& channel : live) {
        memory.remember(channel.id, {programme, std::nullopt});
    }
    // The film's id is remembered too, though no live row shows it.
    memory.remember(films[0].id, {programme, std::nullopt});
    // live[1] leaves, and live[2] and live[0] swap order; the memory follows ids, so position does
    // not matter.
    apply({{ChannelType::live, {live[2], live[0]}}, {ChannelType::vod, films}}, 2);
    EXPECT_TRUE(memory.holds(live[0].id));
    EXPECT_FALSE(memory.holds(live[1].id));
    EXPECT_TRUE(memory.holds(live[2].id));
    EXPECT_FALSE(memory.holds(films[0].id)) << "no live row";
    // The kept entry still has its programme, not a fresh one.
    EXPECT_EQ(memory.lines(live[0].id).current->title, "News");
    // No sections means no live rows, so everything is forgotten.
    apply({}, 2);
    EXPECT_TRUE(memory.isEmpty());
}

TEST_F(ChannelListModelTest, ANewColumnCountRechunksThePostersInPlace) {
    const auto films = channels(ChannelType::vod, 12);
    // Twelve films in threes make four rows.
    apply({{ChannelType::vod, films}}, 3);
    EXPECT_EQ(model.rowCount(), 4);
    // In fours they make three: rows 0–2 are announced as changed in place and row 3 is removed.
    const auto wider = apply({{ChannelType::vod, films}}, 4);
    EXPECT_EQ(wider.changed, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(wider.removed, (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(model.rowCount(), 3);
    // One column gives twelve rows, again without a reset.
    const auto narrow = apply({{ChannelType::vod, films}}, 1);
    EXPECT_EQ(model.rowCount(), 12);
    EXPECT_EQ(narrow.resets, 0);
}

TEST_F(ChannelListModelTest, RolesDescribeEachRow) {
    const auto live = channels(ChannelType::live, 1);
    const auto series = channels(ChannelType::tvSerie, 3);
    // One live row (0), then three series in pairs as rows 1 and 2.
    apply({{ChannelType::live, live}, {ChannelType::tvSerie, series}}, 2);
    // roleNames maps role numbers to names, and key looks the number up by name.
    const auto roles = model.roleNames();
    const auto value = [&](int row, const char* role) {
        return model.data(model.index(row), roles.key(role));
    };
    EXPECT_EQ(value(0, "sectionTitle").toString(), "Live");
    EXPECT_EQ(value(0, "kind").toString(), "live");
    EXPECT_EQ(value(0, "channel").value<Channel>(), live[0]);
    // The id is given as text without braces.
    EXPECT_EQ(value(0, "channelId").toString(), live[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(value(1, "sectionTitle").toString(), "Tv Series");
    EXPECT_EQ(value(1, "kind").toString(), "tvSerie");
    // The series type's number is 2.
    EXPECT_EQ(value(1, "channelType").toInt(), 2);
    const auto row = value(1, "channels").toList();
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[1].value<Channel>(), series[1]);
    EXPECT_EQ(value(2, "channels").toList().size(), 1);
    // Row 3 is past the end, so data gives an invalid value.
    EXPECT_FALSE(model.data(model.index(3), roles.key("kind")).isValid());
}

} // namespace
