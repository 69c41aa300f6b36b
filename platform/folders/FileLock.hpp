#pragma once

#include <QString>

namespace platform::folders {

// An advisory lock on a file, which is made owner-only when missing and never removed. Whatever
// lock the object takes is held for as long as it lives; the system drops it when the process
// ends, however it ends. Locks of two objects conflict even within one process. Not thread-safe.
class FileLock {
public:
    // Opens the file without locking it; throws std::system_error when it cannot.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Without waiting: false while any other holder has the file locked.
    bool tryExclusive();
    // Waits while another holder has the file locked exclusively; turns this object's exclusive
    // lock into a shared one. Throws std::system_error.
    void share();

private:
    void wait(int operation, const char* what);

    int m_descriptor = -1;
};

} // namespace platform::folders
