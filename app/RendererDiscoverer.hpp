#pragma once

#include "platform/logging/LogLevel.hpp"
#include "platform/media/RendererDiscovery.hpp"
#include "platform/media/RendererItem.hpp"
#include "platform/media/StreamPlayerProxy.hpp"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ScreenReporter;

// The network renderers of one player screen and its casting state. It starts discovering once
// made (in QML, on completion, with libVLC's discoverer named by the setting; in C++ through
// start()), keeps the renderers announced and not withdrawn, and casts the player to one of them
// and back. The discovery stops when the object goes. It logs through the app's logger (the
// screens' reporter of the engine's environment, or the one set), naming its operation. Main thread
// only: the discovery announces there.
class RendererDiscoverer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool isDiscovering READ isDiscovering NOTIFY rendererDiscovererChanged)
    Q_PROPERTY(bool isCasting READ isCasting NOTIFY isCastingChanged)
    Q_PROPERTY(bool hasCurrentRenderer READ hasCurrentRenderer NOTIFY currentRendererChanged)
    Q_PROPERTY(QString currentRendererName READ currentRendererName NOTIFY currentRendererChanged)
    Q_PROPERTY(bool hasRenderers READ hasRenderers NOTIFY rendererItemsChanged)
public:
    // The setting that names libVLC's discoverer, and its value when unset: the one Debian's
    // libVLC offers for network renderers.
    static constexpr const char* discovererSetting = "TALOVEN_RENDERER_DISCOVERER";
    // Log lines name this as their source file.
    static constexpr const char* sourceFile = "RendererDiscoverer";
    static QString defaultDiscovererName();
    // The configured name: the environment wins over the app's settings file.
    static QString configuredDiscovererName();

    explicit RendererDiscoverer(QObject* parent = nullptr);
    ~RendererDiscoverer() override;

    // Sets up and starts the discovery with the discoverer of that name; at most once. When it
    // cannot, the error is logged and no renderer ever shows.
    void start(std::unique_ptr<platform::media::RendererDiscovery> discovery, const QString& discovererName);

    bool isDiscovering() const noexcept { return m_rendererDiscoverer != nullptr; }
    bool isCasting() const noexcept { return m_isCasting; }
    const std::optional<platform::media::RendererItem>& currentRenderer() const noexcept {
        return m_currentRenderer;
    }
    bool hasCurrentRenderer() const noexcept { return m_currentRenderer.has_value(); }
    QString currentRendererName() const { return m_currentRenderer ? m_currentRenderer->name() : QString(); }
    // In the order they were announced.
    const std::vector<platform::media::RendererItem>& rendererItems() const noexcept {
        return m_rendererItems;
    }
    bool hasRenderers() const noexcept { return !m_rendererItems.empty(); }

    Q_INVOKABLE void cast(const QString& rendererName, platform::media::StreamPlayerProxy* proxy);
    Q_INVOKABLE void uncast(platform::media::StreamPlayerProxy* proxy);

    // The discovery's announcements.
    void rendererDiscovererItemAdded(const platform::media::RendererItem& item);
    void rendererDiscovererItemDeleted(const platform::media::RendererItem& item);

    const ScreenReporter* reporter() const noexcept { return m_reporter; }
    void setReporter(const ScreenReporter* reporter) noexcept { m_reporter = reporter; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void rendererDiscovererChanged();
    void isCastingChanged();
    void currentRendererChanged();
    void rendererItemsChanged();

private:
    void log(platform::logging::LogLevel level, const QString& text, const char* function, int line) const;

    const ScreenReporter* m_reporter = nullptr;
    // Set when the discoverer runs; kept as long as this object.
    std::unique_ptr<platform::media::RendererDiscovery> m_rendererDiscoverer;
    bool m_isCasting = false;
    std::optional<platform::media::RendererItem> m_currentRenderer;
    std::vector<platform::media::RendererItem> m_rendererItems;
    bool m_started = false;
};
