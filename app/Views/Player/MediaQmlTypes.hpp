#pragma once

#include "platform/media/StreamPlayerProxy.hpp"
#include "platform/media/StreamPlayerView.hpp"

#include <QObject>
#include <QtQml/qqml.h>

// The media layer's types as QML sees them; the layer itself knows nothing of QML.
struct StreamPlayerProxyForeign {
    Q_GADGET
    QML_FOREIGN(platform::media::StreamPlayerProxy)
    QML_NAMED_ELEMENT(StreamPlayerProxy)
    QML_UNCREATABLE("made by the player's view-model")
};

struct StreamPlayerViewForeign {
    Q_GADGET
    QML_FOREIGN(platform::media::StreamPlayerView)
    QML_NAMED_ELEMENT(StreamPlayerView)
};
