#pragma once

#include <stdexcept>

namespace platform::sql {

// A read stopped because its caller cancelled it (Cancellation): no failure of the database, and the
// connection it ran on is ready for the next read.
class ReadCancelled : public std::runtime_error {
public:
    ReadCancelled();
};

} // namespace platform::sql
