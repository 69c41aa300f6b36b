#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

// The JSON rules of the film and series information models, which are a stored file format of the
// on-device caches: optionals are left out when absent and read as absent when missing or null;
// everything else must be present with its own JSON type; unknown members are ignored. Texts name
// the member that failed, never a stored value.
namespace MovieInfoJson {

class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The object a model is read from; throws DecodingError for any other JSON value.
const nlohmann::json& object(const nlohmann::json& json, const char* model);

QUuid readUuid(const nlohmann::json& object, const char* name);
QString readString(const nlohmann::json& object, const char* name);
std::optional<QString> readOptionalString(const nlohmann::json& object, const char* name);
std::int64_t readInteger(const nlohmann::json& object, const char* name);
std::optional<std::int64_t> readOptionalInteger(const nlohmann::json& object, const char* name);
double readDouble(const nlohmann::json& object, const char* name);
QStringList readStringList(const nlohmann::json& object, const char* name);
// Seconds since 2001-01-01 00:00:00 UTC, a fraction allowed.
std::optional<QDateTime> readOptionalReferenceDate(const nlohmann::json& object, const char* name);
// The array under `name`; the caller reads its elements.
const nlohmann::json& readArray(const nlohmann::json& object, const char* name);

// 36 characters, upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
std::string uuidText(const QUuid& uuid);
// Any case of the 8-4-4-4-12 form, nothing else (no braces, no spaces).
std::optional<QUuid> parseUuid(const std::string& text);

nlohmann::json stringList(const QStringList& list);
nlohmann::json referenceDate(const QDateTime& date);

void writeOptional(nlohmann::json& object, const char* name, const std::optional<QString>& value);
void writeOptional(nlohmann::json& object, const char* name, const std::optional<std::int64_t>& value);
void writeOptional(nlohmann::json& object, const char* name, const std::optional<QDateTime>& value);

} // namespace MovieInfoJson
