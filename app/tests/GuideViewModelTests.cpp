// The guide's view-models on the seeded database: the daily guide (load, rows, filler, scroll to
// now, a failed load) and the programme details with their reminders over the calendar's double.
#include "ChannelsViewFixture.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"
#include "app/Views/Guide/EventEditorModel.hpp"
#include "app/Views/Guide/ProgrammeDetailViewModel.hpp"
#include "app/Views/Keys/ListKey.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/calendar/ICalendarFile.hpp"
#include "platform/calendar/MemoryCalendar.hpp"
#include "platform/folders/FileLock.hpp"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

namespace storestests {
namespace {

using platform::calendar::CalendarEvent;
using platform::calendar::MemoryCalendar;

// 2024-03-10 12:00 UTC, the fixture's reference date.
QDateTime at(int hour, int minute = 0) {
    // Counts from midnight UTC on the tests' day, so at(11, 30) adds 11*3600 + 30*60 = 41400
    // seconds and gives 11:30 UTC.
    return QDateTime(QDate(2024, 3, 10), QTime(0, 0), QTimeZone::utc()).addSecs(hour * 3600 + minute * 60);
}

// Seeds four programmes before each test: three on "abc" (9–11, 11–13, 20–21) and one on "sport1"
// (11:30–12:30), while the "nothing" channel gets none. The store and the view-model both read the
// time through lambdas over now, so a test moves the clock by assigning now before the next call.
class GuideViewModelTest : public ChannelsViewFixture {
protected:
    GuideViewModelTest() {
        // The process time zone is forced to UTC so that local-time conversions land on the same
        // hours as the UTC times seeded here; tzset makes the C library read the changed variable.
        qputenv("TZ", "UTC");
        tzset();
        add("abc", "Morning", at(9), at(11));
        add("abc", "Noon News", at(11), at(13));
        add("abc", "Evening", at(20), at(21));
        add("sport1", "Match", at(11, 30), at(12, 30));
        first = channel("ABC News", "ABC");
        silent = channel("No Guide", "nothing");
        sport = channel("Sport 1", "sport1");
        viewModel.setReporter(&screenReporter);
        viewModel.setStore(&store);
        viewModel.setClock([this] { return now; });
    }
    // Undoes the time zone override so later tests in the same process see the environment as it
    // was.
    ~GuideViewModelTest() override {
        qunsetenv("TZ");
        tzset();
    }
    void add(const std::string& name, const std::string& title, const QDateTime& start,
             const QDateTime& end) {
        // Each row gets a fresh random id, so seeding the same title twice gives two programmes;
        // start and end go in as whole seconds since the epoch, and the summary is built from the
        // title.
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), name, title,
                                      TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch())),
                                      TVKDB::Date(std::chrono::seconds(end.toSecsSinceEpoch())), false,
                                      "summary of " + title, std::nullopt, std::nullopt);
        // The row is written as a batch of one inside the application database's write call.
        appDatabase->write([&](platform::sql::Database& c) { TVKDB::ProgrammeDao::insertBatch({row}, c); });
    }
    // Every call creates a new id, so two channels built from the same names still differ; the
    // tests' rows match programmes through indexableName, which must equal the name given to add.
    static Channel channel(const QString& name, const QString& indexableName) {
        Channel c;
        c.id = QUuid::createUuid();
        c.name = name;
        c.nameRaw = name;
        c.indexableName = indexableName;
        return c;
    }
    // Tests call this before reading cells; the checks after it expect isLoading to be false
    // again.
    void load() { run(viewModel.load()); }

    // Default 12:00, when "Noon News" and "Match" are on air and "Morning" has ended.
    QDateTime now = at(12);
    // The store's clock converts the same now into a TVKDB::Date, so the store and the view-model
    // agree on the current time.
    ProgrammesStore store{*database, [this] {
                              return TVKDB::Date(std::chrono::seconds(now.toSecsSinceEpoch()));
                          }};
    DailyChannelProgrammeGuideViewModel viewModel;
    Channel first, silent, sport;
};

