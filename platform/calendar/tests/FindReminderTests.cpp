// The look-up of a programme's reminder: by link and programme id, else by link and exact span.
#include "platform/calendar/Calendar.hpp"
#include "platform/calendar/MemoryCalendar.hpp"

#include <gtest/gtest.h>

namespace {

using namespace platform::calendar;

// The link every lookup in this file asks for; otherLink differs from it only in the first group
// of the channelId, so the last case shows that such a link finds nothing.
const QString link = "taloven://play?channelId=6F9619FF-8B86-D011-B42D-00CF4FC964FF";
const QString otherLink = "taloven://play?channelId=00000000-8B86-D011-B42D-00CF4FC964FF";
// A fixed start given in seconds since the epoch, with the end 3600 s (one hour) later; each case
// below shifts its events against this span.
const QDateTime start = QDateTime::fromSecsSinceEpoch(1715709600);
const QDateTime end = start.addSecs(3600);

// Sets only the fields the lookup reads (uid, url, programmeId, start and end) and leaves every
// other field of the event at its default.
CalendarEvent make(QString uid, QString url, std::optional<QString> programme, QDateTime s, QDateTime e) {
    CalendarEvent event;
    event.uid = std::move(uid);
    event.url = std::move(url);
    event.programmeId = std::move(programme);
    event.start = std::move(s);
    event.end = std::move(e);
    return event;
}

// Each case is searched with link, "P1", start and end, and expects either the uid of the event
// found or nothing.
TEST(FindReminder, Cases) {
    struct Case {
        const char* name;
        std::vector<CalendarEvent> events;
        std::optional<QString> found;
    };
    // The cases pin down the rules. A matching programme id is found even with a moved span (start
    // + 600 s), matches regardless of letter case ("p1"), and wins over an exact-span event listed
    // before it. Without such a match, only the exact span counts, whatever programme id the event
    // has. An overlap is not enough: a span shifted by 60 s or by -1800 s finds nothing.
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"same link and programme id, moved span", {make("a", link, "P1", start.addSecs(600), end)}, "a"},
        {"programme id in another case", {make("a", link, "p1", start, end)}, "a"},
        {"the programme id wins over an exact span found earlier",
         {make("a", link, std::nullopt, start, end), make("b", link, "P1", start, end)},
         "b"},
        {"another programme of the same channel in an overlapping span",
         {make("a", link, "P2", start.addSecs(-1800), end.addSecs(-1800))},
         std::nullopt},
        {"an event without programme id over an overlapping span",
         {make("a", link, std::nullopt, start.addSecs(60), end)},
         std::nullopt},
        {"an event without programme id over the exact span", {make("a", link, std::nullopt, start, end)}, "a"},
        {"another programme's id over the exact span", {make("a", link, "P2", start, end)}, "a"},
        {"another channel's link", {make("a", otherLink, "P1", start, end)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = findReminder(c.events, link, "P1", start, end);
        // Maps the result to its uid, or to nullopt, so that one comparison checks both whether an
        // event was found and which one.
        EXPECT_EQ(found ? std::optional<QString>(found->uid) : std::nullopt, c.found);
    }
}

// Saving an event with an empty uid returns a new uid. Saving again with that uid replaces the
// event instead of adding one, remove deletes it, and setting failure makes reads throw.
TEST(MemoryCalendar, StoresReplacesRemovesAndFailsOnRequest) {
    MemoryCalendar calendar;
    // The uid is passed empty here, so the uid returned by save is the one the later steps use.
    const auto uid = calendar.save(make({}, link, "P1", start, end));
    auto edited = make(uid, link, "P1", start, end.addSecs(60));
    calendar.save(edited);
    ASSERT_EQ(calendar.events().size(), 1u);
    EXPECT_EQ(calendar.events()[0].end, end.addSecs(60));
    calendar.remove(uid);
    EXPECT_TRUE(calendar.events().empty());
    calendar.failure = "disk full";
    EXPECT_THROW(calendar.events(), CalendarError);
}

} // namespace
