#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/Programme.hpp"

#include <QMetaType>
#include <QUuid>

// The programme the user picked in the daily guide, with its channel; `id` is the programme's own id.
// QML carries it as an opaque value.
struct SelectedProgrammeDecorator {
    QUuid id;
    Channel channel;
    Programme programme;
};
Q_DECLARE_METATYPE(SelectedProgrammeDecorator)