TEST_F(GuideViewModelTest, ThreeChannelsOfWhichTheSecondHasNoProgrammesGiveThreeRowsTheSecondEmpty) {
    viewModel.setChannels({first, silent, sport});
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_EQ(viewModel.rows()->rowCount(), 3);
    // 730 before any load and 670 after it; a failed load brings it back to 730.
    EXPECT_DOUBLE_EQ(viewModel.fillerHeight(700), 730); // before the first load
    load();
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_FALSE(viewModel.loadFailed());
    EXPECT_EQ(viewModel.cells(0).size(), 3);
    EXPECT_TRUE(viewModel.cells(1).isEmpty());
    EXPECT_EQ(viewModel.cells(2).size(), 1);
    EXPECT_DOUBLE_EQ(viewModel.fillerHeight(700), 670);
    // The time axis runs at 300 per hour from midnight: 12:00 gives 12*300 = 3600, and "Evening"
    // at 20:00 for one hour gives x 6000 and width 300.
    EXPECT_DOUBLE_EQ(viewModel.nowX(), 3600);
    const auto evening = viewModel.cells(0)[2].toMap();
    EXPECT_DOUBLE_EQ(evening["x"].toDouble(), 6000);
    EXPECT_DOUBLE_EQ(evening["width"].toDouble(), 300);
    // At 12:00 "Noon News" (11–13) is on air, while "Morning" (9–11) has ended.
    EXPECT_TRUE(viewModel.cells(0)[1].toMap()["onAir"].toBool());
    EXPECT_FALSE(viewModel.cells(0)[0].toMap()["onAir"].toBool());
}

