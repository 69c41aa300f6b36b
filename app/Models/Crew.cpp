/*
 * Converts a backend crew member into the model, compares and hashes it, and maps it to and from
 * JSON. Equality and hashing both run every text through Unicode normalization form C, so two
 * encodings of the same name compare equal and also hash alike, as hash containers require.
 */
#include "app/Models/Crew.hpp"

#include "app/Models/MovieInfoConversion.hpp"
#include "app/Models/MovieInfoJson.hpp"

#include <QHashFunctions>
#include <nlohmann/json.hpp>

namespace {

QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

Crew Crew::fromDto(const TVKAPI::Crew& dto) {
    return Crew{dto.id, QString::fromStdString(dto.name), QString::fromStdString(dto.job),
                MovieInfoConversion::text(dto.imageUrl)};
}

bool operator==(const Crew& left, const Crew& right) {
    // Cheap checks first: the id, and whether both or neither have an image address, before any
    // text is normalized.
    if (left.id != right.id || left.imageUrl.has_value() != right.imageUrl.has_value()) {
        return false;
    }
    return canonical(left.name) == canonical(right.name) && canonical(left.job) == canonical(right.job) &&
           (!left.imageUrl || canonical(*left.imageUrl) == canonical(*right.imageUrl));
}

std::size_t qHash(const Crew& value, std::size_t seed) {
    // The flag keeps an absent address apart from an empty one.
    return qHashMulti(seed, value.id, canonical(value.name), canonical(value.job), value.imageUrl ? 1 : 0,
                      value.imageUrl ? canonical(*value.imageUrl) : QString());
}

void to_json(nlohmann::json& json, const Crew& value) {
    json = nlohmann::json::object();
    json["id"] = value.id;
    json["name"] = value.name.toStdString();
    json["job"] = value.job.toStdString();
    MovieInfoJson::writeOptional(json, "imageUrl", value.imageUrl);
}

void from_json(const nlohmann::json& json, Crew& value) {
    using namespace MovieInfoJson;
    const auto& member = object(json, "Crew");
    // A missing or null "imageUrl" reads as no address; the other three members are required.
    value = Crew{readInteger(member, "id"), readString(member, "name"), readString(member, "job"),
                 readOptionalString(member, "imageUrl")};
}
