/*
 * Registers a case-insensitive text collation with SQLite. When both texts are pure ASCII, they
 * are compared byte by byte after lowering A to Z. Any other pair is case-folded through one ICU
 * case map and the folded UTF-8 bytes are compared, which gives code point order. The case map is
 * opened by install and handed to SQLite as the collation's context. It is closed by destroy when
 * SQLite drops the collation, or by install itself when registration fails.
 */
#include "platform/sql/UnicodeCollation.hpp"

#include "platform/sql/Database.hpp"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

namespace platform::sql {

namespace {

bool isAscii(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        // Any byte from 0x80 up belongs to a multi-byte UTF-8 sequence, so one such byte sends the
        // pair to the folding path.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Default folding changes only A to Z among ASCII characters, so this orders ASCII pairs as the
// folded path would. Example: "abc" against "ABD" gives -1 at c<d, and "ab" against "abc" ties on
// the shared prefix, so the shorter text sorts first.
int compareAscii(const char* a, int aLength, const char* b, int bLength) {
    int common = std::min(aLength, bLength);
    for (int i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(asciiLower(a[i]));
        auto y = static_cast<unsigned char>(asciiLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

std::string fold(UCaseMap* map, const char* text, int length) {
    // Starts with some headroom, since folding can lengthen text ("ß" folds to "ss"). If the
    // result still does not fit, ICU reports the size it needs and the second call folds into
    // exactly that.
    std::string folded(static_cast<std::size_t>(length) + 16, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t size =
        ucasemap_utf8FoldCase(map, folded.data(), static_cast<int32_t>(folded.size()), text, length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        folded.assign(static_cast<std::size_t>(size), '\0');
        status = U_ZERO_ERROR;
        size = ucasemap_utf8FoldCase(map, folded.data(), size, text, length, &status);
    }
    // On any other failure the unfolded bytes are compared instead, so a comparison never raises
    // an error.
    if (U_FAILURE(status))
        return std::string(text, static_cast<std::size_t>(length));
    folded.resize(static_cast<std::size_t>(size));
    return folded;
}

int compare(void* context, int aLength, const void* aData, int bLength, const void* bData) {
    auto a = static_cast<const char*>(aData);
    auto b = static_cast<const char*>(bData);
    if (isAscii(a, aLength) && isAscii(b, bLength))
        return compareAscii(a, aLength, b, bLength);
    auto map = static_cast<UCaseMap*>(context);
    std::string x = fold(map, a, aLength);
    std::string y = fold(map, b, bLength);
    int result = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
    if (result != 0)
        return result < 0 ? -1 : 1;
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

void destroy(void* context) {
    ucasemap_close(static_cast<UCaseMap*>(context));
}

} // namespace

int UnicodeCollation::install(sqlite3* handle) {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return SQLITE_ERROR;
    std::string name(unicodeCaseInsensitiveCollation);
    int result = sqlite3_create_collation_v2(handle, name.c_str(), SQLITE_UTF8, map, &compare, &destroy);
    // SQLite does not call destroy when the registration fails.
    if (result != SQLITE_OK)
        ucasemap_close(map);
    return result;
}

} // namespace platform::sql
