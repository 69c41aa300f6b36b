#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The scrubber's state: at rest (8 points high, fill from the played share) or dragging (16 points
// high, fill from the drag). A drag starts once it has moved at least 1 point; its release hands the
// chosen time to `scrubbing`. Main thread only.
class ScrubberModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 ticks READ ticks WRITE setTicks NOTIFY geometryChanged)
    Q_PROPERTY(qint64 totalTicks READ totalTicks WRITE setTotalTicks NOTIFY geometryChanged)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY geometryChanged)
    Q_PROPERTY(double fillWidth READ fillWidth NOTIFY geometryChanged)
    Q_PROPERTY(double barHeight READ barHeight NOTIFY draggingChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
public:
    static constexpr double restingHeight = 8;
    static constexpr double draggingHeight = 16;

    explicit ScrubberModel(QObject* parent = nullptr);

    qint64 ticks() const noexcept { return m_ticks; }
    void setTicks(qint64 ticks);
    qint64 totalTicks() const noexcept { return m_totalTicks; }
    void setTotalTicks(qint64 totalTicks);
    double barWidth() const noexcept { return m_barWidth; }
    void setBarWidth(double width);
    double fillWidth() const;
    double barHeight() const noexcept { return m_dragging ? draggingHeight : restingHeight; }
    bool dragging() const noexcept { return m_dragging; }

    // The drag's translation from where it was pressed.
    Q_INVOKABLE void dragChanged(double translationX, double translationY);
    Q_INVOKABLE void dragEnded();

signals:
    void geometryChanged();
    void draggingChanged();
    // The chosen time in milliseconds.
    void scrubbing(qint64 ticks);

private:
    qint64 m_ticks = 0;
    qint64 m_totalTicks = 0;
    double m_barWidth = 0;
    bool m_dragging = false;
    double m_dragFillWidth = 0;
};
