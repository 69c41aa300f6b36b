#pragma once

#include "WindowDriver.hpp"

#include <QString>
#include <cstdint>
#include <string>

class PlayerViewModel;
class QQuickItem;

namespace platform::media {
class StreamPlayerView;
}

namespace endtoend {

// The full-screen player as the window shows it: what it plays, its frames, and its close button.
// Main thread only.
class PlayerScreen {
public:
    explicit PlayerScreen(WindowDriver& driver);

    bool isShown() const { return view() != nullptr; }
    QQuickItem* view() const;
    PlayerViewModel* model() const;
    platform::media::StreamPlayerView* video() const;
    // The name of the channel it plays; empty without a player.
    QString channelName() const;
    std::uint64_t presentedFrames() const;
    // Whether a player shows, its state and its frames, for a failure's message.
    std::string describe() const;

    // Waits until a player shows and has drawn at least `count` frames of its stream.
    bool waitForFrames(std::uint64_t count = 3) const;
    // The window, grabbed, shows a coloured picture across its upper half (the test pattern's bars),
    // not a black or empty player.
    bool showsPicture() const;
    // Closes it with its close button (showing the controls first when they are hidden) and waits
    // until it is gone.
    bool close();

private:
    WindowDriver& m_driver;
};

} // namespace endtoend
