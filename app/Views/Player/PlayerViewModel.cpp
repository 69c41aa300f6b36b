/*
 * Holds the player's state for QML and keeps it current from the proxy it owns. Tick and state
 * reports each store the snapshot and always emit playbackInfoChanged, while newTicksChanged and
 * stateChanged fire only when the value differs. The first channel fixes the starting address, and
 * later ones are zapping. The first modalCloser value is only recorded; any later change stops
 * playback and asks for dismissal.
 */
#include "app/Views/Player/PlayerViewModel.hpp"

#include "app/RendererDiscoverer.hpp"

using platform::media::PlaybackSnapshot;
using platform::media::StreamPlayerProxy;
using platform::media::StreamPlayerState;

PlayerViewModel::PlayerViewModel(QObject* parent)
    : QObject(parent)
    , m_proxy(new StreamPlayerProxy(this)) {
    connect(m_proxy, &StreamPlayerProxy::ticksReported, this, &PlayerViewModel::handleTicksUpdate);
    connect(m_proxy, &StreamPlayerProxy::stateReported, this, &PlayerViewModel::handleStateUpdate);
}

void PlayerViewModel::setChannel(const Channel& channel) {
    // Only the first channel sets the initial address. A later channel equal to the current one is
    // ignored, but the first is taken even if it compares equal to the default-constructed
    // channel.
    const bool first = !m_hasChannel;
    if (!first && channel == m_channel)
        return;
    m_hasChannel = true;
    m_channel = channel;
    if (first) {
        m_initialAddress = QUrl(channel.url);
        emit initialAddressChanged();
    }
    emit channelChanged();
}

void PlayerViewModel::setChannelValue(const QVariant& value) {
    // Only the first: a later value of the presenter's binding belongs to the next player.
    if (!m_hasChannel && value.metaType() == QMetaType::fromType<Channel>())
        setChannel(value.value<Channel>());
}

void PlayerViewModel::setModalCloser(bool value) {
    if (m_hasModalCloser && value == m_modalCloser)
        return;
    // The first write is the binding's initial value, so it is only recorded. Each later distinct
    // value stops the proxy and emits dismissRequested.
    const bool first = !m_hasModalCloser;
    m_hasModalCloser = true;
    m_modalCloser = value;
    emit modalCloserChanged();
    if (!first)
        handleModalCloserChange();
}

void PlayerViewModel::setShowingZappingChannels(bool value) {
    if (value == m_showingZappingChannels)
        return;
    m_showingZappingChannels = value;
    emit showingZappingChannelsChanged();
}

void PlayerViewModel::setRendererDiscoverer(QObject* discoverer) {
    if (discoverer == m_rendererDiscoverer)
        return;
    // Cuts the old discoverer's connections so that a replaced discoverer no longer drives the
    // banner.
    if (m_rendererDiscoverer)
        disconnect(m_rendererDiscoverer, nullptr, this, nullptr);
    m_rendererDiscoverer = discoverer;
    // The casting banner follows the discoverer's casting state.
    if (auto* renderers = qobject_cast<RendererDiscoverer*>(discoverer)) {
        // Reads both values fresh on either signal and once right away, so the banner matches the
        // discoverer just set. setCasting drops repeats.
        const auto follow = [this, renderers] {
            setCasting(renderers->hasCurrentRenderer() ? std::optional(renderers->currentRendererName())
                                                       : std::nullopt,
                       renderers->isCasting());
        };
        connect(renderers, &RendererDiscoverer::isCastingChanged, this, follow);
        connect(renderers, &RendererDiscoverer::currentRendererChanged, this, follow);
        follow();
    }
    emit rendererDiscovererChanged();
}

void PlayerViewModel::setCasting(const std::optional<QString>& currentRendererName, bool isCasting) {
    if (currentRendererName == m_currentRendererName && isCasting == m_isCasting)
        return;
    m_currentRendererName = currentRendererName;
    m_isCasting = isCasting;
    emit castingChanged();
}

QString PlayerViewModel::castingBannerText() const {
    // Uses an empty name when no renderer is current; showsCastingBanner is false then, because it
    // needs a name.
    return tr("The player is currently casting to %1").arg(m_currentRendererName.value_or(QString()));
}

void PlayerViewModel::handleTicksUpdate(qint64 ticks, const PlaybackSnapshot& snapshot) {
    const bool changed = ticks != m_newTicks;
    m_newTicks = ticks;
    m_playbackInfo = snapshot;
    emit playbackInfoChanged();
    if (changed)
        emit newTicksChanged();
}

void PlayerViewModel::handleStateUpdate(StreamPlayerState state, const PlaybackSnapshot& snapshot) {
    const bool changed = state != m_state;
    m_state = state;
    m_playbackInfo = snapshot;
    emit playbackInfoChanged();
    if (changed)
        emit stateChanged();
}

void PlayerViewModel::toggleControls() {
    m_shouldHideControls = !m_shouldHideControls;
    emit shouldHideControlsChanged();
}

void PlayerViewModel::handleModalCloserChange() {
    m_proxy->stop();
    emit dismissRequested();
}
