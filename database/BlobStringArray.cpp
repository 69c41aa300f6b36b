/*
 * Converts a string list to and from one column value: writing serializes it with nlohmann::json
 * into BLOB bytes, and reading parses BLOB or TEXT content back into strings.
 */
#include "database/BlobStringArray.hpp"

#include <nlohmann/json.hpp>

namespace TVKDB {

platform::sql::Value BlobStringArray::databaseValue() const {
    if (!values)
        return platform::sql::Value();
    std::string json = nlohmann::json(*values).dump();
    return platform::sql::Value(platform::sql::Blob(json.begin(), json.end()));
}

std::optional<BlobStringArray> BlobStringArray::fromDatabaseValue(const platform::sql::Value& value) {
    std::string_view content;
    // A NULL value reads as an absent list, while any other kind of value, neither BLOB nor TEXT,
    // gives nullopt.
    if (auto blob = value.blob())
        content = std::string_view(reinterpret_cast<const char*>(blob->data()), blob->size());
    else if (auto text = value.text())
        content = *text;
    else if (value.isNull())
        return BlobStringArray{};
    else
        return std::nullopt;

    // Passing false makes parse return a discarded value instead of throwing, so malformed content
    // reads as an absent list.
    auto json = nlohmann::json::parse(content, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return BlobStringArray{};
    std::vector<std::string> strings;
    strings.reserve(json.size());
    for (const auto& element : json) {
        // One non-string element discards the whole list: ["a",1] reads as absent.
        if (!element.is_string())
            return BlobStringArray{};
        strings.push_back(element.get<std::string>());
    }
    return BlobStringArray{std::move(strings)};
}

} // namespace TVKDB
