#pragma once

#include "platform/sql/Arguments.hpp"

#include <string>
#include <string_view>

namespace platform::sql {

// Small helpers for SQL text that the layer builds itself.
struct SqlText {
    // "name" with inner quotes doubled: table and column names are always quoted.
    static std::string quoteIdentifier(std::string_view name);

    // Replaces each ":name" placeholder of a list argument by ":name__0,:name__1,..." (nothing for an
    // empty list) outside string literals, quoted names and comments, and gives arguments where each
    // element is a named value. Texts without list arguments come back unchanged.
    struct Expanded {
        std::string sql;
        Arguments arguments;
    };
    static Expanded expandLists(std::string_view sql, const Arguments& arguments);
};

} // namespace platform::sql
