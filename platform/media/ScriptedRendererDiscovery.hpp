#pragma once

#include "platform/media/RendererDiscovery.hpp"

namespace platform::media {

// The test double of renderer discovery: offers the discoverer names a test gives, makes one when
// told it can, and announces the items a test scripts, on the calling (main) thread.
class ScriptedRendererDiscovery : public RendererDiscovery {
public:
    explicit ScriptedRendererDiscovery(QStringList names, bool canCreate = true)
        : m_names(std::move(names))
        , m_canCreate(canCreate) {}

    QStringList discovererNames() const override { return m_names; }
    bool create(const QString& name) override;
    void start(Callbacks callbacks) override;

    // The discoverer asked for; empty before create().
    const QString& createdName() const noexcept { return m_createdName; }
    bool isStarted() const noexcept { return m_started; }

    // Script: announcements, passed on only once started.
    void announce(const RendererItem& item) const;
    void withdraw(const RendererItem& item) const;

private:
    QStringList m_names;
    bool m_canCreate = true;
    QString m_createdName;
    bool m_started = false;
    Callbacks m_callbacks;
};

} // namespace platform::media
