// Texts of every kind through the calendar file on a temporary folder: each reads back as written, a
// file written by the earlier writer (libical's own text form) is read, and a damaged file is refused.
#include "platform/calendar/ICalendarFile.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

using namespace platform::calendar;

struct TextCase {
    const char* name;
    QString text;
    // Whether libical's own text writer put every character of it into the file.
    bool earlierWriterKeptIt = true;
};

// 10,000 UTF-16 units of words, commas, semicolons, tabs, spaces and an emoji, so that the file's
// 75-octet lines are folded in every kind of place.
QString longText() {
    const QString unit = QString::fromUtf8("Late news,\tsport; and \xF0\x9F\x93\xBA ");
    return unit.repeated(10000 / unit.size());
}

std::vector<TextCase> textCases() {
    return {
        {"tabs only", "\t\t"},
        {"one tab", "\t"},
        {"spaces only", "   "},
        {"empty", ""},
        {"tabs inside the text", "Headlines\tand\tweather"},
        {"tabs at both ends", "\tHeadlines\t"},
        {"spaces at both ends", "  Headlines  "},
        {"line breaks", "First line\nSecond line\n"},
        {"a line break only", "\n"},
        {"spaces around a line break", "  \n  "},
        {"carriage returns", "a\r\nb\r", false},
        {"commas and semicolons", "News, sport; weather,;"},
        {"backslashes", "C:\\temp\\new \\n \\"},
        {"a backslash and a space at the end", "a\\ "},
        {"an emoji", QString::fromUtf8("Match day \xF0\x9F\x8E\x89")},
        {"form feed, backspace and delete",
         "a\fb\bc\x7f"
         "d",
         false},
        {"the file's own structure", "x\nEND:VEVENT\nBEGIN:VEVENT\nUID:evil\nSUMMARY:injected"},
        {"10,000 characters", longText()},
        {"300 spaces", QString(300, ' ')},
        {"300 tabs", QString(300, '\t')},
    };
}

QByteArray fixture(const char* name) {
    QFile file(QString::fromLocal8Bit(std::getenv("TALOVEN_TEST_DATA")) + "/tests/fixtures/" + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(std::string("missing fixture ") + name);
    }
    return file.readAll();
}

// The content line that libical's own text writer makes of that property (the form the app wrote).
QByteArray earlierLine(icalproperty* property) {
    char* line = icalproperty_as_ical_string_r(property);
    QByteArray result(line);
    free(line);
    icalproperty_free(property);
    return result;
}

class ICalendarTextTest : public ::testing::Test {
public:
    QTemporaryDir root;
    int files = 0;

    // A path of its own for each case.
    QString freshPath() { return root.filePath(QString("case%1/Taloven.ics").arg(++files)); }

    static void writeFile(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static CalendarEvent reminder() {
        CalendarEvent e;
        e.title = "News 24: Evening News";
        e.start = QDateTime::fromSecsSinceEpoch(1715709600);
        e.end = e.start.addSecs(3600);
        e.notes = "Today's headlines";
        e.url = "taloven://play?channelId=6F9619FF-8B86-D011-B42D-00CF4FC964FF";
        e.alarm = e.start.addSecs(-15 * 60);
        e.programmeId = "11111111-2222-3333-4444-555555555555";
        return e;
    }
};

// Saves an event with that text in every text field, then a further event, and reads both back.
void roundTrip(const QString& path, const QString& text) {
    ICalendarFile calendar(path);
    auto e = ICalendarTextTest::reminder();
    e.uid = "U" + text;
    e.title = text;
    e.notes = text;
    e.programmeId = text;
    QString further;
    ASSERT_NO_THROW(calendar.save(e));
    ASSERT_NO_THROW(further = calendar.save(ICalendarTextTest::reminder()));
    std::vector<CalendarEvent> events;
    ASSERT_NO_THROW(events = calendar.events());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], e);
    EXPECT_EQ(events[1].uid, further);
    ASSERT_NO_THROW(calendar.remove(e.uid));
    events = calendar.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].uid, further);
}

TEST_F(ICalendarTextTest, EveryTextReadsBackAsWrittenAndAFurtherEventCanBeAdded) {
    for (const auto& c : textCases()) {
        SCOPED_TRACE(c.name);
        roundTrip(freshPath(), c.text);
    }
}

