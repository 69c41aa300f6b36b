#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PlayerControlViewModel;

// The zapping strip's state: the channels it lists (each with its Channel, for the live channel
// rows, and its name) and its horizontal drag, which follows the finger, closes the strip when released
// further left than half its width, and springs back to 0 either way. Main thread only.
class PlayerZappingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerControlViewModel* control READ control WRITE setControl NOTIFY controlChanged REQUIRED)
    Q_PROPERTY(QVariantList channels READ channels NOTIFY channelsChanged)
    Q_PROPERTY(double xTranslation READ xTranslation NOTIFY xTranslationChanged)
    Q_PROPERTY(double minimumDragDistance READ minimumDragDistance CONSTANT)
public:
    explicit PlayerZappingModel(QObject* parent = nullptr);

    PlayerControlViewModel* control() const noexcept { return m_control; }
    void setControl(PlayerControlViewModel* control);
    QVariantList channels() const;
    double xTranslation() const noexcept { return m_xTranslation; }
    double minimumDragDistance() const;

    // The drag's horizontal translation while it is held.
    Q_INVOKABLE void dragChanged(double translation);
    // The drag ends on a strip of that width.
    Q_INVOKABLE void dragEnded(double width);
    // A row was tapped.
    Q_INVOKABLE void play(int index);

signals:
    void controlChanged();
    void channelsChanged();
    void xTranslationChanged();

private:
    void setXTranslation(double value);

    QPointer<PlayerControlViewModel> m_control;
    double m_xTranslation = 0;
};
