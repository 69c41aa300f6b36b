#pragma once

#include "platform/sql/Value.hpp"

#include <optional>
#include <string>
#include <vector>

namespace TVKDB {

// A list of strings kept in one column as the UTF-8 JSON array, stored as a BLOB (NULL when absent).
// Reading accepts BLOB or TEXT; content that is not a JSON array of strings reads as an absent list.
struct BlobStringArray {
    std::optional<std::vector<std::string>> values;

    platform::sql::Value databaseValue() const;
    static std::optional<BlobStringArray> fromDatabaseValue(const platform::sql::Value& value);

    friend bool operator==(const BlobStringArray&, const BlobStringArray&) = default;
};

} // namespace TVKDB
