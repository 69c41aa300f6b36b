/*
 * Decodes the primitive JSON forms and dates strictly. Each decoder checks the nlohmann value's
 * form first and throws DecodingError at the caller's path: typeMismatch when the form is wrong,
 * and dataCorrupted when the form is right but the content cannot be used. formName turns the
 * found form into the noun of a mismatch message, and wholeNumber admits reals written where an
 * integer is due.
 */
#include "backend/JsonCoding.hpp"

#include "backend/ISO8601DateCoding.hpp"

#include <cmath>
#include <limits>

namespace TVKAPI {

namespace {
// Covers every form the decoders meet; the library's binary and discarded kinds fall to the
// default.
const char* formName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a real number";
    default:
        return "another value";
    }
}
// An integer may be written as a real with a whole value ("170.0"); one with a fraction is no integer.
std::int64_t wholeNumber(double number, const CodingPath& path) {
    // Checked before the range, so 170.5 is a type mismatch while 1e300, whole but too large, is
    // reported as corrupted; NaN and infinities skip this test and fail the next one.
    if (std::isfinite(number) && std::trunc(number) != number) {
        throw DecodingError(DecodingError::Kind::typeMismatch, path,
                            "Expected an integer but found a number with a fraction instead.");
    }
    // 2^63 is exact as a double; every whole double below it and at or above -2^63 fits.
    constexpr double kLimit = 9223372036854775808.0;
    // The upper bound is exclusive because 2^63 is one past the largest int64, so
    // 9223372036854775808.0 fails while -9223372036854775808.0 passes.
    if (!std::isfinite(number) || number < -kLimit || number >= kLimit) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "The number does not fit a 64-bit integer.");
    }
    return static_cast<std::int64_t>(number);
}
} // namespace

void throwTypeMismatch(const char* expected, const nlohmann::json& found, const CodingPath& path) {
    throw DecodingError(DecodingError::Kind::typeMismatch, path,
                        std::string("Expected ") + expected + " but found " + formName(found) + " instead.");
}

nlohmann::json parseJson(std::string_view text) {
    // With exceptions off the parser returns a discarded value instead of throwing, so every parse
    // failure becomes the one error below, with an empty path.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        // The parser's own message quotes the text; it stays out of ours.
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON.");
    }
    return value;
}

std::string JsonCoding<std::string>::decode(const nlohmann::json& value, const CodingPath& path) {
    if (!value.is_string()) {
        throwTypeMismatch("a string", value, path);
    }
    return value.get<std::string>();
}

std::int64_t JsonCoding<std::int64_t>::decode(const nlohmann::json& value, const CodingPath& path) {
    // The library stores non-negative integers as unsigned, so this branch catches values above
    // the int64 maximum, such as 9223372036854775808, before they reach the signed cast.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                                "The number does not fit a 64-bit integer.");
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) {
        return wholeNumber(value.get<double>(), path);
    }
    if (!value.is_number_integer()) {
        throwTypeMismatch("an integer", value, path);
    }
    return value.get<std::int64_t>();
}

double JsonCoding<double>::decode(const nlohmann::json& value, const CodingPath& path) {
    // Integers are accepted here too and read as a double.
    if (!value.is_number()) {
        throwTypeMismatch("a number", value, path);
    }
    return value.get<double>();
}

bool JsonCoding<bool>::decode(const nlohmann::json& value, const CodingPath& path) {
    if (!value.is_boolean()) {
        throwTypeMismatch("a boolean", value, path);
    }
    return value.get<bool>();
}

Date JsonCoding<Date>::decode(const nlohmann::json& value, const CodingPath& path) {
    if (!value.is_string()) {
        throwTypeMismatch("a date string", value, path);
    }
    const auto date = ISO8601DateCoding::parse(value.get_ref<const std::string&>());
    // A text in the wrong format has the right form, so it is dataCorrupted rather than
    // typeMismatch.
    if (!date) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Expected date string to be ISO8601-formatted.");
    }
    return *date;
}

nlohmann::json JsonCoding<Date>::encode(Date value) {
    return ISO8601DateCoding::format(value);
}

} // namespace TVKAPI
