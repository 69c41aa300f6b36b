/*
 * Gives the cancellation exception its fixed message.
 */
#include "platform/sql/ReadCancelled.hpp"

namespace platform::sql {

ReadCancelled::ReadCancelled()
    : std::runtime_error("the read was cancelled") {}

} // namespace platform::sql
