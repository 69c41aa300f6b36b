#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>

// Taken by a screen's coroutine before its first co_await and asked after every one: alive while
// the object that started it exists, current while also no later load of that object has begun.
// Copyable; only meaningful on the owner's thread (the main thread).
class LoadGuard {
public:
    // A guard of the owner's lifetime only (actions, which never go stale).
    explicit LoadGuard(const QObject* owner)
        : m_owner(owner) {}
    LoadGuard(const QObject* owner, const std::uint64_t* counter, std::uint64_t generation)
        : m_owner(owner)
        , m_counter(counter)
        , m_generation(generation) {}

    bool isAlive() const { return !m_owner.isNull(); }
    // The counter lives in the owner: read it only while the owner does.
    bool isCurrent() const { return isAlive() && (!m_counter || *m_counter == m_generation); }
    explicit operator bool() const { return isCurrent(); }

private:
    QPointer<const QObject> m_owner;
    const std::uint64_t* m_counter = nullptr;
    std::uint64_t m_generation = 0;
};

// The generation number of an object's loads: begin() makes every earlier guard stale.
class LoadGeneration {
public:
    LoadGuard begin(const QObject* owner) {
        ++m_current;
        return LoadGuard(owner, &m_current, m_current);
    }
    std::uint64_t current() const noexcept { return m_current; }

private:
    std::uint64_t m_current = 0;
};
