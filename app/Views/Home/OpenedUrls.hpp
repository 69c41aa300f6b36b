#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The URLs the system opens in the window (the start's argument, or a later start's, handed over);
// the root view handles each. One per engine; main thread only.
class OpenedUrls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit OpenedUrls(QObject* parent = nullptr);

    // The engine's instance, made on first use.
    static OpenedUrls* of(QQmlEngine& engine);

    void open(const QString& url);

signals:
    void opened(const QString& url);
};