TEST_F(ICalendarTextTest, AFileWithTabOnlyNotesWrittenEarlierIsReadAndKeptWhenAReminderIsAdded) {
    const auto path = freshPath();
    writeFile(path, fixture("tab-only-notes.ics"));
    ICalendarFile calendar(path);
    std::vector<CalendarEvent> events;
    ASSERT_NO_THROW(events = calendar.events());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].title, "News 24: Evening News");
    EXPECT_EQ(events[0].notes, "Today's headlines");
    EXPECT_EQ(events[1].uid, "7D2E4F10-93A8-4C5B-8E21-5F6A0B3C4D72");
    EXPECT_EQ(events[1].title, "News 24: Late News");
    EXPECT_EQ(events[1].notes, "\t\t");
    EXPECT_EQ(events[1].programmeId, "66666666-7777-8888-9999-000000000000");
    ASSERT_TRUE(events[1].alarm);
    EXPECT_EQ(events[1].alarm->toSecsSinceEpoch(), 1715720400 - 15 * 60);

    auto added = reminder();
    added.uid = calendar.save(added);
    auto after = calendar.events();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], events[0]);
    EXPECT_EQ(after[1], events[1]);
    EXPECT_EQ(after[2], added);
}

// The fixture with the tab-only notes, the title and the alarm's text of its second event replaced by
// that text in the form libical's own text writer gives it, as the earlier writer did; read, and kept
// when a further event is added.
void readEarlier(const QString& path, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    auto data = fixture("tab-only-notes.ics");
    data.replace("DESCRIPTION:\t\t\r\n", earlierLine(icalproperty_new_description(utf8.constData())));
    data.replace("SUMMARY:News 24: Late News\r\n", earlierLine(icalproperty_new_summary(utf8.constData())));
    data.replace("DESCRIPTION:News 24: Late News\r\n",
                 earlierLine(icalproperty_new_description(utf8.constData())));
    ICalendarTextTest::writeFile(path, data);
    ICalendarFile calendar(path);
    std::vector<CalendarEvent> events;
    ASSERT_NO_THROW(events = calendar.events());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].title, text);
    EXPECT_EQ(events[1].notes, text);
    ASSERT_NO_THROW(calendar.save(ICalendarTextTest::reminder()));
    const auto after = calendar.events();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], events[0]);
    EXPECT_EQ(after[1], events[1]);
}

TEST_F(ICalendarTextTest, TextsInTheFormOfTheEarlierWriterAreReadAsTheyWereTyped) {
    for (const auto& c : textCases()) {
        if (c.earlierWriterKeptIt) {
            SCOPED_TRACE(c.name);
            readEarlier(freshPath(), c.text);
        }
    }
}

TEST_F(ICalendarTextTest, AFileWithOtherDamageIsStillRefusedAndNotOverwritten) {
    const auto original = fixture("tab-only-notes.ics");
    const std::pair<const char*, QByteArray> damages[] = {
        {"a start without a date", "DTSTART:\r\n"},
        {"a start that is no date", "DTSTART:tomorrow\r\n"},
        {"a start of spaces", "DTSTART:   \r\n"},
    };
    for (const auto& [name, line] : damages) {
        SCOPED_TRACE(name);
        auto data = original;
        data.replace("DTSTART:20240514T210000Z\r\n", line);
        const auto path = freshPath();
        writeFile(path, data);
        ICalendarFile calendar(path);
        EXPECT_THROW(calendar.events(), CalendarError);
        EXPECT_THROW(calendar.save(reminder()), CalendarError);
        EXPECT_THROW(calendar.remove("7D2E4F10-93A8-4C5B-8E21-5F6A0B3C4D72"), CalendarError);
        EXPECT_EQ(readFile(path), data);
    }
}

// Saves an event with that link, then a further event, and reads both back.
void linkRoundTrip(const QString& path, const QString& url, const QString& readBack) {
    ICalendarFile calendar(path);
    auto e = ICalendarTextTest::reminder();
    e.url = url;
    ASSERT_NO_THROW(calendar.save(e));
    ASSERT_NO_THROW(calendar.save(ICalendarTextTest::reminder()));
    std::vector<CalendarEvent> events;
    ASSERT_NO_THROW(events = calendar.events());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].url, readBack);
    EXPECT_EQ(events[0].notes, e.notes);
}

TEST_F(ICalendarTextTest, ALinkIsWrittenAsAUriThatCannotChangeTheFile) {
    const struct {
        const char* name;
        QString url;
        QString readBack;
    } cases[] = {
        {"the play link", reminder().url, reminder().url},
        {"commas, semicolons, a backslash and an escape", "https://example.org/a,b;c\\d?q=%20",
         "https://example.org/a,b;c\\d?q=%20"},
        {"an emoji", QString::fromUtf8("taloven://play?name=\xF0\x9F\x93\xBA"),
         QString::fromUtf8("taloven://play?name=\xF0\x9F\x93\xBA")},
        {"line breaks", "taloven://play?channelId=X\nEND:VEVENT\nBEGIN:VEVENT",
         "taloven://play?channelId=X%0AEND:VEVENT%0ABEGIN:VEVENT"},
        {"tabs only", "\t\t", "%09%09"},
        {"spaces at both ends", " taloven://play ", "%20taloven://play%20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        linkRoundTrip(freshPath(), c.url, c.readBack);
    }
}

} // namespace
