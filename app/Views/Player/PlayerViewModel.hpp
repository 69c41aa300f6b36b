#pragma once

// A Qt header before the models: moc cannot read <concepts> unless one came first.
// clang-format off
#include <QObject>
// clang-format on

#include "app/Models/Channel.hpp"
#include "platform/media/PlaybackSnapshot.hpp"
#include "platform/media/StreamPlayerProxy.hpp"
#include "platform/media/StreamPlayerState.hpp"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The full-screen player's state: the channel playing (zapping replaces it), the proxy that drives
// the video, the last time, state and snapshot the video reported, whether the controls are hidden
// and whether the zapping strip shows. The reports arrive through the proxy's signals. Main thread
// only.
//
// For the parts built beside it: the renderer discoverer sets `rendererDiscoverer` and feeds the
// casting banner through setCasting(); zapping calls setChannel().
class PlayerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A Channel in a QVariant; set once when the player is made (the presenter's channel).
    Q_PROPERTY(QVariant channel READ channelValue WRITE setChannelValue NOTIFY channelChanged REQUIRED)
    Q_PROPERTY(bool modalCloser READ modalCloser WRITE setModalCloser NOTIFY modalCloserChanged REQUIRED)
    Q_PROPERTY(platform::media::StreamPlayerProxy* proxy READ proxy CONSTANT)
    // The address the video starts with (the first channel's); later channels play by switchMedia.
    Q_PROPERTY(QUrl initialAddress READ initialAddress NOTIFY initialAddressChanged)
    Q_PROPERTY(qint64 newTicks READ newTicks NOTIFY newTicksChanged)
    Q_PROPERTY(bool hasState READ hasState NOTIFY stateChanged)
    // A StreamPlayerState value; meaningful when hasState.
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(bool hasPlaybackInfo READ hasPlaybackInfo NOTIFY playbackInfoChanged)
    Q_PROPERTY(bool shouldHideControls READ shouldHideControls NOTIFY shouldHideControlsChanged)
    Q_PROPERTY(bool showingZappingChannels READ showingZappingChannels WRITE setShowingZappingChannels NOTIFY
                   showingZappingChannelsChanged)
    Q_PROPERTY(QObject* rendererDiscoverer READ rendererDiscoverer WRITE setRendererDiscoverer NOTIFY
                   rendererDiscovererChanged)
    Q_PROPERTY(bool showsCastingBanner READ showsCastingBanner NOTIFY castingChanged)
    Q_PROPERTY(QString castingBannerText READ castingBannerText NOTIFY castingChanged)
public:
    explicit PlayerViewModel(QObject* parent = nullptr);

    const Channel& channel() const noexcept { return m_channel; }
    // False until the first channel is set.
    bool hasChannel() const noexcept { return m_hasChannel; }
    // Zapping: the channel that plays now (the video follows through the proxy's switchMedia).
    void setChannel(const Channel& channel);
    QVariant channelValue() const { return QVariant::fromValue(m_channel); }
    void setChannelValue(const QVariant& value);

    bool modalCloser() const noexcept { return m_modalCloser; }
    void setModalCloser(bool value);

    platform::media::StreamPlayerProxy* proxy() const noexcept { return m_proxy; }
    QUrl initialAddress() const { return m_initialAddress; }
    qint64 newTicks() const noexcept { return m_newTicks; }
    const std::optional<platform::media::StreamPlayerState>& state() const noexcept { return m_state; }
    bool hasState() const noexcept { return m_state.has_value(); }
    int stateValue() const noexcept { return m_state ? static_cast<int>(*m_state) : -1; }
    const std::optional<platform::media::PlaybackSnapshot>& playbackInfo() const noexcept {
        return m_playbackInfo;
    }
    bool hasPlaybackInfo() const noexcept { return m_playbackInfo.has_value(); }
    bool shouldHideControls() const noexcept { return m_shouldHideControls; }
    bool showingZappingChannels() const noexcept { return m_showingZappingChannels; }
    void setShowingZappingChannels(bool value);
    QObject* rendererDiscoverer() const noexcept { return m_rendererDiscoverer; }
    void setRendererDiscoverer(QObject* discoverer);

    // The casting state of the renderer discoverer: the current renderer's name when it has one.
    void setCasting(const std::optional<QString>& currentRendererName, bool isCasting);
    bool showsCastingBanner() const noexcept { return m_currentRendererName.has_value() && m_isCasting; }
    QString castingBannerText() const;

    void handleTicksUpdate(qint64 ticks, const platform::media::PlaybackSnapshot& snapshot);
    void handleStateUpdate(platform::media::StreamPlayerState state,
                           const platform::media::PlaybackSnapshot& snapshot);
    Q_INVOKABLE void toggleControls();
    // Stops playback and asks to be closed; nothing is saved on this way out.
    void handleModalCloserChange();
    // Asks the presenting QML to close the player.
    Q_INVOKABLE void dismiss() { emit dismissRequested(); }

signals:
    void channelChanged();
    void initialAddressChanged();
    void modalCloserChanged();
    void newTicksChanged();
    void stateChanged();
    void playbackInfoChanged();
    void shouldHideControlsChanged();
    void showingZappingChannelsChanged();
    void rendererDiscovererChanged();
    void castingChanged();
    void dismissRequested();

private:
    Channel m_channel;
    bool m_hasChannel = false;
    bool m_modalCloser = false;
    bool m_hasModalCloser = false;
    platform::media::StreamPlayerProxy* m_proxy;
    QUrl m_initialAddress;
    qint64 m_newTicks = 0;
    std::optional<platform::media::StreamPlayerState> m_state;
    std::optional<platform::media::PlaybackSnapshot> m_playbackInfo;
    bool m_shouldHideControls = false;
    bool m_showingZappingChannels = false;
    QPointer<QObject> m_rendererDiscoverer;
    std::optional<QString> m_currentRendererName;
    bool m_isCasting = false;
};
