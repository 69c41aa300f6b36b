#include "app/Views/Channels/GroupedChannelsBinding.hpp"

#include <utility>

GroupedChannelsBinding::GroupedChannelsBinding(QObject* parent)
    : QObject(parent)
    , m_value(std::make_shared<const GroupedChannels>()) {}

void GroupedChannelsBinding::setValue(GroupedChannels value) {
    if (value == *m_value) {
        return;
    }
    m_value = std::make_shared<const GroupedChannels>(std::move(value));
    emit changed();
}

void GroupedChannelsBinding::setChannelList(const QVariantList& channels) {
    std::vector<Channel> list;
    for (const auto& channel : channels) {
        if (channel.canConvert<Channel>()) {
            list.push_back(channel.value<Channel>());
        }
    }
    setValue(ChannelsStoreGrouping::byOccurrence(std::move(list)));
}
