/*
 * Declares the adaptor for the org.mpris.MediaPlayer2 root interface. Every property returns a
 * constant except Identity and DesktopEntry, which return the strings given at construction.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace platform::nowplaying {

// org.mpris.MediaPlayer2: who the player is. It can neither be raised nor quit from outside and
// opens no address.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // MprisNowPlayingCenter passes itself as parent and its bus name suffix as desktopEntry.
    MprisRootAdaptor(QObject* parent, QString identity, QString desktopEntry);

    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return m_identity; }
    QString desktopEntry() const { return m_desktopEntry; }
    // Empty lists advertise that no URI scheme or media type can be opened.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    // Raise and Quit exist so calls succeed without effect, in line with CanRaise and CanQuit
    // being false.
    void Raise() {}
    void Quit() {}

private:
    QString m_identity;
    QString m_desktopEntry;
};

} // namespace platform::nowplaying
