#pragma once

#include "database/EntityUrnType.hpp"
#include "database/EntityUrnValueType.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Value.hpp"

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace TVKDB {

// A reference to one item of the database by kind and key, stored as one text:
// "Urn:" + type + ":" + valueType + ":" + rawValue, nothing escaped. The list queries join on
// 'Urn:Channel:Guid:'||c.Id, so a reference made from an id must be exactly that text.
struct EntityUrn {
    std::string rawValue;
    EntityUrnType type = EntityUrnType::empty;
    EntityUrnValueType valueType = EntityUrnValueType::value;

    // The reference of an item by its id: the id's lower-case text, value type uuid.
    static EntityUrn fromUuid(const Uuid& uuid, EntityUrnType type);
    // A reference with any text as key, value type value.
    static EntityUrn fromValue(std::string value, EntityUrnType type);
    // No item: empty key, type empty, value type value.
    static EntityUrn empty();
    bool isEmpty() const noexcept { return type == EntityUrnType::empty; }

    // The stored text form (TEXT).
    std::string text() const;
    platform::sql::Value databaseValue() const;
    // Reads the text form: TEXT, or a BLOB of valid UTF-8. The text is split at every ":" with empty
    // pieces dropped; exactly four pieces are needed, the first is not examined, the type and value type
    // must match their raw texts exactly. Anything else gives no value.
    static std::optional<EntityUrn> fromDatabaseValue(const platform::sql::Value& value);
    static std::optional<EntityUrn> fromText(std::string_view text);

    friend bool operator==(const EntityUrn&, const EntityUrn&) = default;
};

// JSON form: {"rawValue": ..., "type": "Channel", "valueType": "Guid"}; all three keys required.
void to_json(nlohmann::json& json, const EntityUrn& urn);
void from_json(const nlohmann::json& json, EntityUrn& urn);

} // namespace TVKDB

// Feeds rawValue, the type's raw text and the value type's raw text, in this order.
template <>
struct std::hash<TVKDB::EntityUrn> {
    std::size_t operator()(const TVKDB::EntityUrn& urn) const noexcept;
};
