#pragma once

#include <optional>
#include <string_view>

namespace TVKDB {

// The kind of item an entity reference names.
enum class EntityUrnType { channel, section, playlist, empty };

// "Channel", "Section", "Playlist", "null".
std::string_view rawValue(EntityUrnType type);
// Only an exact raw text (letter case counts) gives a case.
std::optional<EntityUrnType> entityUrnTypeFromRawValue(std::string_view text);

} // namespace TVKDB