TEST_F(GuideViewModelTest, ScrollToNowGoesToTheFirstChannelWithAProgrammeOnAir) {
    // The silent channel comes first, so the scroll has to pass a row without programmes; sport is
    // row 1.
    viewModel.setChannels({silent, sport, first});
    QSignalSpy spy(&viewModel, &DailyChannelProgrammeGuideViewModel::scrollRequested);
    viewModel.scrollToNow(); // before the load: nothing
    EXPECT_EQ(spy.count(), 0);
    load();
    viewModel.scrollToNow();
    // Each call emits once, so the spy counts two.
    viewModel.scrollToNow(); // twice, twice
    ASSERT_EQ(spy.count(), 2);
    // Argument 0 is the row and argument 1 the x of the programme on air: "Match" starts at 11:30,
    // so 11.5*300 = 3450.
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_DOUBLE_EQ(spy[0][1].toDouble(), 11.5 * 300);
    // A start equal to now is not on air: at 13:00 "Noon News" ended and nothing else runs.
    now = at(13);
    // At 13:00 "Match" has ended (12:30) and "Noon News" ends exactly then, so no row has a
    // programme on air and no signal is sent.
    viewModel.scrollToNow();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(GuideViewModelTest, ScrollToNowSkipsAProgrammeOnAirThatTheRowDoesNotShow) {
    // "Late Show" is on air at 12:00 but overlaps "Early Show" and is dropped from its row; no
    // cell has it, so the scroll to now looks on among the programmes that rows show.
    add("overlap", "Early Show", at(10), at(11, 55));
    add("overlap", "Late Show", at(11, 50), at(12, 30));
    const Channel overlap = channel("Overlap", "overlap");
    QSignalSpy spy(&viewModel, &DailyChannelProgrammeGuideViewModel::scrollRequested);
    viewModel.setChannels({overlap});
    load();
    ASSERT_EQ(viewModel.cells(0).size(), 1);
    viewModel.scrollToNow();
    EXPECT_EQ(spy.count(), 0) << "nothing scrolls to a programme no cell has";

    // With sport in row 1, the scroll passes the overlap row and lands on "Match".
    viewModel.setChannels({overlap, sport});
    load();
    viewModel.scrollToNow();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    // Argument 3 of the signal carries the programme id, the same as the id string in the cell.
    EXPECT_EQ(spy[0][3].toUuid(), QUuid::fromString(viewModel.cells(1)[0].toMap()["id"].toString()));
}

TEST_F(GuideViewModelTest, AFailedLoadKeepsTheRowsSaysSoAndIsReported) {
    viewModel.setChannels({first, sport});
    // Dropping the programme table makes every later query on it fail, which drives load into its
    // failure path.
    appDatabase->write([](platform::sql::Database& c) { c.execute("DROP TABLE \"DbProgramme\""); });
    load();
    EXPECT_FALSE(viewModel.isLoading());
    EXPECT_TRUE(viewModel.loadFailed());
    // The channels stay as rows; only the cells are empty, and the filler goes back to its
    // unloaded height.
    EXPECT_EQ(viewModel.rows()->rowCount(), 2);
    EXPECT_TRUE(viewModel.cells(0).isEmpty());
    EXPECT_DOUBLE_EQ(viewModel.fillerHeight(700), 730);
    const auto lines = logged();
    ASSERT_FALSE(lines.empty());
    // The last log line carries the prefix of the load error, and exactly one crash report is
    // captured.
    EXPECT_NE(lines.back().text.find("loading daily programmes: "), std::string::npos) << lines.back().text;
    EXPECT_EQ(crashReporter.captured().size(), 1u);
}

TEST_F(GuideViewModelTest, TheSelectionCarriesTheProgrammesOwnIdAndItsChannel) {
    viewModel.setChannels({first});
    load();
    const auto cell = viewModel.cells(0)[1].toMap();
    // The cell's selection is a SelectedProgrammeDecorator held in a QVariant; its id equals the
    // programme's id and the cell's id string.
    const auto selection = cell["selection"].value<SelectedProgrammeDecorator>();
    EXPECT_EQ(selection.programme.title, "Noon News");
    EXPECT_EQ(selection.id, selection.programme.id);
    EXPECT_EQ(selection.id, QUuid::fromString(cell["id"].toString()));
    EXPECT_EQ(selection.channel, first);
}

// The keyboard's current cell starts, after each build, on the programme on air in the first channel
// that has one, else on the first cell of the first channel with programmes, else nowhere.
TEST_F(GuideViewModelTest, TheCurrentCellStartsOnTheProgrammeOnAirOfTheFirstChannelThatHasOne) {
    viewModel.setChannels({silent, first, sport});
    EXPECT_EQ(viewModel.currentRow(), -1) << "nothing loaded";
    EXPECT_EQ(viewModel.currentIndex(), -1);
    EXPECT_FALSE(viewModel.currentSelection().isValid());
    // Each case sets the clock and the channel order and names the expected row and title: at
    // 12:45 "Match" has ended, so the current cell starts on "Noon News" in row 2; at 16:00
    // nothing is on air, so it falls back to "Morning", the first cell of row 1.
    const struct {
        const char* name;
        QDateTime now;
        bool sportFirst;
        int row;
        const char* title;
    } cases[] = {
        {"both on air: the first channel's", at(12), false, 1, "Noon News"},
        {"both on air, Sport first", at(12), true, 1, "Match"},
        {"only the later channel's on air", at(12, 45), true, 2, "Noon News"},
        {"nothing on air: the first cell", at(16), false, 1, "Morning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        now = c.now;
        // The silent channel always heads the list, so row 0 never holds the current cell.
        viewModel.setChannels(c.sportFirst ? std::vector<Channel>{silent, sport, first}
                                           : std::vector<Channel>{silent, first, sport});
        load();
        ASSERT_EQ(viewModel.currentRow(), c.row);
        const auto selection = viewModel.currentSelection().value<SelectedProgrammeDecorator>();
        EXPECT_EQ(selection.programme.title, c.title);
        EXPECT_EQ(selection.id, selection.programme.id);
        EXPECT_EQ(selection.channel, viewModel.channels()[size_t(c.row)]);
        // The cell's index and place.
        const auto cells = viewModel.cells(c.row);
        // The cell is found by title rather than by position; its index, x and width must then
        // match the view-model's current values.
        const auto cell = std::find_if(cells.begin(), cells.end(), [&](const QVariant& value) {
            return value.toMap()["title"].toString() == c.title;
        });
        ASSERT_NE(cell, cells.end());
        EXPECT_EQ(viewModel.currentIndex(), cell->toMap()["index"].toInt());
        EXPECT_DOUBLE_EQ(viewModel.currentX(), cell->toMap()["x"].toDouble());
        EXPECT_DOUBLE_EQ(viewModel.currentWidth(), cell->toMap()["width"].toDouble());
    }
    // Only the silent channel: no cell anywhere, so the current row stays -1 and a step cannot
    // move it.
    viewModel.setChannels({silent});
    load();
    EXPECT_EQ(viewModel.currentRow(), -1) << "no programmes at all";
    EXPECT_FALSE(viewModel.moveCurrent(ListKey::Down, 5)) << "nowhere to go";
    EXPECT_EQ(viewModel.currentRow(), -1);
}

// The steps of the keys move the current cell and tell whether it moved; a tap on a cell makes it the
// current one.
TEST_F(GuideViewModelTest, StepsAndTapsMoveTheCurrentCell) {
    viewModel.setChannels({first, sport});
    load();
    // At 12:00 the current cell starts on "Noon News" in row 0.
    ASSERT_EQ(viewModel.currentSelection().value<SelectedProgrammeDecorator>().programme.title, "Noon News");
    QSignalSpy changed(&viewModel, &DailyChannelProgrammeGuideViewModel::currentChanged);
    // Activate and Stay are no steps: they return false and leave currentChanged silent.
    EXPECT_FALSE(viewModel.moveCurrent(ListKey::Activate, 5)) << "no step";
    EXPECT_FALSE(viewModel.moveCurrent(ListKey::Stay, 5));
    EXPECT_EQ(changed.count(), 0);
    // Right goes to the next cell of the row, "Evening", and emits currentChanged once.
    EXPECT_TRUE(viewModel.moveCurrent(ListKey::Right, 5));
    EXPECT_EQ(viewModel.currentSelection().value<SelectedProgrammeDecorator>().programme.title, "Evening");
    EXPECT_EQ(changed.count(), 1);
    // "Evening" is the last cell of row 0, so another Right returns false and emits nothing.
    EXPECT_FALSE(viewModel.moveCurrent(ListKey::Right, 5)) << "the row's end";
    EXPECT_EQ(changed.count(), 1);

    // A tap passes the row and the cell's selection; the selection of "Match" in row 1 makes row 1
    // current.
    viewModel.makeCurrent(1, viewModel.cells(1)[0].toMap()["selection"]);
    EXPECT_EQ(viewModel.currentRow(), 1);
    EXPECT_EQ(viewModel.currentSelection().value<SelectedProgrammeDecorator>().programme.title, "Match");
    // Another row's programme is no cell of this row.
    viewModel.makeCurrent(0, viewModel.cells(1)[0].toMap()["selection"]);
    // The tap named row 0 but carried a row-1 programme, so it was ignored and row 1 is still
    // current.
    EXPECT_EQ(viewModel.currentRow(), 1);
}

// Builds on the guide fixture's clock and reporter and adds a programme detail view-model over the
// in-memory calendar, showing a one-hour programme at 20:00, eight hours after the default now;
// the channel's name ends in ": ".
class ProgrammeDetailTest : public GuideViewModelTest {
protected:
    ProgrammeDetailTest() {
        details.setReporter(&screenReporter);
        details.setCalendar(&calendar);
        details.setClock([this] { return now; });
        programme.id = QUuid::createUuid();
        programme.title = "Evening";
        programme.startDate = at(20);
        programme.endDate = at(21);
        channelOne = channel("News: ", "abc");
        // The decorator is given under the default time; AStartedProgrammeHasNoButton gives it
        // again after moving now.
        details.setDecorator(SelectedProgrammeDecorator{programme.id, channelOne, programme});
    }
    // The play link a reminder carries for this channel; the first detail test checks its form.
    QString link() const { return ProgrammeDetailViewModel::playLink(channelOne); }

    MemoryCalendar calendar;
    ProgrammeDetailViewModel details;
    Programme programme;
    Channel channelOne;
};

TEST_F(ProgrammeDetailTest, ANewReminderIsPreparedWithTheLinkTheAlarmAndNoNotes) {
    EXPECT_TRUE(details.showsReminderButton());
    EXPECT_TRUE(details.subtitle().isEmpty());
    EXPECT_TRUE(details.summary().isEmpty());
    details.tryAddReminder();
    ASSERT_TRUE(details.editedEvent());
    const auto& event = *details.editedEvent();
    // The title joins the channel name and the programme title with ": ", so the channel "News: "
    // gives the doubled colon.
    EXPECT_EQ(event.title, "News: : Evening");
    EXPECT_EQ(event.url,
              "taloven://play?channelId=" + channelOne.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(event.start, at(20));
    // The alarm is set 15 minutes before the 20:00 start.
    EXPECT_EQ(event.alarm, at(19, 45));
    EXPECT_FALSE(event.notes);
    // An empty uid marks an event not yet in the calendar; tryAddReminder only prepares it.
    EXPECT_TRUE(event.uid.isEmpty());
    EXPECT_EQ(calendar.saves, 0); // only the editor stores
}

TEST_F(ProgrammeDetailTest, AStartedProgrammeHasNoButton) {
    // 20:30 lies inside the 20:00–21:00 programme.
    now = at(20, 30);
    details.setDecorator(SelectedProgrammeDecorator{programme.id, channelOne, programme});
    EXPECT_FALSE(details.showsReminderButton());
}

TEST_F(ProgrammeDetailTest, TheReminderIsFoundByLinkAndProgrammeIdNeverByAnOverlap) {
    // A reminder with this channel's link but another programme's id, overlapping the programme's
    // start, must not be taken for this programme's own.
    CalendarEvent other;
    other.uid = "OTHER";
    other.url = link();
    other.programmeId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    other.start = at(19, 30);
    other.end = at(20, 30);
    calendar.stored.push_back(other);
    details.tryAddReminder();
    ASSERT_TRUE(details.editedEvent());
    EXPECT_TRUE(details.editedEvent()->uid.isEmpty()); // a new one, not the other programme's
    // newReminder gives the link and programme id that the lookup matches; moving its start shows
    // that time plays no part in the match.
    CalendarEvent mine = ProgrammeDetailViewModel::newReminder(channelOne, programme);
    mine.uid = "MINE";
    mine.start = at(20, 5); // moved by the user
    calendar.stored.push_back(mine);
    details.tryAddReminder();
    EXPECT_EQ(details.editedEvent()->uid, "MINE");
}

TEST_F(ProgrammeDetailTest, ACalendarThatFailsRaisesOopsAndIsReported) {
    // Makes the in-memory calendar fail with this message.
    calendar.failure = "calendar Taloven.ics: is not an iCalendar file";
    QSignalSpy alert(&details, &ProgrammeDetailViewModel::showEventNotCreatedAlertChanged);
    // The crash report comes before the alert, the error line after it.
    size_t reportsAtAlert = 0;
    bool lineAtAlert = true;
    // Runs at the moment the alert changes, recording how many crash reports and whether the error
    // line exist then.
    QObject::connect(&details, &ProgrammeDetailViewModel::showEventNotCreatedAlertChanged, [&] {
        reportsAtAlert = crashReporter.captured().size();
        const auto lines = logged();
        lineAtAlert = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
            return line.text.find("adding reminder: ") != std::string::npos;
        });
    });
    details.tryAddReminder();
    EXPECT_EQ(reportsAtAlert, 1u);
    EXPECT_FALSE(lineAtAlert);
    EXPECT_TRUE(details.showEventNotCreatedAlert());
    EXPECT_EQ(alert.count(), 1);
    // No event is left for an editor after the failure.
    EXPECT_FALSE(details.editedEvent());
    const auto lines = logged();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("adding reminder: calendar Taloven.ics: is not an iCalendar file"),
              std::string::npos)
        << lines.back().text;
    EXPECT_EQ(crashReporter.captured().size(), 1u);
    // The message names the programme's title in single quotes.
    EXPECT_NE(details.eventNotCreatedMessage().indexOf("'Evening'"), -1);
}

