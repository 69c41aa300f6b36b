/*
 * Drives the Playlists tab through a WindowDriver. Each of the three add methods names a menu
 * entry and the form fields to fill. fillAndSend then opens the add menu, picks that entry, types
 * each field in the order given, presses formDone and waits for the form's first field to vanish.
 * Rows are found by the object name playlistRow_ followed by the playlist's name, and both
 * statusLineOf and open rely on that.
 */
#include "PlaylistsScreen.hpp"

#include <QQuickItem>

namespace endtoend {

PlaylistsScreen::PlaylistsScreen(WindowDriver& driver)
    : m_driver(driver) {}

bool PlaylistsScreen::addByAddress(const QString& name, const QString& address) {
    return fillAndSend(QStringLiteral("addViaURL"),
                       {{QStringLiteral("nameField"), name}, {QStringLiteral("urlField"), address}});
}

bool PlaylistsScreen::addByShareCode(const QString& name, const QString& code, const QString& password) {
    return fillAndSend(QStringLiteral("addFromCode"), {{QStringLiteral("nameField"), name},
                                                       {QStringLiteral("codeField"), code},
                                                       {QStringLiteral("passwordField"), password}});
}

bool PlaylistsScreen::addByPanelLogin(const QString& name, const QString& panelAddress,
                                      const QString& username, const QString& password) {
    return fillAndSend(QStringLiteral("addViaXtreamCodes"), {{QStringLiteral("nameField"), name},
                                                             {QStringLiteral("baseURLField"), panelAddress},
                                                             {QStringLiteral("usernameField"), username},
                                                             {QStringLiteral("passwordField"), password}});
}

bool PlaylistsScreen::fillAndSend(const QString& menuItem, const QList<QPair<QString, QString>>& fields) {
    // Each step returns false at its first failure and leaves the form as it is; the caller learns
    // only that the add did not complete.
    if (!m_driver.click(QStringLiteral("addPlaylistMenuButton")) || !m_driver.click(menuItem)) {
        return false;
    }
    for (const auto& [field, text] : fields) {
        // WindowDriver::type selects all before typing, so any text already in a field is
        // replaced, not appended to.
        if (!m_driver.type(field, text)) {
            return false;
        }
    }
    // The first pair of the list (nameField for all three callers) stands for the whole form: once
    // it is gone, the form has closed. Callers must pass at least one field.
    return m_driver.click(QStringLiteral("formDone")) && m_driver.waitForGone(fields.constFirst().first);
}

QString PlaylistsScreen::statusLineOf(const QString& playlist) const {
    auto* row = m_driver.find(QStringLiteral("playlistRow_") + playlist);
    auto* line = row ? WindowDriver::findIn(row, QStringLiteral("playlistStatusLine")) : nullptr;
    // Gives an empty string both when the row is missing and when it has no status line, so a wait
    // for a non-empty text keeps polling until the row appears.
    return line ? line->property("text").toString() : QString();
}

bool PlaylistsScreen::waitForStatusLine(const QString& playlist, const QString& statusLine) const {
    // Compares the exact text, so "1 channel" does not match "1 channels".
    return WindowDriver::waitUntil([&] { return statusLineOf(playlist) == statusLine; });
}

bool PlaylistsScreen::open(const QString& playlist) {
    // Returns whether the click was sent; it does not wait for the sections column to show.
    return m_driver.click(QStringLiteral("playlistRow_") + playlist);
}

} // namespace endtoend
