#pragma once

struct sqlite3;

namespace platform::sql {

// Registers the Unicode case-insensitive collation (unicodeCaseInsensitiveCollation) on a connection:
// both texts are case-folded with ICU's full default folding and compared by code point, so "ÄRGER"
// equals "ärger" and "STRASSE" equals "straße". Malformed UTF-8 compares without failing.
struct UnicodeCollation {
    // Returns SQLite's result code.
    static int install(sqlite3* handle);
};

} // namespace platform::sql
