#pragma once

#include "app/Models/Channel.hpp"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

// A stretch of a channel list that is shared, never copied: the channel list's sections and rows
// show their parts of the screen's channels this way, so that showing 200,000 channels copies none
// of them. Immutable; copies share the list and keep it alive. The list is never written, so any
// thread may read it; a stretch itself belongs to one thread at a time.
class SharedChannels {
public:
    using const_iterator = std::vector<Channel>::const_iterator;

    SharedChannels() = default;
    // A list of its own. Implicit: a few channels given as a list (a filtered section, a test's rows).
    SharedChannels(std::vector<Channel> channels);
    SharedChannels(std::initializer_list<Channel> channels)
        : SharedChannels(std::vector<Channel>(channels)) {}
    // The whole shared list.
    explicit SharedChannels(std::shared_ptr<const std::vector<Channel>> list);

    std::size_t size() const noexcept { return m_count; }
    bool empty() const noexcept { return m_count == 0; }
    const_iterator begin() const noexcept;
    const_iterator end() const noexcept { return begin() + std::ptrdiff_t(m_count); }
    const Channel& front() const { return *begin(); }
    const Channel& back() const { return *(end() - 1); }
    const Channel& operator[](std::size_t index) const { return begin()[std::ptrdiff_t(index)]; }

    // `count` channels from `first` of this stretch, sharing its list; clipped to the stretch.
    SharedChannels part(std::size_t first, std::size_t count) const;
    std::vector<Channel> toVector() const { return {begin(), end()}; }

    // The same channels in the same order, wherever they are kept.
    friend bool operator==(const SharedChannels& a, const SharedChannels& b);

private:
    std::shared_ptr<const std::vector<Channel>> m_list;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};
