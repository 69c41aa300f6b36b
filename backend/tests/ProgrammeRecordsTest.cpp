/*
 * Checks the JSON form of the programme and custom-EPG records. Encoding a request must write
 * dates as whole-second UTC text and leave out an absent end date. Decoding must accept missing or
 * null optional texts, reject dates with fractions or without a zone, and ignore unknown keys.
 * Each decoding test starts from one valid object, applies a per-case mutation, and lets
 * runDecodingCases compare the result with the expected error kind and key. Its check lambda
 * receives a decoded record, so it serves the cases that must succeed.
 */
#include "backend/CreateCustomEPGEntryRequest.hpp"
#include "backend/CustomEPG.hpp"
#include "backend/GetProgrammesByChannelRequest.hpp"
#include "backend/GetProgrammesByChannelsRequest.hpp"
#include "backend/Programme.hpp"
#include "backend/tests/support/DecodingCase.hpp"

#include <gtest/gtest.h>

namespace TVKAPI {
namespace {

using namespace std::chrono;
using nlohmann::json;
using testing::DecodingCase;
using testing::remove;
using Kind = DecodingError::Kind;

// Every expected time is an offset from this midnight-UTC point, so the texts can be checked by
// hand; kStart + 36h, for example, must print as noon on the following day.
const Date kStart = Date{sys_days{2024y / March / 1}};

TEST(ProgrammeRequestsTest, DatesAreIsoTextAndAnAbsentEndIsLeftOut) {
    // The first and third rows pass {} as the end, and their expected objects have no endDate key
    // at all rather than a null one. Comparing parsed values instead of strings makes key order
    // and whitespace irrelevant.
    const std::pair<std::string, json> cases[] = {
        {encodeJson(GetProgrammesByChannelsRequest{{"bbc.uk", "cnn"}, kStart, {}}),
         json{{"channels", {"bbc.uk", "cnn"}}, {"startDate", "2024-03-01T00:00:00Z"}}},
        {encodeJson(GetProgrammesByChannelsRequest{{}, kStart, kStart + 36h}),
         json{{"channels", json::array()},
              {"startDate", "2024-03-01T00:00:00Z"},
              {"endDate", "2024-03-02T12:00:00Z"}}},
        {encodeJson(GetProgrammesByChannelRequest{"bbc.uk", kStart + 90s, {}}),
         json{{"channel", "bbc.uk"}, {"startDate", "2024-03-01T00:01:30Z"}}},
        {encodeJson(CreateCustomEPGEntryRequest{"https://epg.example/x.xml",
                                                CustomEPGRefreshRate::seventyTwoHours,
                                                CustomEPGResourceType::crossEPGSource}),
         json{{"url", "https://epg.example/x.xml"},
              {"refreshRate", "seventytwohours"},
              {"fileType", "crossepgsource"}}},
    };
    for (const auto& [text, expected] : cases) {
        // Streaming the encoded text makes a mismatch report show which request produced it.
        EXPECT_EQ(json::parse(text), expected) << text;
    }
}

// The valid programme that every ProgrammeTest case copies and mutates; its 18:00 and 18:30 times
// match the kStart + 18h checks below.
const json kProgramme = {
    {"indexableName", "bbc.uk"},
    {"startDate", "2024-03-01T18:00:00Z"},
    {"endDate", "2024-03-01T18:30:00Z"},
    {"title", "News"},
    {"subtitle", "Evening"},
    {"summary", "Headlines."},
};

TEST(ProgrammeTest, OptionalTextsAndStrictDates) {
    // A case with no error kind must decode. "no title" expects keyNotFound with an empty key
    // path, while a wrong subtitle type or a bad date is reported at its own key.
    const std::vector<DecodingCase> cases = {
        {"good",
         [](json&) {
         }},
        {"no subtitle or summary",
         [](json& j) {
             remove(j, "subtitle");
             remove(j, "summary");
         }},
        {"null subtitle and summary",
         [](json& j) {
             // Explicit nulls must decode exactly like absent keys and leave both optionals empty.
             j["subtitle"] = nullptr;
             j["summary"] = nullptr;
         }},
        {"no title", [](json& j) { remove(j, "title"); }, Kind::keyNotFound, ""},
        {"a subtitle that is no text", [](json& j) { j["subtitle"] = 2; }, Kind::typeMismatch, "subtitle"},
        {"a start with fractions", [](json& j) { j["startDate"] = "2024-03-01T18:00:00.000Z"; },
         Kind::dataCorrupted, "startDate"},
        {"an end without zone", [](json& j) { j["endDate"] = "2024-03-01T18:30:00"; }, Kind::dataCorrupted,
         "endDate"},
        {"extra keys",
         [](json& j) {
             // Unknown keys are ignored rather than rejected, and "Title", which differs from
             // "title" only by case, does not stand in for the real title.
             j["channelId"] = 5;
             j["Title"] = 1;
         }},
    };
    testing::runDecodingCases<Programme>(kProgramme, cases, [](const DecodingCase& c, const Programme& p) {
        const std::string name = c.name;
        // Only these two cases keep the subtitle; the other two succeeding cases remove it or set
        // it to null, so the else branch expects both optionals empty.
        if (name == "good" || name == "extra keys") {
            // 18:00:00Z parses to exactly kStart + 18h, with no shift for a zone.
            EXPECT_EQ(p.startDate, kStart + 18h);
            EXPECT_EQ(p.endDate, kStart + 18h + 30min);
            EXPECT_EQ(p.subtitle, "Evening");
        } else {
            EXPECT_FALSE(p.subtitle);
            EXPECT_FALSE(p.summary);
        }
    });
}

TEST(CustomEPGTest, TheAnswerSpellsItsRateRefresRate) {
    // The rate key is spelled "refresRate" here, and decoding reads only that spelling, so the
    // case that renames it to "refreshRate" must fail with keyNotFound.
    const json good = {{"url", "https://epg.example/x.xml"},
                       {"fileType", "xmltv"},
                       {"refresRate", "weekly"},
                       {"isValid", true}};
    const std::vector<DecodingCase> cases = {
        {"good",
         [](json&) {
         }},
        {"refreshRate instead",
         [](json& j) {
             j["refreshRate"] = j["refresRate"];
             remove(j, "refresRate");
         },
         Kind::keyNotFound, ""},
        {"a rate in another case", [](json& j) { j["refresRate"] = "Weekly"; }, Kind::dataCorrupted,
         "refresRate"},
        {"an unknown file type", [](json& j) { j["fileType"] = "json"; }, Kind::dataCorrupted, "fileType"},
        {"isValid as text", [](json& j) { j["isValid"] = "true"; }, Kind::typeMismatch, "isValid"},
    };
    // The check runs only for "good", the one case expected to decode. It confirms that the raw
    // texts map to weekly and xmltv and that the boolean is read.
    testing::runDecodingCases<CustomEPG>(good, cases, [](const DecodingCase&, const CustomEPG& epg) {
        EXPECT_EQ(epg.refresRate, CustomEPGRefreshRate::weekly);
        EXPECT_EQ(epg.fileType, CustomEPGResourceType::xmltv);
        EXPECT_TRUE(epg.isValid);
    });
}

TEST(CustomEPGEnumerationsTest, RawTextsMatchExactly) {
    const std::vector<std::string> rates = {"daily", "twelvehours", "seventytwohours", "weekly", "monthly"};
    // The assert stops the loop from indexing past either list, and the loop pins the order of
    // kAllCustomEPGRefreshRates to the order of the texts above.
    ASSERT_EQ(kAllCustomEPGRefreshRates.size(), rates.size());
    for (std::size_t i = 0; i < rates.size(); ++i) {
        EXPECT_EQ(rawValue(kAllCustomEPGRefreshRates[i]), rates[i]);
        EXPECT_EQ(makeCustomEPGRefreshRate(rates[i]), kAllCustomEPGRefreshRates[i]);
    }
    // A different case, a leading space or an empty text must give no rate, so
    // makeCustomEPGRefreshRate neither trims nor folds case.
    for (const char* text : {"Daily", "DAILY", "twelveHours", " daily", ""}) {
        EXPECT_FALSE(makeCustomEPGRefreshRate(text)) << text;
    }
    // Pins crossEPGSource as the first listed resource type. The upper-case probe shows
    // resource-type texts are matched as exactly as rates.
    EXPECT_EQ(kAllCustomEPGResourceTypes[0], CustomEPGResourceType::crossEPGSource);
    EXPECT_EQ(rawValue(CustomEPGResourceType::xmltv), "xmltv");
    EXPECT_FALSE(makeCustomEPGResourceType("XMLTV"));
}

} // namespace
} // namespace TVKAPI
