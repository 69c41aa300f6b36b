/*
 * Finds network renderers through libVLC for QML and lets a player be sent to one of them. The QML
 * engine calls classBegin, which takes the app's screen reporter, then componentComplete, which
 * starts discovery once with the discoverer name from the configuration. Discovery callbacks keep
 * m_rendererItems free of duplicates; cast and uncast switch the player's renderer through a
 * StreamPlayerProxy and change isCasting and the current renderer only when the proxy accepts.
 * Without a reporter, log lines go to the taloven.renderers Qt category.
 */
#include "app/RendererDiscoverer.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "platform/folders/AppFolders.hpp"
#include "platform/media/VlcInstance.hpp"
#include "platform/media/VlcRendererDiscovery.hpp"
#include "platform/settings/Configuration.hpp"

#include <QDir>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <algorithm>

Q_LOGGING_CATEGORY(rendererLog, "taloven.renderers", QtDebugMsg)

using platform::logging::LogLevel;
using platform::media::RendererItem;

namespace {

constexpr const char* initOperation = "init()";
constexpr const char* itemAddedOperation = "rendererDiscovererItemAdded(_:item:)";
constexpr const char* itemDeletedOperation = "rendererDiscovererItemDeleted(_:item:)";
constexpr const char* castOperation = "cast(rendererName:proxy:)";
constexpr const char* uncastOperation = "uncast(in:)";

} // namespace

QString RendererDiscoverer::defaultDiscovererName() {
    return QStringLiteral("avahi_renderer");
}

QString RendererDiscoverer::configuredDiscovererName() {
    // The setting is looked up with the process environment and taloven.conf in the app's
    // configuration folder; when no value is found, the discoverer is avahi_renderer.
    const platform::settings::Configuration configuration(
        QProcessEnvironment::systemEnvironment(),
        QDir(platform::folders::AppFolders::standard().config).filePath(QStringLiteral("taloven.conf")));
    const auto value = configuration.value(discovererSetting);
    return value ? QString::fromStdString(*value) : defaultDiscovererName();
}

RendererDiscoverer::RendererDiscoverer(QObject* parent)
    : QObject(parent) {}

RendererDiscoverer::~RendererDiscoverer() = default;

void RendererDiscoverer::classBegin() {
    // A reporter already present is kept. When the engine gives no app environment, m_reporter
    // stays empty and log falls back to Qt's log.
    if (m_reporter)
        return;
    if (auto* environment = AppEnvironment::of(qmlEngine(this)))
        m_reporter = environment->screenReporter();
}

void RendererDiscoverer::log(LogLevel level, const QString& text, const char* function, int line) const {
    if (m_reporter) {
        m_reporter->message(level, text.toStdString(), function, sourceFile, line);
        return;
    }
    // Made outside the app: Qt's log, which the app routes into its own, with the same source.
    const QString located = QStringLiteral("%1 %2:%3 %4")
                                .arg(QLatin1String(sourceFile), QLatin1String(function))
                                .arg(line)
                                .arg(text);
    // error becomes critical, warning stays warning, and every other level, info included, goes
    // out as debug. A line reads as source, function:line, then the text.
    switch (level) {
    case LogLevel::error:
        qCCritical(rendererLog).noquote() << located;
        break;
    case LogLevel::warning:
        qCWarning(rendererLog).noquote() << located;
        break;
    default:
        qCDebug(rendererLog).noquote() << located;
        break;
    }
}

void RendererDiscoverer::componentComplete() {
    if (m_started)
        return;
    try {
        start(std::make_unique<platform::media::VlcRendererDiscovery>(platform::media::VlcInstance::shared()),
              configuredDiscovererName());
    } catch (const std::exception&) {
        // No libVLC: the player itself cannot play either; nothing to discover.
        m_started = true;
        log(LogLevel::error, QStringLiteral("cannot instantiate render discoverer"), initOperation, __LINE__);
    }
}

