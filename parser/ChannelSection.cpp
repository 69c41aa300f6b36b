/*
 * Finds or creates sections by name under one mutex. Every public call locks once and then goes
 * through indexLocked(), so lookup and creation cannot race. takeValues() also clears the name
 * index, so later names start again from position 0.
 */
#include "parser/ChannelSection.hpp"

#include <utility>

namespace TVKParser {

void ChannelSection::add(ParserChannel channel, std::string sectionName) {
    std::lock_guard lock(m_mutex);
    m_values[indexLocked(sectionName, channel.order)].channels.push_back(std::move(channel));
}

std::size_t ChannelSection::sectionIndex(std::string_view name, std::int64_t order) {
    std::lock_guard lock(m_mutex);
    return indexLocked(name, order);
}

std::vector<ParserSection> ChannelSection::values() const {
    std::lock_guard lock(m_mutex);
    return m_values;
}

std::vector<ParserSection> ChannelSection::takeValues() {
    std::lock_guard lock(m_mutex);
    m_sectionIndex.clear();
    return std::exchange(m_values, {});
}

std::size_t ChannelSection::indexLocked(std::string_view name, std::int64_t order) {
    const auto found = m_sectionIndex.find(name);
    if (found != m_sectionIndex.end()) {
        return found->second;
    }
    // A new section keeps the order it was first asked with.
    m_values.push_back(ParserSection{order, std::string(name), {}});
    m_sectionIndex.emplace(name, m_values.size() - 1);
    return m_values.size() - 1;
}

} // namespace TVKParser
