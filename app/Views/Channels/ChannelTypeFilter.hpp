#pragma once

#include "database/ChannelType.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// A type filter shared by the screens that read and write it (none: every type). QML sees the raw
// value: -1 for none, else the type's integer. Main thread only.
class ChannelTypeFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rawValue READ rawValue WRITE setRawValue NOTIFY changed)
public:
    explicit ChannelTypeFilter(QObject* parent = nullptr);

    std::optional<TVKDB::ChannelType> value() const noexcept { return m_value; }
    // Tells only when the value differs.
    void setValue(std::optional<TVKDB::ChannelType> value);

    int rawValue() const;
    // A value that names no type means none.
    void setRawValue(int rawValue);

signals:
    void changed();

private:
    std::optional<TVKDB::ChannelType> m_value;
};
