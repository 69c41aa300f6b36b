#pragma once

#include <QUrl>

// Opens a web page outside the app, in the desktop's browser.
class PageOpener {
public:
    virtual ~PageOpener() = default;
    // False when the desktop could not open it.
    virtual bool open(const QUrl& page) const = 0;
};
