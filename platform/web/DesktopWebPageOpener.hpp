#pragma once

#include "platform/web/WebPageOpener.hpp"

namespace platform::web {

// The desktop's browser through QDesktopServices.
class DesktopWebPageOpener final : public WebPageOpener {
public:
    bool open(const QUrl& page) override;
};

} // namespace platform::web
