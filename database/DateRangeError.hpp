#pragma once

#include <stdexcept>

namespace TVKDB {

// A date whose tick count does not fit in a signed 64-bit integer.
class DateRangeError : public std::range_error {
public:
    using std::range_error::range_error;
};

} // namespace TVKDB
