/*
 * Wraps one JSON object for key lookups, checking its form once at construction; find returns null
 * for a missing key.
 */
#include "backend/JsonObjectReader.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

// Keeps a reference, so `value` must outlive the reader.
JsonObjectReader::JsonObjectReader(const nlohmann::json& value, CodingPath path)
    : m_object(value)
    , m_path(std::move(path)) {
    if (!value.is_object()) {
        throwTypeMismatch("an object", value, m_path);
    }
}

const nlohmann::json* JsonObjectReader::find(const std::string& key) const {
    const auto member = m_object.find(key);
    return member == m_object.end() ? nullptr : &*member;
}

CodingPath JsonObjectReader::pathTo(const std::string& key) const {
    CodingPath path = m_path;
    path.push_back(key);
    return path;
}

} // namespace TVKAPI
