#include "app/RendererDiscoverer.hpp"

#include "platform/folders/AppFolders.hpp"
#include "platform/media/VlcInstance.hpp"
#include "platform/media/VlcRendererDiscovery.hpp"
#include "platform/settings/Configuration.hpp"

#include <QDir>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <algorithm>

Q_LOGGING_CATEGORY(rendererLog, "taloven.renderers", QtDebugMsg)

using platform::media::RendererItem;

QString RendererDiscoverer::defaultDiscovererName() {
    return QStringLiteral("avahi_renderer");
}

QString RendererDiscoverer::configuredDiscovererName() {
    const platform::settings::Configuration configuration(
        QProcessEnvironment::systemEnvironment(),
        QDir(platform::folders::AppFolders::standard().config).filePath(QStringLiteral("taloven.conf")));
    const auto value = configuration.value(discovererSetting);
    return value ? QString::fromStdString(*value) : defaultDiscovererName();
}

RendererDiscoverer::RendererDiscoverer(QObject* parent)
    : QObject(parent) {}

RendererDiscoverer::~RendererDiscoverer() = default;

void RendererDiscoverer::componentComplete() {
    if (m_started)
        return;
    try {
        start(std::make_unique<platform::media::VlcRendererDiscovery>(platform::media::VlcInstance::shared()),
              configuredDiscovererName());
    } catch (const std::exception&) {
        // No libVLC: the player itself cannot play either; nothing to discover.
        m_started = true;
        qCCritical(rendererLog).noquote() << "cannot instantiate render discoverer";
    }
}

void RendererDiscoverer::start(std::unique_ptr<platform::media::RendererDiscovery> discovery,
                               const QString& discovererName) {
    if (m_started)
        return;
    m_started = true;
    if (!discovery->discovererNames().contains(discovererName)) {
        qCCritical(rendererLog).noquote() << "cannot find discoverer for " + discovererName;
        return;
    }
    if (!discovery->create(discovererName)) {
        qCCritical(rendererLog).noquote() << "cannot instantiate render discoverer";
        return;
    }
    m_rendererDiscoverer = std::move(discovery);
    emit rendererDiscovererChanged();
    m_rendererDiscoverer->start({[this](const RendererItem& item) { rendererDiscovererItemAdded(item); },
                                 [this](const RendererItem& item) {
                                     rendererDiscovererItemDeleted(item);
                                 }});
}

void RendererDiscoverer::rendererDiscovererItemAdded(const RendererItem& item) {
    qCDebug(rendererLog).noquote() << "rendererDiscovererItemAdded: " + item.name();
    if (item.flags() & RendererItem::canRenderAudio)
        qCDebug(rendererLog).noquote() << "rendererDiscovererItemAdded " + item.name() + " can render audio";
    if (item.flags() & RendererItem::canRenderVideo)
        qCDebug(rendererLog).noquote() << "rendererDiscovererItemAdded " + item.name() + " can render video";
    if (std::find(m_rendererItems.begin(), m_rendererItems.end(), item) != m_rendererItems.end())
        return;
    m_rendererItems.push_back(item);
    emit rendererItemsChanged();
}

void RendererDiscoverer::rendererDiscovererItemDeleted(const RendererItem& item) {
    qCDebug(rendererLog).noquote() << "rendererDiscovererItemDeleted: " + item.name();
    // The casting state stays, also when the current renderer goes.
    if (std::erase(m_rendererItems, item) > 0)
        emit rendererItemsChanged();
}

void RendererDiscoverer::cast(const QString& rendererName, platform::media::StreamPlayerProxy* proxy) {
    if (m_currentRenderer && m_currentRenderer->name() == rendererName) {
        qCWarning(rendererLog).noquote() << "already casting to " + rendererName + " - skipping";
        return;
    }
    const auto found = std::find_if(m_rendererItems.begin(), m_rendererItems.end(),
                                    [&](const RendererItem& item) { return item.name() == rendererName; });
    if (found == m_rendererItems.end()) {
        qCCritical(rendererLog).noquote() << "cannot cast: renderer " + rendererName + " not found";
        return;
    }
    const RendererItem item = *found;
    if (!proxy || !proxy->setRendererItem(item.handle())) {
        qCCritical(rendererLog).noquote() << "failed to set the player renderer";
        return;
    }
    if (!m_isCasting) {
        m_isCasting = true;
        emit isCastingChanged();
    }
    m_currentRenderer = item;
    emit currentRendererChanged();
}

void RendererDiscoverer::uncast(platform::media::StreamPlayerProxy* proxy) {
    if (!proxy || !proxy->setRendererItem(nullptr)) {
        qCCritical(rendererLog).noquote() << "failed to unset the player renderer";
        return;
    }
    if (m_isCasting) {
        m_isCasting = false;
        emit isCastingChanged();
    }
    if (m_currentRenderer) {
        m_currentRenderer.reset();
        emit currentRendererChanged();
    }
}
