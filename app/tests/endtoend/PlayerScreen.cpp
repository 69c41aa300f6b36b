/*
 * Finds the player in the window through the WindowDriver by the object name playerView. It
 * reaches the player's view model and video item as children of that item. Every accessor
 * therefore gives null, empty or zero while no player shows. Waits poll these accessors through
 * WindowDriver::waitUntil. close() works the real controls: a tap on the video reveals hidden
 * controls, then it clicks the close button inside them and waits for the player item to leave the
 * window.
 */
#include "PlayerScreen.hpp"

#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/StreamPlayerView.hpp"

#include <QQuickItem>
#include <QQuickWindow>

namespace endtoend {

PlayerScreen::PlayerScreen(WindowDriver& driver)
    : m_driver(driver) {}

QQuickItem* PlayerScreen::view() const {
    return m_driver.find(QStringLiteral("playerView"));
}

PlayerViewModel* PlayerScreen::model() const {
    // Looked up afresh on each call, so a player that was closed and reopened is found again and a
    // deleted one is never held.
    auto* shown = view();
    return shown ? shown->findChild<PlayerViewModel*>() : nullptr;
}

platform::media::StreamPlayerView* PlayerScreen::video() const {
    auto* shown = view();
    return shown ? shown->findChild<platform::media::StreamPlayerView*>() : nullptr;
}

QString PlayerScreen::channelName() const {
    auto* player = model();
    return player ? player->channel().name : QString();
}

std::uint64_t PlayerScreen::presentedFrames() const {
    auto* shown = video();
    return shown ? shown->presentedFrames() : 0;
}

std::string PlayerScreen::describe() const {
    auto* player = model();
    if (!player) {
        return "no player shown";
    }
    // Example results: "player state 2, frames drawn: 40", or "player state none, frames drawn: 0"
    // when the model has no state yet.
    return "player state " +
           (player->hasState() ? std::to_string(player->stateValue()) : std::string("none")) +
           ", frames drawn: " + std::to_string(presentedFrames());
}

bool PlayerScreen::waitForFrames(std::uint64_t count) const {
    // presentedFrames() reads zero without a player, so this one condition also covers the player
    // not having appeared yet.
    return WindowDriver::waitUntil([&] { return presentedFrames() >= count; });
}

bool PlayerScreen::showsPicture() const {
    auto& window = m_driver.window();
    const auto shot = window.grabWindow();
    // A failed grab counts as no picture rather than as an error.
    if (shot.isNull()) {
        return false;
    }
    // One line a quarter down, clear of the controls: most of it in colour.
    const int y = shot.height() / 4;
    int samples = 0;
    int coloured = 0;
    // Samples every 16th pixel. A shot 1100 pixels wide gives 69 samples (x = 0 to 1088), so at
    // least 35 need a saturation above 60. A black or grey frame has almost no saturation and
    // fails.
    for (int x = 0; x < shot.width(); x += 16, ++samples) {
        coloured += shot.pixelColor(x, y).saturation() > 60 ? 1 : 0;
    }
    return samples > 0 && coloured * 2 > samples;
}

bool PlayerScreen::close() {
    auto* player = model();
    if (!player) {
        return false;
    }
    // The close button is reached only through the controls. When they are hidden, a tap must
    // reveal them, and the wait must see shouldHideControls() turn false before the button is
    // searched for.
    if (player->shouldHideControls()) {
        // A tap on the picture brings the controls back.
        if (!m_driver.click(video()) || !WindowDriver::waitUntil([&] {
                auto* shown = model();
                return shown && !shown->shouldHideControls();
            })) {
            return false;
        }
    }
    auto* controls = m_driver.find(QStringLiteral("playerControls"));
    // The button is searched inside the controls item, not the whole window, so no other item
    // named closeButton can be clicked instead.
    if (!controls || !m_driver.click(WindowDriver::findIn(controls, QStringLiteral("closeButton")))) {
        return false;
    }
    // Success means the player item has left the window, not only that the click was sent.
    return WindowDriver::waitUntil([&] { return !isShown(); });
}

} // namespace endtoend
