#pragma once

#include "platform/folders/FileLock.hpp"

#include <QString>
#include <optional>

// The claim of a running instance on the app's data: every instance holds a lock on a file in the
// data folder, shared, for its whole life. A start that finds no other holder gets it exclusively
// first: then no other run of the app is at work on the same data, and it may end the work that
// an ended run left, before it shares the lock. Not thread-safe.
class InstanceLock {
public:
    // Exclusive when no other instance holds the lock; else waits for it shared (an exclusive
    // holder is only clearing up before it shares). Holds nothing when the file cannot be locked.
    explicit InstanceLock(const QString& dataFolder);

    bool held() const noexcept { return m_file.has_value(); }
    bool exclusive() const noexcept { return m_exclusive; }
    // From exclusive to shared: starts waiting for the lock go on. Throws std::system_error.
    void share();

    static constexpr const char* fileName = "taloven.lock";

private:
    std::optional<platform::folders::FileLock> m_file;
    bool m_exclusive = false;
};
