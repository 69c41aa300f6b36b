#pragma once

#include "app/Views/Channels/Details/PageOpener.hpp"

#include <QUrl>
#include <vector>

namespace testsupport {

// Remembers every page it was asked to open instead of starting a browser.
class RecordingPageOpener final : public PageOpener {
public:
    bool open(const QUrl& page) const override {
        m_opened.push_back(page);
        return true;
    }
    const std::vector<QUrl>& opened() const { return m_opened; }

private:
    mutable std::vector<QUrl> m_opened;
};

} // namespace testsupport
