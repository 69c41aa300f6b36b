/*
 * Opens a page through QDesktopServices and returns whether the desktop accepted the URL.
 */
#include "app/Views/Channels/Details/DesktopPageOpener.hpp"

#include <QDesktopServices>

bool DesktopPageOpener::open(const QUrl& page) const {
    return QDesktopServices::openUrl(page);
}
