#pragma once

#include <QDateTime>
#include <string>

namespace endtoend {

// Puts the process in a fixed zone (a POSIX rule, which both the C library and Qt read from TZ)
// where it is about noon now, so that programmes around now lie within today whatever the hour.
void useZoneAtNoon();

// The date as the backend writes it in a programme.
std::string backendDate(const QDateTime& date);

} // namespace endtoend
