#pragma once

#include "database/BatchInsertError.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/Statement.hpp"

#include <exception>
#include <string_view>
#include <vector>

namespace TVKDB {

// The batch-insert pattern of sections, channels and programmes, on the caller's write connection:
// 1. the INSERT OR IGNORE statement is prepared once (cached on the connection); a failure throws at once;
// 2. an empty list runs nothing;
// 3. each record's values are bound by bindRow(statement, record) and the statement runs; a row that
//    breaks a uniqueness or NOT NULL rule is skipped by SQLite itself; any other error of the row
//    (a broken foreign key, a date out of range) is collected and the loop goes on, unless it ended the
//    caller's transaction (disk full, I/O error): SQLite has then undone the rows before it, and the
//    error is thrown at once so that no later row is stored outside the transaction;
// 4. collected errors are thrown together as BatchInsertError::failed. Rows inserted stay unless the
//    caller's write rolls back.
// bindRow should use Statement::bind(...) (values in the statement's column order).
template <class Records, class BindRow>
void insertBatch(platform::sql::Database& database, std::string_view sql, const Records& records,
                 BindRow&& bindRow) {
    platform::sql::Statement& statement = database.cachedStatement(sql);
    std::vector<BatchInsertError::RowError> errors;
    const bool inTransaction = database.isInsideTransaction();
    std::size_t index = 0;
    for (const auto& record : records) {
        try {
            bindRow(statement, record);
            statement.execute();
        } catch (const std::exception& error) {
            if (inTransaction && !database.isInsideTransaction())
                throw;
            errors.push_back({index, std::current_exception(), error.what()});
        }
        ++index;
    }
    if (!errors.empty())
        throw BatchInsertError::failed(std::move(errors));
}

} // namespace TVKDB
