/*
 * Implements a stretch as a shared list plus an offset and a count. part() narrows the offset and
 * count without touching the list, and comparison falls back to comparing channels one by one.
 */
#include "app/Views/Channels/SharedChannels.hpp"

#include <algorithm>
#include <utility>

SharedChannels::SharedChannels(std::vector<Channel> channels)
    : SharedChannels(std::make_shared<const std::vector<Channel>>(std::move(channels))) {}

SharedChannels::SharedChannels(std::shared_ptr<const std::vector<Channel>> list)
    : m_list(std::move(list))
    , m_count(m_list ? m_list->size() : 0) {}

SharedChannels::const_iterator SharedChannels::begin() const noexcept {
    return m_list ? m_list->begin() + std::ptrdiff_t(m_first) : const_iterator();
}

SharedChannels SharedChannels::part(std::size_t first, std::size_t count) const {
    SharedChannels result;
    result.m_list = m_list;
    // For a stretch of 10 starting at 5, part(8, 4) gives first 13 and count 2, and part(12, 1)
    // gives count 0 at the stretch's end.
    result.m_first = m_first + std::min(first, m_count);
    result.m_count = std::min(count, m_count - std::min(first, m_count));
    return result;
}

bool operator==(const SharedChannels& a, const SharedChannels& b) {
    // Two views of the same stretch of the same list are equal without reading any channel.
    if (a.m_list == b.m_list && a.m_first == b.m_first && a.m_count == b.m_count) {
        return true;
    }
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
