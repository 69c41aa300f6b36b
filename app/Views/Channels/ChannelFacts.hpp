#pragma once

#include "app/Models/Channel.hpp"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What QML may show of a channel, which travels through QML as an opaque value (a QVariant holding
// a Channel): `ChannelFacts { id: facts; channel: root.channel }` then `facts.name`. Main thread only.
class ChannelFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant channel READ channelValue WRITE setChannelValue NOTIFY channelChanged)
    Q_PROPERTY(QString name READ name NOTIFY channelChanged)
    Q_PROPERTY(QString indexableName READ indexableName NOTIFY channelChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY channelChanged)
    Q_PROPERTY(bool isFavourite READ isFavourite NOTIFY channelChanged)
    // The ChannelType's integer: live 0, vod 1, tvSerie 2.
    Q_PROPERTY(int channelType READ channelType NOTIFY channelChanged)
    // Upper-case UUID text.
    Q_PROPERTY(QString id READ id NOTIFY channelChanged)
public:
    using QObject::QObject;

    QVariant channelValue() const { return QVariant::fromValue(m_channel); }
    void setChannelValue(const QVariant& value);

    QString name() const { return m_channel.name; }
    QString indexableName() const { return m_channel.indexableName; }
    bool isLocked() const { return m_channel.isLocked; }
    bool isFavourite() const { return m_channel.isFavourite; }
    int channelType() const { return static_cast<int>(m_channel.channelType); }
    QString id() const;

signals:
    void channelChanged();

private:
    Channel m_channel;
};
