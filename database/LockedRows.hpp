#pragma once

#include "platform/sql/Arguments.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Row.hpp"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace TVKDB {

// How the lock-aware listings of playlists, sections and channels read their rows: each row builds its
// record, then the computed column "IsLocked" sets the record's lock flag. A row that does not build
// fails the whole listing; no partial list is returned.
struct LockedRows {
    // No value when the row has no IsLocked column or it is NULL; else true for a non-zero integer.
    static std::optional<bool> isLocked(const platform::sql::Row& row) {
        return row.getOptional<bool>("IsLocked");
    }

    template <class T>
    static std::vector<T> fetchAll(platform::sql::Database& database, std::string_view sql,
                                   const platform::sql::Arguments& arguments = {}) {
        std::vector<T> records;
        database.forEachRow(sql, arguments, [&records](const platform::sql::Row& row) {
            T record = T::fromRow(row);
            record.isLocked.value = isLocked(row);
            records.push_back(std::move(record));
        });
        return records;
    }
};

} // namespace TVKDB
