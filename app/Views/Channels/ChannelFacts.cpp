/*
 * Holds one Channel copied out of a QVariant and exposes its fields to QML, emitting
 * channelChanged only when the stored channel really changes.
 */
#include "app/Views/Channels/ChannelFacts.hpp"

void ChannelFacts::setChannelValue(const QVariant& value) {
    // A value that holds no Channel is ignored: the previous channel stays and no signal is
    // emitted.
    if (!value.canConvert<Channel>()) {
        return;
    }
    auto channel = value.value<Channel>();
    // An equal channel emits nothing, so bindings on every property are not re-evaluated
    // needlessly.
    if (channel == m_channel) {
        return;
    }
    m_channel = std::move(channel);
    emit channelChanged();
}

QString ChannelFacts::id() const {
    return m_channel.id.toString(QUuid::WithoutBraces).toUpper();
}
