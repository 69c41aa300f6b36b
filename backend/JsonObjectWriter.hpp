#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace TVKAPI {

template <class T>
struct JsonCoding;

// Writes the members of one JSON object; an absent optional is left out, never written as null.
class JsonObjectWriter {
public:
    template <class T>
    void set(const std::string& key, const T& value) {
        m_object[key] = JsonCoding<T>::encode(value);
    }

    template <class T>
    void setIfPresent(const std::string& key, const std::optional<T>& value) {
        if (value) {
            set(key, *value);
        }
    }

    nlohmann::json take() { return std::move(m_object); }

private:
    nlohmann::json m_object = nlohmann::json::object();
};

} // namespace TVKAPI
