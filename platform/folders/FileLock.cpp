/*
 * Wraps flock on a descriptor that is opened at construction and closed at destruction; closing it
 * releases any lock the object holds.
 */
#include "platform/folders/FileLock.hpp"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace platform::folders {

FileLock::FileLock(const QString& path) {
    const auto native = QFile::encodeName(path);
    // O_CREAT with 0600 makes a missing lock file owner-only. O_CLOEXEC keeps launched programs
    // from inheriting the descriptor, and with it the lock.
    m_descriptor = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot open lock file " + native.toStdString());
    }
}

FileLock::~FileLock() {
    ::close(m_descriptor);
}

bool FileLock::tryExclusive() {
    if (::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    // EWOULDBLOCK means another holder has the lock. Any other failure is an error, not a busy
    // lock.
    if (errno == EWOULDBLOCK) {
        return false;
    }
    throw std::system_error(errno, std::generic_category(), "cannot lock file");
}

void FileLock::share() {
    wait(LOCK_SH, "cannot share lock file");
}

void FileLock::wait(int operation, const char* what) {
    // A signal that interrupts the blocking flock gives EINTR, which only leads to a retry.
    while (::flock(m_descriptor, operation) != 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), what);
        }
    }
}

} // namespace platform::folders
