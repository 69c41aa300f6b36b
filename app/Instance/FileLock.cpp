/*
 * Owns a descriptor on a lock file, created when missing and readable by its owner alone, and
 * takes flock locks on it; the destructor closes the descriptor, which lets the lock go.
 */
#include "app/Instance/FileLock.hpp"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

FileLock::FileLock(const QString& path) {
    const auto native = QFile::encodeName(path);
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
    // Only EWOULDBLOCK means another holder has it; every other failure throws.
    if (errno == EWOULDBLOCK) {
        return false;
    }
    throw std::system_error(errno, std::generic_category(), "cannot lock file");
}

void FileLock::share() {
    // Waits while anyone holds it exclusively; a signal that interrupts the wait restarts it.
    while (::flock(m_descriptor, LOCK_SH) != 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "cannot share lock file");
        }
    }
}
