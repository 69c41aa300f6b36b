/*
 * Both present overloads go through show, which ignores a channel whose id is already presented,
 * tries to hold the shared libVLC instance while none is held, then stores the channel and bumps
 * the presentation id. A failed attempt is retried by the next show. dismiss clears the channel,
 * bumps the id again and then reports the closed channel's id.
 */
#include "app/Views/Player/PlayerPresenter.hpp"

#include "platform/media/VlcInstance.hpp"

#include <QLoggingCategory>
#include <exception>

PlayerPresenter::PlayerPresenter(QObject* parent)
    : QObject(parent) {}

PlayerPresenter::~PlayerPresenter() = default;

void PlayerPresenter::present(const Channel& channel) {
    show(channel, true);
}

void PlayerPresenter::presentFromRoot(const Channel& channel) {
    show(channel, false);
}

void PlayerPresenter::show(const Channel& channel, bool hearsModalCloser) {
    // Only the same id returns here. A different channel replaces the current one without going
    // through dismiss, so no dismissed signal is sent for the replaced channel.
    if (m_channel && m_channel->id == channel.id)
        return;
    if (!m_vlc) {
        try {
            m_vlc = platform::media::VlcInstance::shared();
        } catch (const std::exception& error) {
            // The player then shows its error state; the app goes on.
            qWarning("Views/Player/PlayerPresenter: %s", error.what());
        }
    }
    m_channel = channel;
    m_hearsModalCloser = hearsModalCloser;
    ++m_presentationId;
    emit presentationChanged();
}

void PlayerPresenter::present(const QVariant& channel) {
    if (channel.metaType() == QMetaType::fromType<Channel>())
        present(channel.value<Channel>());
}

void PlayerPresenter::dismiss() {
    if (!m_channel)
        return;
    const auto id = m_channel->id;
    m_channel.reset();
    ++m_presentationId;
    emit presentationChanged();
    emit dismissed(id);
}

QVariant PlayerPresenter::channelValue() const {
    return m_channel ? QVariant::fromValue(*m_channel) : QVariant();
}
