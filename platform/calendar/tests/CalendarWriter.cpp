// Changes a calendar file as another instance of the app would, for the tests of writers in several
// processes. It starts once its standard input closes, so that the writers a test starts begin
// together. A change that finds the calendar busy is tried again.
//   CalendarWriter <file> add <tag> <count>   adds reminders titled "<tag> 0" … "<tag> count-1"
//   CalendarWriter <file> edit <tag>          appends " edited" to the title of each "<tag> …"
//   CalendarWriter <file> remove <tag>        removes each "<tag> …"
//   CalendarWriter <file> hold <seconds>      holds the calendar's lock, as an instance stopped while it
//                                             saves, for that long; makes "<file>.held" once it has it
#include "platform/calendar/CalendarBusy.hpp"
#include "platform/calendar/ICalendarFile.hpp"
#include "platform/folders/FileLock.hpp"

#include <QFile>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <unistd.h>

using namespace platform::calendar;

namespace {

CalendarEvent reminder(const QString& title, int index) {
    CalendarEvent event;
    event.title = title;
    event.start = QDateTime::fromSecsSinceEpoch(1715709600 + index * 3600);
    event.end = event.start.addSecs(3600);
    event.url = "taloven://play?channelId=6F9619FF-8B86-D011-B42D-00CF4FC964FF";
    event.alarm = event.start.addSecs(-15 * 60);
    return event;
}

// Tries the change again while another writer has the calendar, for at most half a minute.
template <typename Change>
void whenFree(Change change) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        try {
            change();
            return;
        } catch (const CalendarBusy&) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <file> add|edit|remove <tag> [count] | hold <seconds>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[2];
    const QString tag = QString::fromUtf8(argv[3]) + ' ';
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    try {
        ICalendarFile calendar(QString::fromUtf8(argv[1]));
        if (mode == "hold") {
            platform::folders::FileLock lock(calendar.path() + ".lock");
            if (!lock.tryExclusive()) {
                std::fprintf(stderr, "the lock is held already\n");
                return 1;
            }
            QFile(calendar.path() + ".held").open(QIODevice::WriteOnly);
            std::this_thread::sleep_for(std::chrono::seconds(std::stoi(argv[3])));
        } else if (mode == "add") {
            const int count = argc > 4 ? std::stoi(argv[4]) : 0;
            for (int i = 0; i < count; ++i) {
                whenFree([&] { calendar.save(reminder(tag + QString::number(i), i)); });
            }
        } else {
            for (auto event : calendar.events()) {
                if (!event.title.startsWith(tag)) {
                    continue;
                }
                if (mode == "edit") {
                    event.title += " edited";
                    whenFree([&] { calendar.save(event); });
                } else {
                    whenFree([&] { calendar.remove(event.uid); });
                }
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
