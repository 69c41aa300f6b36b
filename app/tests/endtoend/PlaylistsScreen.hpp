#pragma once

#include "WindowDriver.hpp"

#include <QString>

namespace endtoend {

// The Playlists tab's list as a user works it: the three add forms filled in and sent, a row's
// status line, a row opened. Each add returns once the form has closed. Main thread only.
class PlaylistsScreen {
public:
    explicit PlaylistsScreen(WindowDriver& driver);

    bool addByAddress(const QString& name, const QString& address);
    bool addByShareCode(const QString& name, const QString& code, const QString& password);
    bool addByPanelLogin(const QString& name, const QString& panelAddress, const QString& username,
                         const QString& password);

    // The status line the playlist's row shows ("Downloading", "3 channels", "Error"...); empty
    // without such a row.
    QString statusLineOf(const QString& playlist) const;
    // Waits until the row shows this status line.
    bool waitForStatusLine(const QString& playlist, const QString& statusLine) const;
    // Clicks the row: its sections show in the next column.
    bool open(const QString& playlist);

private:
    bool fillAndSend(const QString& menuItem, const QList<QPair<QString, QString>>& fields);

    WindowDriver& m_driver;
};

} // namespace endtoend
