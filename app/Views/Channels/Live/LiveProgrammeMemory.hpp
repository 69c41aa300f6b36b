#pragma once

#include "app/Models/Programme.hpp"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the live rows of one list loaded, by channel id: the programme on air and the next one, kept
// while the channel stays in the list, so that a row made again for it (scrolled back into view, or
// given to another delegate) reads only what is still missing. Main thread only.
class LiveProgrammeMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by a channel list")
public:
    struct Lines {
        std::optional<Programme> current;
        std::optional<Programme> next;
    };

    using QObject::QObject;

    // Empty lines for a channel nothing was loaded for.
    Lines lines(const QUuid& channel) const { return m_lines.value(channel); }
    bool holds(const QUuid& channel) const { return m_lines.contains(channel); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void remember(const QUuid& channel, const Lines& lines);
    // Forgets the channels that are not listed any more.
    void retain(const QSet<QUuid>& channels);

private:
    QHash<QUuid, Lines> m_lines;
};
