#pragma once

#include "backend/Date.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace TVKAPI {

// How one type reads from and writes to a JSON value, strictly: a value of another JSON form fails
// (a number with a fraction where an integer is due included); nothing is converted. An integer is
// any number with a whole value that fits 64 bits, "170.0" as well as "170".
// Records provide `static R decode(const JsonObjectReader&)` and `void encode(JsonObjectWriter&) const`;
// enumerations with text values specialise this template beside their declaration.
template <class T>
struct JsonCoding {
    static T decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(const T& value);
};

template <>
struct JsonCoding<std::string> {
    static std::string decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(const std::string& value) { return value; }
};

template <>
struct JsonCoding<std::int64_t> {
    static std::int64_t decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(std::int64_t value) { return value; }
};

template <>
struct JsonCoding<double> {
    static double decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(double value) { return value; }
};

template <>
struct JsonCoding<bool> {
    static bool decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(bool value) { return value; }
};

// Dates travel as ISO 8601 text in UTC with whole seconds.
template <>
struct JsonCoding<Date> {
    static Date decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(Date value);
};

template <class E>
struct JsonCoding<std::vector<E>> {
    static std::vector<E> decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(const std::vector<E>& values) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : values) {
            array.push_back(JsonCoding<E>::encode(element));
        }
        return array;
    }
};

// The failure for a value of the wrong JSON form.
[[noreturn]] void throwTypeMismatch(const char* expected, const nlohmann::json& found,
                                    const CodingPath& path);

// Parses JSON text; text that is not JSON fails with DecodingError(dataCorrupted).
nlohmann::json parseJson(std::string_view text);

// Reads a whole JSON document as a T (a record, or a list of records).
template <class T>
T decodeJson(std::string_view text) {
    return JsonCoding<T>::decode(parseJson(text), {});
}

// Never fails: a byte that is not UTF-8 in a text (a playlist's channel name) is written as U+FFFD.
template <class T>
std::string encodeJson(const T& value) {
    return JsonCoding<T>::encode(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace TVKAPI

#include "backend/JsonObjectReader.hpp"
#include "backend/JsonObjectWriter.hpp"

namespace TVKAPI {

template <class T>
T JsonCoding<T>::decode(const nlohmann::json& value, const CodingPath& path) {
    return T::decode(JsonObjectReader(value, path));
}

template <class T>
nlohmann::json JsonCoding<T>::encode(const T& value) {
    JsonObjectWriter writer;
    value.encode(writer);
    return writer.take();
}

template <class E>
std::vector<E> JsonCoding<std::vector<E>>::decode(const nlohmann::json& value, const CodingPath& path) {
    if (!value.is_array()) {
        throwTypeMismatch("an array", value, path);
    }
    std::vector<E> elements;
    elements.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        CodingPath elementPath = path;
        elementPath.push_back("[" + std::to_string(i) + "]");
        elements.push_back(JsonCoding<E>::decode(value[i], elementPath));
    }
    return elements;
}

} // namespace TVKAPI
