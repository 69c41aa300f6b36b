#pragma once

#include "platform/sql/Cancellation.hpp"

#include <QObject>
#include <QPointer>
#include <cstdint>

// Taken by a screen's coroutine before its first co_await and asked after every one: alive while
// the object that started it exists, current while also no later load of that object has begun.
// A load's guard also carries the token that stops its reads once it is no longer current (a later
// load began, or the owner went); hand it to the store. Copyable; only meaningful on the owner's
// thread (the main thread), except the token, which any thread may ask.
class LoadGuard {
public:
    // A guard of the owner's lifetime only (actions, which never go stale).
    explicit LoadGuard(const QObject* owner)
        : m_owner(owner) {}
    LoadGuard(const QObject* owner, const std::uint64_t* counter, std::uint64_t generation,
              platform::sql::Cancellation cancellation)
        : m_owner(owner)
        , m_counter(counter)
        , m_generation(generation)
        , m_cancellation(std::move(cancellation)) {}

    bool isAlive() const { return !m_owner.isNull(); }
    // The counter lives in the owner: read it only while the owner does.
    bool isCurrent() const { return isAlive() && (!m_counter || *m_counter == m_generation); }
    explicit operator bool() const { return isCurrent(); }
    // Cancelled once the load is superseded; never for an action's guard.
    const platform::sql::Cancellation& cancellation() const noexcept { return m_cancellation; }

private:
    QPointer<const QObject> m_owner;
    const std::uint64_t* m_counter = nullptr;
    std::uint64_t m_generation = 0;
    platform::sql::Cancellation m_cancellation;
};

// The generation number of an object's loads: begin() makes every earlier guard stale and cancels
// its reads, and so does the end of the generation (its owner's end).
class LoadGeneration {
public:
    LoadGeneration() = default;
    ~LoadGeneration() { m_cancellation.cancel(); }
    LoadGeneration(const LoadGeneration&) = delete;
    LoadGeneration& operator=(const LoadGeneration&) = delete;

    LoadGuard begin(const QObject* owner) {
        ++m_current;
        m_cancellation.cancel();
        m_cancellation = platform::sql::Cancellation::make();
        return LoadGuard(owner, &m_current, m_current, m_cancellation);
    }
    std::uint64_t current() const noexcept { return m_current; }

private:
    std::uint64_t m_current = 0;
    platform::sql::Cancellation m_cancellation;
};
