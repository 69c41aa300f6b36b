/*
 * Holds the player's identity and desktop entry given by its owner, which is its Qt parent.
 */
#include "platform/nowplaying/MprisRootAdaptor.hpp"

namespace platform::nowplaying {

MprisRootAdaptor::MprisRootAdaptor(QObject* parent, QString identity, QString desktopEntry)
    : QDBusAbstractAdaptor(parent)
    , m_identity(std::move(identity))
    , m_desktopEntry(std::move(desktopEntry)) {}

} // namespace platform::nowplaying
