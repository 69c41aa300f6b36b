#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The desktop's keyboard conventions for the app's windows, one instance per QML engine:
// - Return and Enter press the focused button, as Space does;
// - `inUse` tells whether the keyboard is what the user works with now (a navigation key came
//   after the last mouse press or touch), so that focus marks show only then.
// Main thread only.
class KeyboardNavigation final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool inUse READ inUse NOTIFY inUseChanged)
public:
    // Makes the engine's instance, which watches the application's events while the engine lives.
    static void install(QQmlEngine& engine);
    static KeyboardNavigation* of(QQmlEngine* engine);
    static KeyboardNavigation* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool inUse() const noexcept { return m_inUse; }

signals:
    void inUseChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardNavigation(QObject* parent);
    void setInUse(bool inUse);

    bool m_inUse = false;
};
