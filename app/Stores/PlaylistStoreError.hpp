#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>

// Failures of the playlist store's own making. No case carries a value: an address or a name
// never reaches a log line through them.
class PlaylistStoreError : public std::runtime_error {
public:
    enum class Kind {
        // The playlist's address is absent or does not parse.
        invalidURL,
        // No parser recognises the downloaded file.
        unsupportedFormat,
        // The playlist's record is gone when processing starts.
        notFound,
        // Another stored playlist already has this name, share code or address.
        duplicateName,
        duplicateTicketId,
        duplicateAddress,
    };

    static PlaylistStoreError invalidURL() { return PlaylistStoreError(Kind::invalidURL); }
    static PlaylistStoreError unsupportedFormat() { return PlaylistStoreError(Kind::unsupportedFormat); }
    static PlaylistStoreError notFound() { return PlaylistStoreError(Kind::notFound); }
    static PlaylistStoreError duplicateName() { return PlaylistStoreError(Kind::duplicateName); }
    static PlaylistStoreError duplicateTicketId() { return PlaylistStoreError(Kind::duplicateTicketId); }
    static PlaylistStoreError duplicateAddress() { return PlaylistStoreError(Kind::duplicateAddress); }

    explicit PlaylistStoreError(Kind kind);

    Kind kind() const noexcept { return m_kind; }
    bool isDuplicate() const noexcept;

    friend bool operator==(const PlaylistStoreError& left, const PlaylistStoreError& right) noexcept {
        return left.m_kind == right.m_kind;
    }

private:
    Kind m_kind;
};

template <>
struct std::hash<PlaylistStoreError> {
    std::size_t operator()(const PlaylistStoreError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.kind()));
    }
};