TEST_F(ProgrammeDetailTest, TheEditorReportsSavedCanceledAndDeleted) {
    details.tryAddReminder();
    EventEditorModel editor;
    editor.setReporter(&screenReporter);
    editor.setCalendar(&calendar);
    // The editor gets the prepared event and writes to the same in-memory calendar.
    editor.setEvent(*details.editedEvent());
    QSignalSpy completed(&editor, &EventEditorModel::completed);
    // Five minutes before the 20:00 start gives the 19:55 alarm checked below.
    editor.setAlarmMinutes(5);
    editor.save();
    ASSERT_EQ(completed.count(), 1);
    // The completed signal's argument is 1 after a save, 0 after cancel, 2 after delete and -1
    // after a failed save, as the steps below check.
    EXPECT_EQ(completed[0][0].toInt(), 1);
    ASSERT_EQ(calendar.stored.size(), 1u);
    EXPECT_EQ(calendar.stored[0].alarm, at(19, 55));
    // The editor's answer is handed to the details by hand here; ReminderInTheCalendarFile
    // connects the signal instead.
    details.editorCompleted(1);
    EXPECT_TRUE(details.showEventCreatedAlert());
    EXPECT_NE(details.eventCreatedMessage().indexOf("'Evening' has been added to Taloven Calendar."), -1);
    editor.cancel();
    EXPECT_EQ(completed[1][0].toInt(), 0);
    // Cancel leaves the stored event in the calendar.
    EXPECT_TRUE(editor.isStored());
    editor.remove();
    EXPECT_EQ(completed[2][0].toInt(), 2);
    EXPECT_TRUE(calendar.stored.empty());
    // With the calendar failing, the next save answers -1.
    calendar.failure = "disk full";
    editor.save();
    EXPECT_EQ(completed[3][0].toInt(), -1);
}

