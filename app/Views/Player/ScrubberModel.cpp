/*
 * Holds the scrubber bar's inputs and drag state, and derives its fill and height from them.
 * Setters and drag moves emit geometryChanged, the first real move and the release emit
 * draggingChanged, and the release emits scrubbing with the chosen time. While a drag is held, the
 * fill follows the drag rather than the ticks.
 */
#include "app/Views/Player/ScrubberModel.hpp"

#include "app/Views/Player/ScrubberGeometry.hpp"

#include <cmath>

ScrubberModel::ScrubberModel(QObject* parent)
    : QObject(parent) {}

void ScrubberModel::setTicks(qint64 ticks) {
    if (ticks == m_ticks)
        return;
    m_ticks = ticks;
    emit geometryChanged();
}

void ScrubberModel::setTotalTicks(qint64 totalTicks) {
    if (totalTicks == m_totalTicks)
        return;
    m_totalTicks = totalTicks;
    emit geometryChanged();
}

void ScrubberModel::setBarWidth(double width) {
    if (width == m_barWidth)
        return;
    m_barWidth = width;
    emit geometryChanged();
}

double ScrubberModel::fillWidth() const {
    // While dragging, tick updates still emit geometryChanged, but the fill keeps the last drag
    // value.
    return m_dragging ? m_dragFillWidth
                      : ScrubberGeometry::restingFillWidth(m_ticks, m_totalTicks, m_barWidth);
}

void ScrubberModel::dragChanged(double translationX, double translationY) {
    // A move under 1 point from the press, such as (0.6, 0.6) at about 0.85, does not start a
    // drag; once a drag has started, every move counts.
    if (!m_dragging && std::hypot(translationX, translationY) < 1.0)
        return;
    // Adds the current played share, so a drag starts from where the fill rests.
    m_dragFillWidth = ScrubberGeometry::draggingFillWidth(translationX, m_ticks, m_totalTicks, m_barWidth);
    if (!m_dragging) {
        m_dragging = true;
        emit draggingChanged();
    }
    emit geometryChanged();
}

void ScrubberModel::dragEnded() {
    // A press that never moved 1 point emits no scrubbing.
    if (!m_dragging)
        return;
    // Emitted before the flag clears, so a direct listener still sees dragging() as true.
    emit scrubbing(ScrubberGeometry::releaseTicks(m_dragFillWidth, m_barWidth, m_totalTicks));
    m_dragging = false;
    emit draggingChanged();
    emit geometryChanged();
}
