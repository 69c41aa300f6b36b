/*
 * Holds Value's out-of-line parts: the error thrown when an unsigned integer exceeds INT64_MAX,
 * and the readable description.
 */
#include "platform/sql/Value.hpp"

#include <stdexcept>

namespace platform::sql {

void Value::throwIntegerOverflow() {
    throw std::out_of_range("integer does not fit in a signed 64-bit database value");
}

std::string Value::description() const {
    switch (type()) {
    case Type::null:
        return "NULL";
    case Type::integer:
        return std::to_string(*integer());
    case Type::real:
        // std::to_string prints six decimals, so 2.5 reads "2.500000".
        return std::to_string(*real());
    case Type::text:
        return "'" + *text() + "'";
    case Type::blob:
        return "<blob " + std::to_string(blob()->size()) + " bytes>";
    }
    return {};
}

} // namespace platform::sql
