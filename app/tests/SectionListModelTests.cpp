// The sections list's rows, its count line and its filter vocabulary.
#include "app/Views/Channels/ChannelTypeDisplay.hpp"
#include "app/Views/Sections/ChannelCountText.hpp"
#include "app/Views/Sections/SectionListModel.hpp"
#include "app/Views/Sections/SectionsFilterOption.hpp"
#include "app/Views/Sections/SectionsViewModel.hpp"
#include "support/TestApplication.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using TVKDB::ChannelType;

TEST(ChannelCountTextTest, TheNounAgreesWithTheCountInEnglish) {
    struct Case {
        std::optional<std::int64_t> count;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0 channels"},
        {1, "1 channel"},
        {2, "2 channels"},
        {125, "125 channels"},
        {std::nullopt, "0 channels"},
        {1000000, "1000000 channels"},
        {5000000000, "5000000000 channels"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(channelCountText(c.count), c.expected);
    }
}

TEST(SectionsFilterOptionTest, EveryFilterValueHasItsTextsAndSymbols) {
    testsupport::application();
    struct Case {
        int value;
        const char* text;
        const char* symbol;
        const char* emptySymbol;
        const char* logWord;
    };
    const Case cases[] = {
        {-1, "All", "line.3.horizontal.decrease.circle", "list.bullet", "all"},
        {0, "Live", "tv", "tv", "Live"},
        {1, "Movies", "film", "film", "Movies"},
        {2, "Tv Series", "film.stack", "film.stack", "Tv Series"},
    };
    SectionsViewModel viewModel;
    const auto options = viewModel.filterOptions();
    ASSERT_EQ(options.size(), 4);
    for (int index = 0; index < 4; ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.text);
        const auto option = options[index].toMap();
        EXPECT_EQ(option["value"].toInt(), c.value);
        EXPECT_EQ(option["text"].toString(), c.text);
        EXPECT_EQ(option["symbol"].toString(), c.symbol);
        const auto& vocabulary = SectionsFilterOption::of(ChannelTypeDisplay::fromRawValue(c.value));
        EXPECT_STREQ(vocabulary.emptySymbol, c.emptySymbol);
        EXPECT_STREQ(vocabulary.logWord, c.logWord);
        EXPECT_EQ(ChannelTypeDisplay::rawValue(vocabulary.value), c.value);
    }
    // Numbers outside the types mean all types.
    viewModel.setChannelType(3);
    EXPECT_EQ(viewModel.channelTypeValue(), -1);
    viewModel.setChannelType(1);
    viewModel.setChannelType(-7);
    EXPECT_EQ(viewModel.channelTypeValue(), -1);
}

Section section(const char* name, std::optional<std::int64_t> count, bool isLocked) {
    Section value;
    value.id = QUuid::createUuid();
    value.name = name;
    value.numberOfChannels = count;
    value.isLocked = isLocked;
    return value;
}

TEST(SectionListModelTest, RowsShowTheirSectionAndALockPatchChangesOnlyItsRow) {
    testsupport::application();
    SectionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::vector<Section> sections{section("News", 4, false), section("Series", std::nullopt, true),
                                        section("Kids", 1, false)};
    model.reset(sections);
    ASSERT_EQ(model.rowCount(), 3);
    struct Case {
        int row;
        const char* name;
        const char* count;
        bool locked;
        const char* action;
        const char* symbol;
    };
    const Case cases[] = {
        {0, "News", "4 channels", false, "Lock", "lock"},
        {1, "Series", "0 channels", true, "Unlock", "lock.open"},
        {2, "Kids", "1 channel", false, "Lock", "lock"},
    };
    const auto roles = model.roleNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto index = model.index(c.row);
        EXPECT_EQ(model.data(index, roles.key("name")).toString(), c.name);
        EXPECT_EQ(model.data(index, roles.key("channelCountText")).toString(), c.count);
        EXPECT_EQ(model.data(index, roles.key("isLocked")).toBool(), c.locked);
        EXPECT_EQ(model.data(index, roles.key("lockActionText")).toString(), c.action);
        EXPECT_EQ(model.data(index, roles.key("lockActionSymbol")).toString(), c.symbol);
        EXPECT_EQ(model.data(index, roles.key("section")).value<Section>(), sections[c.row]);
        EXPECT_EQ(model.data(index, roles.key("sectionId")).toString(),
                  sections[c.row].id.toString(QUuid::WithoutBraces));
    }
    EXPECT_FALSE(model.data(model.index(3), roles.key("name")).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    auto locked = sections[2];
    locked.isLocked = true;
    // A changed count in the patch is not taken: only the lock state is.
    locked.numberOfChannels = 99;
    EXPECT_TRUE(model.patchLock(locked));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    EXPECT_TRUE(model.data(model.index(2), roles.key("isLocked")).toBool());
    EXPECT_EQ(model.data(model.index(2), roles.key("channelCountText")).toString(), "1 channel");
    // The same state again, or an unknown id, changes nothing.
    EXPECT_TRUE(model.patchLock(locked));
    EXPECT_FALSE(model.patchLock(section("Elsewhere", 1, true)));
    EXPECT_EQ(changed.size(), 1);

    model.reset({});
    EXPECT_EQ(model.rowCount(), 0);
    model.reset(sections);
    EXPECT_EQ(model.rowCount(), 3);
}

} // namespace
