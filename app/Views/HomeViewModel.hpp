#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state of the root view. For now its tabs: one entry per tab with its title and symbol.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
public:
    explicit HomeViewModel(QObject* parent = nullptr);

    QVariantList tabs() const;
};
