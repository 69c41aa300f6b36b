// The iCalendar file on a temporary folder: add, find, edit, delete, owner-only, and a damaged file.
#include "platform/calendar/ICalendarFile.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace platform::calendar;

// The file lies in a "data" subfolder that does not exist yet, so the tests also cover creating
// that folder on first save.
class ICalendarFileTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString path() const { return root.filePath("data/Taloven.ics"); }

    // An event with every optional field set; the alarm is 15 × 60 = 900 s before the start.
    static CalendarEvent reminder() {
        CalendarEvent e;
        e.title = "News 24: Evening News";
        e.start = QDateTime::fromSecsSinceEpoch(1715709600); // 2024-05-14 18:00 UTC
        e.end = e.start.addSecs(3600);
        e.notes = "Today's headlines";
        e.url = "taloven://play?channelId=6F9619FF-8B86-D011-B42D-00CF4FC964FF";
        e.alarm = e.start.addSecs(-15 * 60);
        e.programmeId = "11111111-2222-3333-4444-555555555555";
        return e;
    }
};

// Reading a missing file gives no events and does not create the file.
TEST_F(ICalendarFileTest, AMissingFileIsAnEmptyCalendar) {
    ICalendarFile calendar(path());
    EXPECT_TRUE(calendar.events().empty());
    EXPECT_FALSE(QFile::exists(path()));
}

// A second ICalendarFile on the same path reads the event back, so the comparison checks what was
// written to disk and not state held in memory.
TEST_F(ICalendarFileTest, AnAddedEventIsReadBackWithItsAlarmLinkAndProgramme) {
    ICalendarFile calendar(path());
    const auto uid = calendar.save(reminder());
    EXPECT_FALSE(uid.isEmpty());
    auto expected = reminder();
    expected.uid = uid;
    const auto events = ICalendarFile(path()).events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], expected);
    // Masks the group and other read and write bits, which must all be clear.
    EXPECT_EQ(QFile::permissions(path()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto text = file.readAll();
    // Checks the raw text directly for the calendar name and the alarm block.
    EXPECT_TRUE(text.contains("X-WR-CALNAME:Taloven"));
    EXPECT_TRUE(text.contains("BEGIN:VALARM"));
}

// Reset optional fields must read back as absent, not as empty values.
TEST_F(ICalendarFileTest, AnEventWithoutNotesOrAlarmStaysWithout) {
    ICalendarFile calendar(path());
    auto e = reminder();
    e.notes.reset();
    e.alarm.reset();
    e.programmeId.reset();
    e.uid = calendar.save(e);
    EXPECT_EQ(calendar.events(), std::vector<CalendarEvent>{e});
}

// Saving an event whose uid already exists returns that uid. The edited event then reads back
// after other, so a replaced event ends up last rather than in its old place.
TEST_F(ICalendarFileTest, EditingReplacesTheEventOfTheSameUid) {
    ICalendarFile calendar(path());
    auto e = reminder();
    e.uid = calendar.save(e);
    auto other = reminder();
    other.title = "Other";
    other.uid = calendar.save(other);
    e.title = "News 24: Late News";
    e.alarm = e.start.addSecs(-5 * 60);
    EXPECT_EQ(calendar.save(e), e.uid);
    const auto events = calendar.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], other);
    EXPECT_EQ(events[1], e);
}

// Two saves of the same content get distinct uids. Removing an unknown uid changes nothing and
// throws nothing.
TEST_F(ICalendarFileTest, DeletingRemovesOnlyThatEvent) {
    ICalendarFile calendar(path());
    const auto first = calendar.save(reminder());
    const auto second = calendar.save(reminder());
    calendar.remove(first);
    calendar.remove("no such uid");
    const auto events = calendar.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].uid, second);
}

// Every operation must throw CalendarError, the message must name the file, and the damaged bytes
// must stay exactly as they were.
TEST_F(ICalendarFileTest, ADamagedFileGivesAClearErrorAndIsNotOverwritten) {
    const QByteArray damaged = "this is not a calendar\n\x01\x02";
    // The folder is made by hand because the file is written here directly, not through
    // ICalendarFile.
    QDir().mkpath(root.filePath("data"));
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ICalendarFile calendar(path());
    try {
        calendar.events();
        FAIL() << "no error";
    } catch (const CalendarError& error) {
        EXPECT_NE(std::string(error.what()).find("Taloven.ics"), std::string::npos) << error.what();
    }
    EXPECT_THROW(calendar.save(reminder()), CalendarError);
    EXPECT_THROW(calendar.remove("x"), CalendarError);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

// The folder is left owner read and execute only, without write. A user who can still write there,
// as the check below finds out, cannot trigger the error, so the test is skipped for that user.
TEST_F(ICalendarFileTest, AnUnwritableFolderGivesAnError) {
    QDir().mkpath(root.filePath("locked"));
    QFile::setPermissions(root.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    ICalendarFile calendar(root.filePath("locked/Taloven.ics"));
    if (QFileInfo(root.filePath("locked")).isWritable()) {
        GTEST_SKIP() << "running as a user who writes everywhere";
    }
    EXPECT_THROW(calendar.save(reminder()), CalendarError);
}

} // namespace
