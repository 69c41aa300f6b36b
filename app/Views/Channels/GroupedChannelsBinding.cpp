#include "app/Views/Channels/GroupedChannelsBinding.hpp"

#include <QThreadPool>
#include <utility>

namespace {

// Freeing a map of 200,000 channels holds a thread for about a tenth of a second: a long map is
// freed on a thread of the global pool, wherever its last sharer lets it go.
constexpr std::size_t channelsFreedElsewhere = 20000;

std::shared_ptr<const GroupedChannels> shared(GroupedChannels value) {
    std::size_t count = 0;
    for (const auto& [type, channels] : value) {
        count += channels.size();
    }
    auto owned = std::make_unique<const GroupedChannels>(std::move(value));
    if (count < channelsFreedElsewhere) {
        return owned;
    }
    return {owned.release(), [](const GroupedChannels* map) {
                auto doomed = std::make_shared<std::unique_ptr<const GroupedChannels>>(map);
                QThreadPool::globalInstance()->start([doomed] { doomed->reset(); });
            }};
}

} // namespace

GroupedChannelsBinding::GroupedChannelsBinding(QObject* parent)
    : QObject(parent)
    , m_value(std::make_shared<const GroupedChannels>()) {}

void GroupedChannelsBinding::setValue(GroupedChannels value) {
    if (value == *m_value) {
        return;
    }
    m_value = shared(std::move(value));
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
