#pragma once

#include <optional>

namespace TVKDB {

// A field that is never written to the table and never read from a plain row: the lock flag of
// playlists, sections and channels, which the listing queries compute into a column "IsLocked".
template <class T>
struct NotCoded {
    std::optional<T> value;

    friend bool operator==(const NotCoded&, const NotCoded&) = default;
};

} // namespace TVKDB
