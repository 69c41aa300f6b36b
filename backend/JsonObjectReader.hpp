#pragma once

#include "backend/DecodingError.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace TVKAPI {

template <class T>
struct JsonCoding;

// Reads the members of one JSON object by key, exact in case. A required member must be present and
// not null; an optional one that is missing or null is absent; keys nobody asks for are ignored.
class JsonObjectReader {
public:
    // Fails with DecodingError(typeMismatch) unless `value` is an object.
    JsonObjectReader(const nlohmann::json& value, CodingPath path);

    template <class T>
    T required(const std::string& key) const {
        const nlohmann::json* member = find(key);
        if (member == nullptr) {
            throw DecodingError(DecodingError::Kind::keyNotFound, m_path,
                                "No value associated with key \"" + key + "\".");
        }
        if (member->is_null()) {
            throw DecodingError(DecodingError::Kind::valueNotFound, pathTo(key),
                                "Expected a value but found null.");
        }
        return JsonCoding<T>::decode(*member, pathTo(key));
    }

    template <class T>
    std::optional<T> optional(const std::string& key) const {
        const nlohmann::json* member = find(key);
        if (member == nullptr || member->is_null()) {
            return std::nullopt;
        }
        return JsonCoding<T>::decode(*member, pathTo(key));
    }

    const nlohmann::json& object() const noexcept { return m_object; }
    const CodingPath& codingPath() const noexcept { return m_path; }

private:
    const nlohmann::json* find(const std::string& key) const;
    CodingPath pathTo(const std::string& key) const;

    const nlohmann::json& m_object;
    CodingPath m_path;
};

} // namespace TVKAPI
