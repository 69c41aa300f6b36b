#pragma once

#include "app/Views/Channels/Details/PageOpener.hpp"

// Hands the page to the desktop's preferred browser.
class DesktopPageOpener final : public PageOpener {
public:
    bool open(const QUrl& page) const override;
};
