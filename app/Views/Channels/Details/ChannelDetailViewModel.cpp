/*
 * Holds the channel a detail screen shows, with its loading and not-found state, for QML. It
 * forwards favourite requests to the presenter, and opens outside pages through a page opener
 * taken from the app environment in classBegin unless one was set before. A favourite toggles the
 * mark at once, and favouriteStored then brings it in line with the presenter's stored value.
 */
#include "app/Views/Channels/Details/ChannelDetailViewModel.hpp"

#include "app/Environment/AppEnvironment.hpp"

#include <QQmlEngine>

ChannelDetailViewModel::ChannelDetailViewModel(QObject* parent)
    : ScreenModel(parent) {}

void ChannelDetailViewModel::classBegin() {
    ScreenModel::classBegin();
    // An opener set beforehand is kept; without an environment m_opener stays null and open()
    // returns false.
    if (auto* environment = AppEnvironment::of(qmlEngine(this)); environment && !m_opener) {
        m_opener = environment->webPageOpener();
    }
}

void ChannelDetailViewModel::setChannel(Channel channel) {
    m_channel = std::move(channel);
    emit channelChanged();
    // stateChanged as well, because barTitle reads the channel's name.
    emit stateChanged();
}

QVariant ChannelDetailViewModel::channelValue() const {
    return QVariant::fromValue(m_channel);
}

void ChannelDetailViewModel::setChannelValue(const QVariant& value) {
    if (value.canConvert<Channel>()) {
        setChannel(value.value<Channel>());
    }
}

QString ChannelDetailViewModel::barTitle() const {
    return m_contentNotFound ? m_channel.name : QString();
}

void ChannelDetailViewModel::favourite() {
    // Emitted before the toggle, so the presenter receives the mark as it stood.
    emit actionRequested(QVariant::fromValue(m_channel), QStringLiteral("favourite"));
    m_channel.isFavourite = !m_channel.isFavourite;
    emit channelChanged();
}

void ChannelDetailViewModel::favouriteStored(const QVariant& value) {
    if (!value.canConvert<Channel>()) {
        return;
    }
    const auto stored = value.value<Channel>();
    // Another channel's answer is ignored, and so is a stored mark equal to the one already shown,
    // which emits nothing.
    if (stored.id != m_channel.id || stored.isFavourite == m_channel.isFavourite) {
        return;
    }
    m_channel.isFavourite = stored.isFavourite;
    emit channelChanged();
}

void ChannelDetailViewModel::setLoading(bool loading) {
    m_isLoading = loading;
    emit stateChanged();
}

void ChannelDetailViewModel::finishLoading(bool found) {
    // Both state changes reach QML through the single stateChanged that setLoading emits.
    m_contentNotFound = !found;
    setLoading(false);
}

bool ChannelDetailViewModel::open(const std::optional<QUrl>& page) const {
    return page && m_opener && m_opener->open(*page);
}
