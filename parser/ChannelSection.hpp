#pragma once

#include "parser/ParserChannel.hpp"
#include "parser/ParserSection.hpp"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TVKParser {

// Collects the channels of a parse into sections: sections in the order they were created, channels in
// the order they were added, a section found by its exact name in constant time. Thread-safe.
class ChannelSection {
public:
    struct Entry {
        ParserChannel channel;
        std::string sectionName;
    };

    // Appends the channel to the section of that name (exact comparison), creating the section when new
    // with the channel's order.
    void add(ParserChannel channel, std::string sectionName);
    // The position of the section of that name, creating it (without channels) with `order` when new.
    std::size_t sectionIndex(std::string_view name, std::int64_t order);

    std::vector<ParserSection> values() const;
    // Moves the sections out, leaving the collector empty.
    std::vector<ParserSection> takeValues();

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::size_t indexLocked(std::string_view name, std::int64_t order);

    mutable std::mutex m_mutex;
    std::vector<ParserSection> m_values;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> m_sectionIndex;
};

} // namespace TVKParser
