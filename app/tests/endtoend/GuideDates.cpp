/*
 * Puts the process in a zone where local time is about noon now, and writes dates the way the
 * backend writes them.
 */
#include "GuideDates.hpp"

#include "backend/ISO8601DateCoding.hpp"

#include <QString>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace endtoend {

void useZoneAtNoon() {
    const int east = 12 - QDateTime::currentDateTimeUtc().time().hour();
    // POSIX offsets count westward, so the number is -east; at 15:00 UTC east is -3, giving the
    // rule <-03>3, which is local noon.
    const auto rule = QStringLiteral("<%1%2>%3")
                          .arg(east < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                          .arg(std::abs(east), 2, 10, QLatin1Char('0'))
                          .arg(-east);
    qputenv("TZ", rule.toLatin1());
    // Makes the C library read the new TZ.
    tzset();
}

std::string backendDate(const QDateTime& date) {
    return TVKAPI::ISO8601DateCoding::format(TVKAPI::Date(std::chrono::seconds(date.toSecsSinceEpoch())));
}

} // namespace endtoend
