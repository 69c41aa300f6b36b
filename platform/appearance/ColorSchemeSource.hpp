#pragma once

#include "platform/appearance/ColorScheme.hpp"

#include <QObject>

namespace platform::appearance {

// The desktop's colour scheme, as it is now and as it changes. Main thread only.
class ColorSchemeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // noPreference until the desktop has named a scheme, and whenever it names none.
    virtual ColorScheme colorScheme() const = 0;

signals:
    void colorSchemeChanged();
};

} // namespace platform::appearance
