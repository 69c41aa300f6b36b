#pragma once

#include "app/Models/Playlist.hpp"

#include <QString>

// The display strings of a playlist row, made once here so that the row only shows them.
struct PlaylistRowText {
    using State = TVKDB::PlaylistProcesingState;

    // The channel count in state none, "Error" in state error, otherwise the state's name with a
    // capital first letter ("Downloading").
    static QString statusLine(const Playlist& playlist);
    // "1 channel", "2 channels", "0 channels" (or the installed translation of "%n channel(s)").
    static QString channelCount(qint64 count);
    // Whether the state is one of the processing steps, which show a progress indicator.
    static bool isProcessing(State state);
};
