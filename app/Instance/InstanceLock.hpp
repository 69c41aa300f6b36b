#pragma once

#include <QString>

// The claim of the one running instance on the app's data: an advisory lock on a file in the data
// folder, held from construction for as long as the object lives. The system drops it when the
// process ends, however it ends, so whoever holds it knows that no other run of the app is at work
// on the same data. Not thread-safe.
class InstanceLock {
public:
    // Tries once, without waiting; owns() tells whether it got the lock.
    explicit InstanceLock(const QString& dataFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool owns() const noexcept { return m_descriptor >= 0; }

    static constexpr const char* fileName = "taloven.lock";

private:
    int m_descriptor = -1;
};
