#include "app/Models/Section.hpp"

#include <gtest/gtest.h>

namespace {

TVKParser::ParserSection parsedSection() {
    TVKParser::ParserSection section;
    section.order = 17;
    section.name = "Sports";
    section.channels.emplace_back("tv1", "One", 17);
    return section;
}

TEST(SectionFromParser, TakesNameAndOrderWithFreshIds) {
    const auto first = Section::fromParser(parsedSection());
    const auto second = Section::fromParser(parsedSection());
    EXPECT_EQ(first.name, QStringLiteral("Sports"));
    EXPECT_EQ(first.order, 17);
    EXPECT_FALSE(first.numberOfChannels.has_value());
    EXPECT_FALSE(first.isLocked);
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.playlistId, second.playlistId);
    EXPECT_NE(first.id, first.playlistId);
}

TEST(SectionRecord, CopiesFieldsAndLeavesTheLockUnset) {
    auto section = Section::fromParser(parsedSection());
    section.numberOfChannels = 4;
    section.isLocked = true;
    const auto record = section.toDao();
    EXPECT_EQ(record.name, "Sports");
    EXPECT_EQ(record.order, 17);
    EXPECT_FALSE(record.isLocked.value.has_value());

    const auto read = Section::fromDao(record);
    EXPECT_EQ(read.id, section.id);
    EXPECT_EQ(read.playlistId, section.playlistId);
    EXPECT_FALSE(read.numberOfChannels.has_value());
    EXPECT_FALSE(read.isLocked);

    auto locked = record;
    locked.isLocked.value = true;
    EXPECT_TRUE(Section::fromDao(locked).isLocked);
}

TEST(SectionEntityUrn, IsTheSectionReferenceOfTheLowerCaseId) {
    Section section;
    section.id = QUuid(QStringLiteral("{00000000-AAAA-4BBB-8CCC-DDDDDDDDDDDD}"));
    EXPECT_EQ(section.entityUrn().text(), "Urn:Section:Guid:00000000-aaaa-4bbb-8ccc-dddddddddddd");
}

TEST(SectionEquality, CountOfZeroDiffersFromNoCount) {
    const auto section = Section::fromParser(parsedSection());
    auto counted = section;
    counted.numberOfChannels = 0;
    EXPECT_NE(counted, section);
    EXPECT_NE(qHash(counted), qHash(section));
}

TEST(SectionEquality, EveryFieldTakesPart) {
    const auto section = Section::fromParser(parsedSection());
    EXPECT_EQ(section, Section(section));
    EXPECT_EQ(qHash(section), qHash(Section(section)));
    const std::vector<std::function<void(Section&)>> changes{
        [](Section& s) { s.id = QUuid::createUuid(); },
        [](Section& s) { s.name = "News"; },
        [](Section& s) { s.order = 18; },
        [](Section& s) { s.playlistId = QUuid::createUuid(); },
        [](Section& s) { s.numberOfChannels = 3; },
        [](Section& s) { s.isLocked = true; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        auto changed = section;
        changes[i](changed);
        EXPECT_NE(changed, section) << "field " << i;
        EXPECT_NE(std::hash<Section>{}(changed), std::hash<Section>{}(section)) << "field " << i;
    }
}

} // namespace
