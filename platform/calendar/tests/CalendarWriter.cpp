// Changes a calendar file as another instance of the app would, for the tests of writers in several
// processes. It starts once its standard input closes, so that the writers a test starts begin
// together.
//   CalendarWriter <file> add <tag> <count>   adds reminders titled "<tag> 0" … "<tag> count-1"
//   CalendarWriter <file> edit <tag>          appends " edited" to the title of each "<tag> …"
//   CalendarWriter <file> remove <tag>        removes each "<tag> …"
#include "platform/calendar/ICalendarFile.hpp"

#include <cstdio>
#include <exception>
#include <string>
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <file> add|edit|remove <tag> [count]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[2];
    const QString tag = QString::fromUtf8(argv[3]) + ' ';
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    try {
        ICalendarFile calendar(QString::fromUtf8(argv[1]));
        if (mode == "add") {
            const int count = argc > 4 ? std::stoi(argv[4]) : 0;
            for (int i = 0; i < count; ++i) {
                calendar.save(reminder(tag + QString::number(i), i));
            }
        } else {
            for (auto event : calendar.events()) {
                if (!event.title.startsWith(tag)) {
                    continue;
                }
                if (mode == "edit") {
                    event.title += " edited";
                    calendar.save(event);
                } else {
                    calendar.remove(event.uid);
                }
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
