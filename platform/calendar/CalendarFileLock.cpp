/*
 * Takes an exclusive flock on a file in the constructor, waiting while it is taken, and releases
 * it by closing the descriptor in the destructor.
 */
#include "platform/calendar/CalendarFileLock.hpp"

#include "platform/calendar/Calendar.hpp"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace platform::calendar {
namespace {

[[noreturn]] void fail(const QString& path, const char* what, int error) {
    throw CalendarError("calendar lock " + path.toStdString() + ": " + what + ": " + std::strerror(error));
}

} // namespace

CalendarFileLock::CalendarFileLock(const QString& path) {
    const auto native = QFile::encodeName(path);
    // O_CLOEXEC keeps a spawned program from inheriting the descriptor, which would keep the lock
    // held after this object is gone.
    m_descriptor = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0) {
        fail(path, "cannot be opened", errno);
    }
    // A signal interrupting the wait only restarts it.
    while (::flock(m_descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) {
            // errno is saved before close() can change it.
            const int error = errno;
            ::close(m_descriptor);
            fail(path, "cannot be locked", error);
        }
    }
}

CalendarFileLock::~CalendarFileLock() {
    ::close(m_descriptor); // drops the lock
}

} // namespace platform::calendar
