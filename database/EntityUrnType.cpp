/*
 * Maps each EntityUrnType to its stored text and back, by exact match.
 */
#include "database/EntityUrnType.hpp"

namespace TVKDB {

std::string_view rawValue(EntityUrnType type) {
    switch (type) {
    case EntityUrnType::channel:
        return "Channel";
    case EntityUrnType::section:
        return "Section";
    case EntityUrnType::playlist:
        return "Playlist";
    case EntityUrnType::empty:
        return "null";
    }
    return {};
}

std::optional<EntityUrnType> entityUrnTypeFromRawValue(std::string_view text) {
    // Every case is scanned, including empty, so "null" parses back to empty. This list and
    // rawValue must stay in step when a case is added.
    for (auto type :
         {EntityUrnType::channel, EntityUrnType::section, EntityUrnType::playlist, EntityUrnType::empty}) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

} // namespace TVKDB
