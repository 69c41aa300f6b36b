#pragma once

#include <optional>
#include <string_view>

namespace TVKDB {

// The form of an entity reference's key.
enum class EntityUrnValueType { uuid, value };

// "Guid", "Value".
std::string_view rawValue(EntityUrnValueType valueType);
// Only an exact raw text (letter case counts) gives a case.
std::optional<EntityUrnValueType> entityUrnValueTypeFromRawValue(std::string_view text);

} // namespace TVKDB
