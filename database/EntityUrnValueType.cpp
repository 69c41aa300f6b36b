/*
 * Maps each EntityUrnValueType to its stored text and back, by exact match.
 */
#include "database/EntityUrnValueType.hpp"

namespace TVKDB {

std::string_view rawValue(EntityUrnValueType valueType) {
    switch (valueType) {
    case EntityUrnValueType::uuid:
        return "Guid";
    case EntityUrnValueType::value:
        return "Value";
    }
    return {};
}

std::optional<EntityUrnValueType> entityUrnValueTypeFromRawValue(std::string_view text) {
    // Both cases are tried in turn, so any text other than "Guid" or "Value" gives no value.
    for (auto valueType : {EntityUrnValueType::uuid, EntityUrnValueType::value}) {
        if (rawValue(valueType) == text)
            return valueType;
    }
    return std::nullopt;
}

} // namespace TVKDB
