#include "app/Views/Channels/GroupedChannelsBinding.hpp"

#include <utility>

GroupedChannelsBinding::GroupedChannelsBinding(QObject* parent)
    : QObject(parent) {}

void GroupedChannelsBinding::setValue(GroupedChannels value) {
    if (value == m_value) {
        return;
    }
    m_value = std::move(value);
    emit changed();
}
