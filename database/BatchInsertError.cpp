/*
 * Builds the batch-insert error, whose what() counts the failed rows and quotes the first row's
 * index and message.
 */
#include "database/BatchInsertError.hpp"

namespace TVKDB {

namespace {

std::string describe(const std::vector<BatchInsertError::RowError>& errors) {
    std::string text = "batch insert failed for " + std::to_string(errors.size()) + " row(s)";
    // An empty list gives only the count, "batch insert failed for 0 row(s)".
    if (!errors.empty())
        text += "; first, row " + std::to_string(errors.front().row) + ": " + errors.front().message;
    return text;
}

} // namespace

BatchInsertError::BatchInsertError(std::vector<RowError> errors)
    : std::runtime_error(describe(errors))
    , m_errors(std::move(errors)) {}

BatchInsertError BatchInsertError::failed(std::vector<RowError> errors) {
    return BatchInsertError(std::move(errors));
}

} // namespace TVKDB
