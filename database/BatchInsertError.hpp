#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace TVKDB {

// The one error of the batch inserts: the errors of the failed rows, in row order.
class BatchInsertError : public std::runtime_error {
public:
    struct RowError {
        std::size_t row;          // index of the record in the inserted list
        std::exception_ptr error; // the row's own error (a platform::sql::DatabaseError, usually)
        std::string message;      // its what()
    };

    static BatchInsertError failed(std::vector<RowError> errors);

    const std::vector<RowError>& errors() const noexcept { return m_errors; }

private:
    explicit BatchInsertError(std::vector<RowError> errors);

    std::vector<RowError> m_errors;
};

} // namespace TVKDB
