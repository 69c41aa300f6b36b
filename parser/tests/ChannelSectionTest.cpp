/*
 * Tests for the section collector, which groups channels into sections keyed by their exact,
 * case-sensitive name. Sections keep the order in which they were first created, and a section's
 * order is the one passed when it was created. sectionIndex finds or appends a section, add files
 * a channel under a section, and values and takeValues return the sections; after takeValues the
 * collector is empty.
 */
#include "parser/ChannelSection.hpp"

#include <gtest/gtest.h>

namespace TVKParser {
namespace {

// Builds an entry whose channel id is "c" plus the order, so each test channel differs and its
// order also serves as its label.
ChannelSection::Entry entry(std::int64_t order, std::string section) {
    ParserChannel channel("ext", "c" + std::to_string(order), order);
    return {channel, std::move(section)};
}

TEST(ChannelSectionTest, SectionsByExactNameInOrderOfCreation) {
    ChannelSection collector;
    for (auto [order, name] :
         std::vector<std::pair<int, std::string>>{{5, "News"}, {1, "news"}, {0, "News"}}) {
        auto e = entry(order, name);
        collector.add(e.channel, e.sectionName);
    }
    const auto sections = collector.values();

    ASSERT_EQ(sections.size(), 2U);
    EXPECT_EQ(sections[0].name, "News");
    EXPECT_EQ(sections[0].order, 5); // the first channel added, not the smallest
    ASSERT_EQ(sections[0].channels.size(), 2U);
    EXPECT_EQ(sections[0].channels[0].order, 5);
    // Channels inside a section keep the order they were added in, 5 then 0, and are not sorted.
    EXPECT_EQ(sections[0].channels[1].order, 0);
    EXPECT_EQ(sections[1].name, "news");
    EXPECT_EQ(sections[1].order, 1);
}

TEST(ChannelSectionTest, SectionIndexFindsOrCreatesByExactName) {
    ChannelSection collector;
    EXPECT_EQ(collector.sectionIndex("A", 3), 0U);
    EXPECT_EQ(collector.sectionIndex("B", 5), 1U);
    // Asking for "A" again returns index 0 and ignores the new order 9, while "a" differs only in
    // case and so gets a new index, 2.
    EXPECT_EQ(collector.sectionIndex("A", 9), 0U);
    EXPECT_EQ(collector.sectionIndex("a", 9), 2U);
    collector.add(ParserChannel("ext", "b0", 6), "B");
    const auto sections = collector.values();

    ASSERT_EQ(sections.size(), 3U);
    EXPECT_EQ(sections[0].order, 3); // the order given when it was created
    // Only sectionIndex touched "A", so the section exists with no channels.
    EXPECT_TRUE(sections[0].channels.empty());
    EXPECT_EQ(sections[1].channels.size(), 1U);
    EXPECT_EQ(sections[2].name, "a");
}

TEST(ChannelSectionTest, TakeValuesEmptiesTheCollector) {
    ChannelSection collector;
    collector.add(ParserChannel("ext", "a", 0), "G");
    EXPECT_EQ(collector.takeValues().size(), 1U);
    EXPECT_TRUE(collector.values().empty());
}

} // namespace
} // namespace TVKParser
