/*
 * Writes a channel as a JSON object keyed by field names and reads it back with checks. Ids go out
 * as upper-case UUID text, addresses in fully encoded form and the type as its raw integer; absent
 * optionals are left out. Reading goes through small helpers that throw DecodingError naming the
 * key, and builds a local channel that it assigns only at the end.
 */
#include "app/Models/ChannelJson.hpp"

#include "app/Models/AddressText.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/RecordConversion.hpp"
#include "database/RawValue.hpp"

#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::json;

// Messages read like: channel: "order" is not an integer.
[[noreturn]] void fail(const char* key, const char* problem) {
    throw ChannelJson::DecodingError(std::string("channel: \"") + key + "\" " + problem);
}

// A present null is returned and then fails the caller's type check, so a required key cannot be
// null.
const Json& member(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        fail(key, "is missing");
    }
    return *found;
}

// Missing and null both mean absent; a present value of the wrong type still fails in its reader.
const Json* optionalMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

QString text(const Json& value, const char* key) {
    if (!value.is_string()) {
        fail(key, "is not a text");
    }
    return QString::fromStdString(value.get_ref<const std::string&>());
}

// Only JSON integers pass, so 3.0 is refused; an unsigned value above INT64_MAX, such as
// 18446744073709551615, fails instead of turning negative.
std::int64_t integer(const Json& value, const char* key) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            fail(key, "is out of range");
        }
        return value.get<std::int64_t>();
    }
    fail(key, "is not an integer");
}

bool flag(const Json& value, const char* key) {
    if (!value.is_boolean()) {
        fail(key, "is not a boolean");
    }
    return value.get<bool>();
}

QUuid uuid(const Json& value, const char* key) {
    const auto parsed = TVKDB::Uuid::parse(text(value, key).toStdString());
    if (!parsed) {
        fail(key, "is not an identifier");
    }
    return RecordConversion::uuid(*parsed);
}

// The same strict parse that records use, but here an address with a space fails the whole read,
// where fromDao drops it to no address.
QUrl address(const Json& value, const char* key) {
    const auto parsed = AddressText::parse(text(value, key));
    if (!parsed) {
        fail(key, "is not an address");
    }
    return *parsed;
}

std::string uuidText(const QUuid& id) {
    return RecordConversion::uuid(id).uppercaseString();
}

} // namespace

void to_json(Json& json, const Channel& channel) {
    json = Json::object();
    json["id"] = uuidText(channel.id);
    json["indexableName"] = channel.indexableName.toStdString();
    json["order"] = channel.order;
    if (channel.seasonNumber) {
        json["seasonNumber"] = *channel.seasonNumber;
    }
    if (channel.episodeNumber) {
        json["episodeNumber"] = *channel.episodeNumber;
    }
    json["url"] = channel.url.toStdString();
    if (channel.posterURL) {
        json["posterURL"] = AddressText::text(*channel.posterURL).toStdString();
    }
    if (channel.logoURL) {
        json["logoURL"] = AddressText::text(*channel.logoURL).toStdString();
    }
    json["name"] = channel.name.toStdString();
    json["nameRaw"] = channel.nameRaw.toStdString();
    json["isFavourite"] = channel.isFavourite;
    json["sectionId"] = uuidText(channel.sectionId);
    json["channelType"] = TVKDB::rawValue(channel.channelType);
    json["isNew"] = channel.isNew;
    // isLocked is written although toDao leaves it out, so it survives the trip through JSON.
    json["isLocked"] = channel.isLocked;
}

void from_json(const Json& json, Channel& channel) {
    if (!json.is_object()) {
        throw ChannelJson::DecodingError("channel: not an object");
    }
    // A throw part way leaves channel unchanged, as only the finished value is moved into it.
    Channel decoded;
    decoded.id = uuid(member(json, "id"), "id");
    decoded.indexableName = text(member(json, "indexableName"), "indexableName");
    decoded.order = integer(member(json, "order"), "order");
    if (const auto* value = optionalMember(json, "seasonNumber")) {
        decoded.seasonNumber = integer(*value, "seasonNumber");
    }
    if (const auto* value = optionalMember(json, "episodeNumber")) {
        decoded.episodeNumber = integer(*value, "episodeNumber");
    }
    decoded.url = text(member(json, "url"), "url");
    if (const auto* value = optionalMember(json, "posterURL")) {
        decoded.posterURL = address(*value, "posterURL");
    }
    if (const auto* value = optionalMember(json, "logoURL")) {
        decoded.logoURL = address(*value, "logoURL");
    }
    decoded.name = text(member(json, "name"), "name");
    decoded.nameRaw = text(member(json, "nameRaw"), "nameRaw");
    decoded.isFavourite = flag(member(json, "isFavourite"), "isFavourite");
    decoded.sectionId = uuid(member(json, "sectionId"), "sectionId");
    // Read as an integer first: a text such as "live" fails as not an integer before any type
    // lookup.
    const auto type =
        TVKDB::fromRawValue<TVKDB::ChannelType>(integer(member(json, "channelType"), "channelType"));
    if (!type) {
        fail("channelType", "names no channel type");
    }
    decoded.channelType = *type;
    decoded.isNew = flag(member(json, "isNew"), "isNew");
    decoded.isLocked = flag(member(json, "isLocked"), "isLocked");
    channel = std::move(decoded);
}
