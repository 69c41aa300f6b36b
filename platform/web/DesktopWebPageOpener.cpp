/*
 * Hands the page to QDesktopServices and returns whether it opened.
 */
#include "platform/web/DesktopWebPageOpener.hpp"

#include <QDesktopServices>

namespace platform::web {

bool DesktopWebPageOpener::open(const QUrl& page) {
    return QDesktopServices::openUrl(page);
}

} // namespace platform::web
