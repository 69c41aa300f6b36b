#pragma once

#include <QString>

namespace platform::calendar {

// An exclusive advisory lock (flock) on a file, held for as long as the object lives, so that one
// writer's read-change-write of the calendar never interleaves with another's, in this process or
// in another instance of the app. The file is made owner-only when missing and is never removed.
// The system drops the lock when the process ends, however it ends. Not thread-safe.
class CalendarFileLock {
public:
    // Waits for the lock; throws CalendarError when the file cannot be opened or locked.
    explicit CalendarFileLock(const QString& path);
    ~CalendarFileLock();
    CalendarFileLock(const CalendarFileLock&) = delete;
    CalendarFileLock& operator=(const CalendarFileLock&) = delete;

private:
    int m_descriptor = -1;
};

} // namespace platform::calendar
