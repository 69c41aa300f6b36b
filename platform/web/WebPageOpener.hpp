#pragma once

#include <QUrl>

namespace platform::web {

// Opens a web page outside the app, in the desktop's browser. Main thread only.
class WebPageOpener {
public:
    virtual ~WebPageOpener() = default;
    // False when no browser took the page.
    virtual bool open(const QUrl& page) = 0;
};

} // namespace platform::web
