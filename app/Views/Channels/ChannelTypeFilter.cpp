/*
 * Holds an optional channel type shared between screens, converts it to and from QML's integer
 * form, and signals only real changes.
 */
#include "app/Views/Channels/ChannelTypeFilter.hpp"

#include "app/Views/Channels/ChannelTypeDisplay.hpp"

ChannelTypeFilter::ChannelTypeFilter(QObject* parent)
    : QObject(parent) {}

void ChannelTypeFilter::setValue(std::optional<TVKDB::ChannelType> value) {
    // Equal values, including two nones, emit nothing.
    if (value == m_value) {
        return;
    }
    m_value = value;
    emit changed();
}

int ChannelTypeFilter::rawValue() const {
    return ChannelTypeDisplay::rawValue(m_value);
}

void ChannelTypeFilter::setRawValue(int rawValue) {
    setValue(ChannelTypeDisplay::fromRawValue(rawValue));
}
