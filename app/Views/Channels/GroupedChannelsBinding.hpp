#pragma once

#include "app/Stores/ChannelsStoreGrouping.hpp"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// A channel list screen's channels, owned by the screen that loads them and handed to the list
// that shows them: the list reads the map at every change and writes back the maps its actions
// get from the store. The map is kept as an immutable snapshot that the list's rows share instead
// of copying its channels. Main thread only.
class GroupedChannelsBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit GroupedChannelsBinding(QObject* parent = nullptr);

    const GroupedChannels& value() const noexcept { return *m_value; }
    // The map as it is now, kept alive for whoever shares it; a later setValue() makes a new one.
    const std::shared_ptr<const GroupedChannels>& snapshot() const noexcept { return m_value; }
    // Replaces the map whole; tells only when it differs.
    void setValue(GroupedChannels value);
    // The same with Channel values grouped by their type in the given order (for callers in QML).
    Q_INVOKABLE void setChannelList(const QVariantList& channels);

signals:
    void changed();

private:
    std::shared_ptr<const GroupedChannels> m_value;
};
