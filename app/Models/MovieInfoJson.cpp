/*
 * Implements the checked readers and writers shared by the film and series JSON models. Each
 * reader looks the member up, treating missing and null alike, then checks its JSON type and
 * throws DecodingError naming the member and the expected kind; optional readers return absent
 * where required ones fail. Writers mirror them: writeOptional leaves a member out when absent,
 * UUIDs go out as upper-case text, and dates go out as seconds from 2001.
 */
#include "app/Models/MovieInfoJson.hpp"

#include <cmath>
#include <limits>

namespace MovieInfoJson {

namespace {

using nlohmann::json;

// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr std::int64_t referenceDateMSecs = 978307200000LL;
// Far beyond any broadcast date, and small enough that milliseconds stay exact in a double.
constexpr double referenceDateLimitSeconds = 1e12;

// Every presence and type failure goes through here, giving one message form: the member name,
// then the kind that was expected.
[[noreturn]] void fail(const char* name, const char* expected) {
    throw DecodingError(std::string("member \"") + name + "\": expected " + expected);
}

// The member's value, or nullptr when it is missing or null.
const json* member(const json& object, const char* name) {
    const auto found = object.find(name);
    // Null counts as missing, which is what lets optional readers accept null and required readers
    // reject it.
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

const json& requiredMember(const json& object, const char* name, const char* expected) {
    const json* value = member(object, name);
    if (!value) {
        fail(name, expected);
    }
    return *value;
}

QString stringOf(const json& value, const char* name) {
    if (!value.is_string()) {
        fail(name, "a text");
    }
    return QString::fromStdString(value.get_ref<const std::string&>());
}

std::int64_t integerOf(const json& value, const char* name) {
    // is_number_integer is also true for unsigned values, so the unsigned case is tested first; a
    // parsed value above the int64 maximum, such as 2^63, fails here instead of turning negative
    // in the cast.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            fail(name, "a 64-bit integer");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    // A floating-point value fails here even when whole, such as 90.0.
    if (!value.is_number_integer()) {
        fail(name, "an integer");
    }
    return value.get<std::int64_t>();
}

double doubleOf(const json& value, const char* name) {
    // Integers pass too and are converted to double.
    if (!value.is_number()) {
        fail(name, "a number");
    }
    return value.get<double>();
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

// Checked once per model so that the member lookups that follow run on an object; the message
// names the model, since no member is involved yet.
const json& object(const json& value, const char* model) {
    if (!value.is_object()) {
        throw DecodingError(std::string(model) + ": expected an object");
    }
    return value;
}

QUuid readUuid(const json& object, const char* name) {
    const json& value = requiredMember(object, name, "a UUID text");
    if (!value.is_string()) {
        fail(name, "a UUID text");
    }
    const auto uuid = parseUuid(value.get_ref<const std::string&>());
    if (!uuid) {
        fail(name, "a UUID text");
    }
    return *uuid;
}

QString readString(const json& object, const char* name) {
    return stringOf(requiredMember(object, name, "a text"), name);
}

std::optional<QString> readOptionalString(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value) {
        return std::nullopt;
    }
    return stringOf(*value, name);
}

std::int64_t readInteger(const json& object, const char* name) {
    return integerOf(requiredMember(object, name, "an integer"), name);
}

std::optional<std::int64_t> readOptionalInteger(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value) {
        return std::nullopt;
    }
    return integerOf(*value, name);
}

double readDouble(const json& object, const char* name) {
    return doubleOf(requiredMember(object, name, "a number"), name);
}

QStringList readStringList(const json& object, const char* name) {
    const json& array = readArray(object, name);
    QStringList list;
    list.reserve(static_cast<qsizetype>(array.size()));
    for (const json& element : array) {
        if (!element.is_string()) {
            fail(name, "an array of texts");
        }
        list.append(QString::fromStdString(element.get_ref<const std::string&>()));
    }
    return list;
}

std::optional<QDateTime> readOptionalReferenceDate(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value) {
        return std::nullopt;
    }
    const double seconds = doubleOf(*value, name);
    // The limit keeps seconds * 1000 in the range where a double holds whole milliseconds exactly
    // and llround cannot overflow; NaN and infinities fail.
    if (!std::isfinite(seconds) || std::fabs(seconds) > referenceDateLimitSeconds) {
        fail(name, "a date in seconds since 2001");
    }
    // For 1.5 seconds this gives 1500 + 978307200000 = 978307201500 ms since 1970.
    const auto msecs = static_cast<std::int64_t>(std::llround(seconds * 1000.0)) + referenceDateMSecs;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

const json& readArray(const json& object, const char* name) {
    const json& value = requiredMember(object, name, "an array");
    if (!value.is_array()) {
        fail(name, "an array");
    }
    return value;
}

std::string uuidText(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::optional<QUuid> parseUuid(const std::string& text) {
    // Checking the shape by hand rejects braces, spaces and the other forms that QUuid::fromString
    // would otherwise accept.
    if (text.size() != 36) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !isHexDigit(text[i])) {
            return std::nullopt;
        }
    }
    const QUuid uuid = QUuid::fromString(QLatin1String(text.data(), static_cast<qsizetype>(text.size())));
    if (uuid.isNull() && text != "00000000-0000-0000-0000-000000000000") {
        return std::nullopt;
    }
    return uuid;
}

nlohmann::json stringList(const QStringList& list) {
    json array = json::array();
    for (const QString& text : list) {
        array.push_back(text.toStdString());
    }
    return array;
}

nlohmann::json referenceDate(const QDateTime& date) {
    const std::int64_t msecs = date.toMSecsSinceEpoch() - referenceDateMSecs;
    // Whole seconds go out as a JSON integer and others as a fraction: 3000 ms after the reference
    // gives 3, and 1500 ms gives 1.5.
    if (msecs % 1000 == 0) {
        return msecs / 1000;
    }
    return static_cast<double>(msecs) / 1000.0;
}

void writeOptional(json& object, const char* name, const std::optional<QString>& value) {
    // An absent value leaves no key at all rather than a null; the readers treat both the same.
    if (value) {
        object[name] = value->toStdString();
    }
}

void writeOptional(json& object, const char* name, const std::optional<std::int64_t>& value) {
    if (value) {
        object[name] = *value;
    }
}

void writeOptional(json& object, const char* name, const std::optional<QDateTime>& value) {
    if (value) {
        object[name] = referenceDate(*value);
    }
}

} // namespace MovieInfoJson