// The calendar file's lock held as another instance of the app holds it while it saves (stopped in a
// debugger, or on a hung home folder), here by a thread of the test with a lock of its own open file,
// which conflicts as another process's does. A Save that waited for it would hold this test as well:
// the thread lets go after a while at the latest, so that such a Save fails the test instead.
class HeldCalendarLock {
public:
    // The thread starts once the other members exist, since m_thread is declared last; the
    // constructor then waits until the thread has tried the lock, so held() is settled when it
    // returns.
    explicit HeldCalendarLock(const QString& lockPath)
        : m_thread([this, lockPath] { hold(lockPath); }) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held.has_value(); });
    }
    // Leaving the scope frees the lock, which the blocks in the tests below rely on.
    ~HeldCalendarLock() { release(); }
    HeldCalendarLock(const HeldCalendarLock&) = delete;
    HeldCalendarLock& operator=(const HeldCalendarLock&) = delete;

    // False when the try for the lock failed.
    bool held() const { return m_held.value_or(false); }
    // Returns once the lock is free.
    void release() {
        {
            // The flag is set under the mutex so the holding thread cannot check it and then miss
            // the notification.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        // A second call finds the thread already joined and returns at once.
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    // Runs on the thread: tries the lock without waiting, reports the result, then waits for
    // release; the FileLock object lives until this function returns.
    void hold(const QString& lockPath) {
        platform::folders::FileLock file(lockPath);
        std::unique_lock lock(m_mutex);
        m_held = file.tryExclusive();
        m_changed.notify_all();
        // The predicate guards against spurious wakeups; after 30 seconds the wait ends even
        // without a release.
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_released; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<bool> m_held;
    bool m_released = false;
    std::thread m_thread;
};

// Swaps the in-memory calendar for a real calendar file in a temporary folder, shared by the
// details and an editor whose answers reach the details through completed. Each test starts with a
// prepared reminder already in the editor.
class ReminderInTheCalendarFile : public ProgrammeDetailTest {
protected:
    ReminderInTheCalendarFile() {
        // The folder for the file is created before any save.
        QDir().mkpath(folder.filePath("data"));
        details.setCalendar(&file);
        editor.setReporter(&screenReporter);
        editor.setCalendar(&file);
        QObject::connect(&editor, &EventEditorModel::completed, &details,
                         &ProgrammeDetailViewModel::editorCompleted);
        details.tryAddReminder();
        editor.setEvent(*details.editedEvent());
    }
    // The editor's last answer, once there is one.
    std::optional<int> answer() const {
        // Argument 0 of the latest completed signal, or nothing before the editor has answered.
        return completed.isEmpty() ? std::nullopt : std::optional<int>(completed.last()[0].toInt());
    }

    // Declared before file so the folder exists when the file's path is built; the spy comes after
    // editor so the editor exists when it connects.
    QTemporaryDir folder;
    platform::calendar::ICalendarFile file{folder.filePath("data/Taloven.ics")};
    EventEditorModel editor;
    QSignalSpy completed{&editor, &EventEditorModel::completed};
};

TEST_F(ReminderInTheCalendarFile, ASaveThatNeverGetsTheLockFailsAsARefusedCalendarWithoutHoldingTheWindow) {
    // The lock file sits next to the calendar file with ".lock" appended.
    HeldCalendarLock other(file.path() + ".lock");
    ASSERT_TRUE(other.held());
    // save returns without an answer, so the test keeps running while the lock is held.
    editor.save();
    EXPECT_TRUE(completed.isEmpty()) << "Save held the window until the lock was free";
    // The window goes on meanwhile, and the editor gives up after a few seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.isEmpty(); }, 20000));
    EXPECT_EQ(answer(), EventEditorModel::Failed);
    EXPECT_TRUE(details.showEventNotCreatedAlert()); // "Oops", as for a calendar that refuses the save
    EXPECT_FALSE(details.showEventCreatedAlert());
    EXPECT_EQ(crashReporter.captured().size(), 1u);
    const auto lines = logged();
    ASSERT_FALSE(lines.empty());
    // The log line names the calendar's path after "saving reminder: calendar ".
    EXPECT_NE(lines.back().text.find("saving reminder: calendar " + file.path().toStdString()),
              std::string::npos)
        << lines.back().text;
    EXPECT_TRUE(file.events().empty());

    // Once the other instance is done, Save stores it.
    other.release();
    // With the lock free, the answer is there as soon as save returns, with no wait.
    editor.save();
    EXPECT_EQ(answer(), EventEditorModel::Saved);
    EXPECT_EQ(file.events().size(), 1u);
}

TEST_F(ReminderInTheCalendarFile, SaveAndDeleteWaitForALockLetGoMeanwhileAndCancelStopsTheWait) {
    {
        // The block's end destroys the holder and frees the lock while the save still waits.
        HeldCalendarLock other(file.path() + ".lock");
        ASSERT_TRUE(other.held());
        editor.save();
        EXPECT_TRUE(completed.isEmpty()) << "Save held the window until the lock was free";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.isEmpty(); }, 20000));
    EXPECT_EQ(answer(), EventEditorModel::Saved);
    ASSERT_EQ(file.events().size(), 1u);
    EXPECT_TRUE(details.showEventCreatedAlert());

    {
        HeldCalendarLock other(file.path() + ".lock");
        editor.remove();
        // Delete also returns without answering while the lock is held; the one answer so far is
        // the earlier save.
        EXPECT_EQ(completed.size(), 1) << "Delete held the window until the lock was free";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.size() == 2; }, 20000));
    EXPECT_EQ(answer(), EventEditorModel::Deleted);
    EXPECT_TRUE(file.events().empty());

    // Cancel while Save waits: the editor is left, and the waiting save never writes.
    {
        HeldCalendarLock other(file.path() + ".lock");
        editor.save();
        // Cancel answers at once while the save is still waiting.
        editor.cancel();
        EXPECT_EQ(answer(), EventEditorModel::Canceled);
    }
    // qWait keeps the event loop running, so a pending retry of the save would happen and show
    // here.
    QTest::qWait(500); // well after the editor would have tried again
    EXPECT_EQ(completed.size(), 3);
    EXPECT_TRUE(file.events().empty());
    // Waiting for a lock and canceling report nothing to the crash reporter.
    EXPECT_EQ(crashReporter.captured().size(), 0u);
}

} // namespace
} // namespace storestests
