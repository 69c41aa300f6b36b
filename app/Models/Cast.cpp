/*
 * Converts performers from the backend's DTO and to and from JSON; equality and hashing both
 * compare texts in their NFC form, so values that operator== calls equal also hash alike.
 */
#include "app/Models/Cast.hpp"

#include "app/Models/MovieInfoConversion.hpp"
#include "app/Models/MovieInfoJson.hpp"

#include <QHashFunctions>
#include <nlohmann/json.hpp>

namespace {

// NFC: a precomposed "é" and an "e" followed by a combining accent give the same text.
QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

Cast Cast::fromDto(const TVKAPI::Cast& dto) {
    return Cast{dto.id, QString::fromStdString(dto.name), QString::fromStdString(dto.character),
                MovieInfoConversion::text(dto.imageUrl)};
}

bool operator==(const Cast& left, const Cast& right) {
    // The cheap checks come first; past them, right has an image address whenever left does.
    if (left.id != right.id || left.imageUrl.has_value() != right.imageUrl.has_value()) {
        return false;
    }
    return canonical(left.name) == canonical(right.name) &&
           canonical(left.character) == canonical(right.character) &&
           (!left.imageUrl || canonical(*left.imageUrl) == canonical(*right.imageUrl));
}

std::size_t qHash(const Cast& value, std::size_t seed) {
    // The flag keeps an absent address apart from an empty one.
    return qHashMulti(seed, value.id, canonical(value.name), canonical(value.character),
                      value.imageUrl ? 1 : 0, value.imageUrl ? canonical(*value.imageUrl) : QString());
}

void to_json(nlohmann::json& json, const Cast& value) {
    json = nlohmann::json::object();
    json["id"] = value.id;
    json["name"] = value.name.toStdString();
    json["character"] = value.character.toStdString();
    MovieInfoJson::writeOptional(json, "imageUrl", value.imageUrl);
}

void from_json(const nlohmann::json& json, Cast& value) {
    using namespace MovieInfoJson;
    // All four fields are read before the assignment, so a read that throws leaves value as it
    // was.
    const auto& member = object(json, "Cast");
    value = Cast{readInteger(member, "id"), readString(member, "name"), readString(member, "character"),
                 readOptionalString(member, "imageUrl")};
}
