#pragma once

#include "platform/web/WebPageOpener.hpp"

#include <QList>

namespace platform::web {

// Keeps every page it is asked to open, for tests and headless runs.
class RecordingWebPageOpener final : public WebPageOpener {
public:
    bool open(const QUrl& page) override {
        m_opened.append(page);
        return true;
    }

    const QList<QUrl>& opened() const noexcept { return m_opened; }

private:
    QList<QUrl> m_opened;
};

} // namespace platform::web
