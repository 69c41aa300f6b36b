/*
 * Adapts the control view model for the zapping strip. channels() reshapes the control's zapping
 * channels into maps QML can read. The drag methods turn finger movement into the strip's clamped
 * translation through ZappingDrag, and a release or a tap is forwarded to the control. The control
 * is held through a QPointer, so each forwarding call checks it first and does nothing once it is
 * gone.
 */
#include "app/Views/Player/PlayerZappingModel.hpp"

#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/ZappingDrag.hpp"

#include <QVariantMap>

PlayerZappingModel::PlayerZappingModel(QObject* parent)
    : QObject(parent) {}

void PlayerZappingModel::setControl(PlayerControlViewModel* control) {
    // Same control again: no reconnect and no change signals.
    if (control == m_control) {
        return;
    }
    if (m_control) {
        // Cuts every link from the old control to this model, so its channel changes no longer
        // reach channelsChanged.
        disconnect(m_control, nullptr, this, nullptr);
    }
    m_control = control;
    if (control) {
        connect(control, &PlayerControlViewModel::zappingChannelsChanged, this,
                &PlayerZappingModel::channelsChanged);
    }
    emit controlChanged();
    // The channel list now comes from the new control, or is empty without one, so it counts as
    // changed too.
    emit channelsChanged();
}

QVariantList PlayerZappingModel::channels() const {
    QVariantList list;
    if (!m_control) {
        return list;
    }
    for (const auto& channel : m_control->zappingChannels()) {
        list.append(QVariantMap{{QStringLiteral("channel"), QVariant::fromValue(channel)},
                                {QStringLiteral("name"), channel.name}});
    }
    return list;
}

double PlayerZappingModel::minimumDragDistance() const {
    return ZappingDrag::minimumDistance;
}

void PlayerZappingModel::dragChanged(double translation) {
    // Clamped to at most 50 points to the trailing side: a drag of 80 becomes 50, while one of
    // -200 stays -200.
    setXTranslation(ZappingDrag::translation(translation));
}

void PlayerZappingModel::dragEnded(double width) {
    // With a width of 300, a release at -160 (past -150) toggles the strip closed, and one at -100
    // does not; either way the translation springs back to 0.
    if (ZappingDrag::closesOnRelease(m_xTranslation, width) && m_control) {
        m_control->toggleZappingChannels();
    }
    setXTranslation(0);
}

void PlayerZappingModel::play(int index) {
    if (m_control) {
        m_control->playZappingChannel(index);
    }
}

void PlayerZappingModel::setXTranslation(double value) {
    // Exact comparison: only a real change emits xTranslationChanged.
    if (value == m_xTranslation) {
        return;
    }
    m_xTranslation = value;
    emit xTranslationChanged();
}