void RendererDiscoverer::start(std::unique_ptr<platform::media::RendererDiscovery> discovery,
                               const QString& discovererName) {
    if (m_started)
        return;
    // Set before the checks: a discoverer name that is missing or fails to create is logged once
    // and not tried again.
    m_started = true;
    if (!discovery->discovererNames().contains(discovererName)) {
        log(LogLevel::error, "cannot find discoverer for " + discovererName, initOperation, __LINE__);
        return;
    }
    if (!discovery->create(discovererName)) {
        log(LogLevel::error, QStringLiteral("cannot instantiate render discoverer"), initOperation, __LINE__);
        return;
    }
    // The discovery is kept only once create succeeds; otherwise it is destroyed on return and
    // m_rendererDiscoverer stays unchanged.
    m_rendererDiscoverer = std::move(discovery);
    // Emitted before start, so listeners know the discoverer before any item callback arrives.
    emit rendererDiscovererChanged();
    m_rendererDiscoverer->start({[this](const RendererItem& item) { rendererDiscovererItemAdded(item); },
                                 [this](const RendererItem& item) {
                                     rendererDiscovererItemDeleted(item);
                                 }});
}

void RendererDiscoverer::rendererDiscovererItemAdded(const RendererItem& item) {
    log(LogLevel::debug, "rendererDiscovererItemAdded: " + item.name(), itemAddedOperation, __LINE__);
    if (item.flags() & RendererItem::canRenderAudio)
        log(LogLevel::debug, "rendererDiscovererItemAdded " + item.name() + " can render audio",
            itemAddedOperation, __LINE__);
    if (item.flags() & RendererItem::canRenderVideo)
        log(LogLevel::debug, "rendererDiscovererItemAdded " + item.name() + " can render video",
            itemAddedOperation, __LINE__);
    // The debug lines are written even for an item already listed; RendererItem equality decides
    // duplicates, and a duplicate changes nothing.
    if (std::find(m_rendererItems.begin(), m_rendererItems.end(), item) != m_rendererItems.end())
        return;
    m_rendererItems.push_back(item);
    emit rendererItemsChanged();
}

void RendererDiscoverer::rendererDiscovererItemDeleted(const RendererItem& item) {
    // std::erase removes every equal item and returns the count, so the signal fires only when
    // something left the list.
    log(LogLevel::debug, "rendererDiscovererItemDeleted: " + item.name(), itemDeletedOperation, __LINE__);
    // The casting state stays, also when the current renderer goes.
    if (std::erase(m_rendererItems, item) > 0)
        emit rendererItemsChanged();
}

void RendererDiscoverer::cast(const QString& rendererName, platform::media::StreamPlayerProxy* proxy) {
    // Asking for the renderer already in use is only a warning; the proxy is not touched.
    if (m_currentRenderer && m_currentRenderer->name() == rendererName) {
        log(LogLevel::warning, "already casting to " + rendererName + " - skipping", castOperation, __LINE__);
        return;
    }
    // The first item with that name is taken; the copy below stays valid even if the list changes
    // later.
    const auto found = std::find_if(m_rendererItems.begin(), m_rendererItems.end(),
                                    [&](const RendererItem& item) { return item.name() == rendererName; });
    if (found == m_rendererItems.end()) {
        log(LogLevel::error, "cannot cast: renderer " + rendererName + " not found", castOperation, __LINE__);
        return;
    }
    const RendererItem item = *found;
    // A null proxy is logged like a refused renderer; isCasting and the current renderer stay as
    // they were.
    if (!proxy || !proxy->setRendererItem(item.handle())) {
        log(LogLevel::error, QStringLiteral("failed to set the player renderer"), castOperation, __LINE__);
        return;
    }
    // isCastingChanged fires only on the switch from not casting; currentRendererChanged fires on
    // every successful cast, also from one renderer to another.
    if (!m_isCasting) {
        m_isCasting = true;
        emit isCastingChanged();
    }
    m_currentRenderer = item;
    emit currentRendererChanged();
}

void RendererDiscoverer::uncast(platform::media::StreamPlayerProxy* proxy) {
    // On failure or a null proxy nothing changes, so isCasting and the current renderer keep
    // describing the last successful cast.
    if (!proxy || !proxy->setRendererItem(nullptr)) {
        log(LogLevel::error, QStringLiteral("failed to unset the player renderer"), uncastOperation,
            __LINE__);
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
