/*
 * Builds each store error's message from its kind alone and tells the three clash kinds apart from
 * the rest. The message is fixed per kind, so two errors of one kind read alike, compare equal and
 * hash alike.
 */
#include "app/Stores/PlaylistStoreError.hpp"

namespace {

const char* describe(PlaylistStoreError::Kind kind) {
    switch (kind) {
    case PlaylistStoreError::Kind::invalidURL:
        return "PlaylistStoreError.invalidURL";
    case PlaylistStoreError::Kind::unsupportedFormat:
        return "PlaylistStoreError.unsupportedFormat";
    case PlaylistStoreError::Kind::notFound:
        return "PlaylistStoreError.notFound";
    case PlaylistStoreError::Kind::duplicateName:
        return "PlaylistStoreError.duplicateName: another playlist has this name";
    case PlaylistStoreError::Kind::duplicateTicketId:
        return "PlaylistStoreError.duplicateTicketId: another playlist has this share code";
    case PlaylistStoreError::Kind::duplicateAddress:
        return "PlaylistStoreError.duplicateAddress: another playlist has this address";
    }
    // Reached only for a value outside the named kinds, such as an integer cast to Kind. The
    // switch has no default, so each named kind needs its own case above.
    return "PlaylistStoreError";
}

} // namespace

PlaylistStoreError::PlaylistStoreError(Kind kind)
    : std::runtime_error(describe(kind))
    , m_kind(kind) {}

// True for duplicateName, duplicateTicketId and duplicateAddress only; invalidURL,
// unsupportedFormat and notFound answer false.
bool PlaylistStoreError::isDuplicate() const noexcept {
    return m_kind == Kind::duplicateName || m_kind == Kind::duplicateTicketId ||
           m_kind == Kind::duplicateAddress;
}
