#pragma once

#include "platform/sql/Arguments.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Row.hpp"

#include <cstddef>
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
    static T decode(const platform::sql::Row& row) {
        T record = T::fromRow(row);
        record.isLocked.value = isLocked(row);
        return record;
    }

    template <class T>
    static std::vector<T> fetchAll(platform::sql::Database& database, std::string_view sql,
                                   const platform::sql::Arguments& arguments = {}) {
        std::vector<T> records;
        database.forEachRow(sql, arguments,
                            [&records](const platform::sql::Row& row) { records.push_back(decode<T>(row)); });
        return records;
    }

    // The same records handed on in order, `chunkSize` at a time (the last chunk may be shorter; no
    // chunk is empty), while the query still runs: a long answer never lies whole in memory here.
    template <class T, class Chunk>
    static void forEachChunk(platform::sql::Database& database, std::string_view sql,
                             const platform::sql::Arguments& arguments, std::size_t chunkSize,
                             Chunk&& chunk) {
        std::vector<T> records;
        records.reserve(chunkSize);
        database.forEachRow(sql, arguments, [&](const platform::sql::Row& row) {
            records.push_back(decode<T>(row));
            if (records.size() == chunkSize) {
                chunk(std::exchange(records, {}));
                records.reserve(chunkSize);
            }
        });
        if (!records.empty())
            chunk(std::move(records));
    }
};

} // namespace TVKDB
