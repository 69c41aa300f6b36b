// Processes that change one calendar file at the same time, as two instances of the app may: no
// saved reminder is lost, and a reader never finds a half-written file.
#include "platform/calendar/CalendarBusy.hpp"
#include "platform/calendar/ICalendarFile.hpp"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace platform::calendar;

// Writer processes (CalendarWriter.cpp), which begin together once start() closes their input.
class Writers {
public:
    explicit Writers(const std::vector<std::vector<std::string>>& commands) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe2 failed");
        }
        m_go = fds[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        for (const auto& command : commands) {
            std::vector<std::string> arguments{TALOVEN_CALENDAR_WRITER};
            arguments.insert(arguments.end(), command.begin(), command.end());
            std::vector<char*> argv;
            for (auto& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
                m_running.push_back(pid);
            } else {
                ++failures;
            }
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
    }
    ~Writers() {
        start();
        for (const pid_t pid : m_running) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Writers(const Writers&) = delete;
    Writers& operator=(const Writers&) = delete;

    void start() {
        if (m_go >= 0) {
            ::close(m_go);
            m_go = -1;
        }
    }
    // Reaps the writers that have ended; true once all have. A writer that failed counts in
    // `failures`.
    bool ended() {
        std::erase_if(m_running, [this](pid_t pid) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) != pid) {
                return false;
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failures;
            }
            return true;
        });
        return m_running.empty();
    }

    void wait() {
        for (const pid_t pid : m_running) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failures;
            }
        }
        m_running.clear();
    }

    int failures = 0;

private:
    int m_go = -1;
    std::vector<pid_t> m_running;
};

std::vector<std::string> titles(const std::string& tag, int count, const std::string& suffix = {}) {
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) {
        titles.push_back(tag + ' ' + std::to_string(i) + suffix);
    }
    return titles;
}

CalendarEvent reminder(const std::string& title) {
    CalendarEvent event;
    event.title = QString::fromStdString(title);
    event.start = QDateTime::fromSecsSinceEpoch(1715709600);
    event.end = event.start.addSecs(3600);
    event.url = "taloven://play?channelId=00000000-8B86-D011-B42D-00CF4FC964FF";
    return event;
}

// In every case one writer adds 20 reminders "A …" while another adds, edits or removes; 20
// reminders "S …" are in the file before they start.
TEST(ICalendarFileWriters, WritersInTwoProcessesLoseNothing) {
    constexpr int count = 20;
    struct Case {
        const char* name;
        std::vector<std::string> other;
        std::vector<std::vector<std::string>> othersTitles;
    };
    const Case cases[] = {
        {"two adders", {"add", "B", std::to_string(count)}, {titles("S", count), titles("B", count)}},
        {"an adder and an editor", {"edit", "S"}, {titles("S", count, " edited")}},
        {"an adder and a remover", {"remove", "S"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString path = root.filePath("data/Taloven.ics");
        ICalendarFile seed(path);
        for (const auto& title : titles("S", count)) {
            seed.save(reminder(title));
        }
        auto expected = titles("A", count);
        for (const auto& more : c.othersTitles) {
            expected.insert(expected.end(), more.begin(), more.end());
        }

        auto adder = std::vector<std::string>{path.toStdString(), "add", "A", std::to_string(count)};
        auto other = c.other;
        other.insert(other.begin(), path.toStdString());
        Writers writers({adder, other});
        ASSERT_EQ(writers.failures, 0);
        writers.start();
        // Meanwhile, every read finds a whole calendar in which no added reminder has gone.
        std::size_t added = 0;
        while (!writers.ended()) {
            try {
                const auto events = ICalendarFile(path).events();
                const auto now = std::size_t(std::count_if(
                    events.begin(), events.end(), [](const auto& e) { return e.title.startsWith("A "); }));
                EXPECT_GE(now, added);
                if (now < added) {
                    break;
                }
                added = now;
            } catch (const CalendarError& error) {
                ADD_FAILURE() << "a reader found a damaged file: " << error.what();
                break;
            }
        }
        writers.wait();
        EXPECT_EQ(writers.failures, 0);

        std::vector<std::string> found;
        for (const auto& event : ICalendarFile(path).events()) {
            found.push_back(event.title.toStdString());
        }
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

// Another instance holds the lock and does not let go (stopped in a debugger, or on a hung home
// folder): a save or a removal says at once that the calendar is busy, changes nothing, and works
// again once that instance has ended.
TEST(ICalendarFileWriters, AWriterThatHoldsTheLockMakesOthersBusyNotWaiting) {
    QTemporaryDir root;
    const QString path = root.filePath("data/Taloven.ics");
    ICalendarFile calendar(path);
    const QString kept = calendar.save(reminder("S 0"));
    {
        // Longer than this test would take, unless a call waited for it.
        Writers holder({{path.toStdString(), "hold", "20"}});
        ASSERT_EQ(holder.failures, 0);
        holder.start();
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(path + ".held") && !holder.ended() && !deadline.hasExpired()) {
            QThread::msleep(5);
        }
        ASSERT_TRUE(QFile::exists(path + ".held")) << "the holder never took the lock";

        EXPECT_THROW(calendar.save(reminder("A 0")), CalendarBusy);
        EXPECT_THROW(calendar.remove(kept), CalendarBusy);
        ASSERT_EQ(calendar.events().size(), 1u);
        EXPECT_EQ(calendar.events()[0].uid, kept);
        EXPECT_FALSE(holder.ended()) << "the holder let go before the calls";
    }
    calendar.save(reminder("A 0"));
    calendar.remove(kept);
    ASSERT_EQ(calendar.events().size(), 1u);
    EXPECT_EQ(calendar.events()[0].title, "A 0");
}

} // namespace
