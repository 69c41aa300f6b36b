/*
 * Registers the detail screens: a film with a Tab variant, a locked film at a smaller size, a
 * series, and the picture gallery.
 */
#include "../ScreenshotScene.hpp"

namespace {

// There is no `ready`, so the tour waits until two grabs 400 ms apart are the same.
const ScreenshotScene film{"vod-channel-detail", {900, 900}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

VodChannelDetailView {
    channel: Demo.channel("Copper Meridian")
}
)qml"};
const ScreenshotRegistration filmView{film};
// Tab from the screen's start: its first control, play.
const ScreenshotRegistration filmKeys{
    withKeys(film, "vod-channel-detail-keyboard", "readonly property var keys: [Qt.Key_Tab]")};

// Locked Film is used here, and the scene's name records that its screen shows the not-found
// state.
const ScreenshotRegistration unknownFilm{{"vod-channel-detail-not-found", {700, 500}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

VodChannelDetailView {
    channel: Demo.channel("Locked Film")
}
)qml"}};

const ScreenshotRegistration serie{{"tv-serie-detail", {900, 900}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

TvSerieDetailView {
    channel: Demo.channel("Hollow Tide")
}
)qml"}};

// The poster addresses come from the demo picture server's poster pictures. The second entry has
// an empty list, so the gallery shows a menu entry without pictures.
const ScreenshotRegistration gallery{{"horizontal-gallery", {700, 600}, R"qml(
import QtQuick
import Taloven
import TalovenDemo

HorizontalGalleryView {
    items: [
        { "imageURLs": [Demo.pictureUrl("poster-copper-meridian"), Demo.pictureUrl("poster-hollow-tide")], "menuName": "Posters", "menuSystemImage": "photo" },
        { "imageURLs": [], "menuName": "Backdrop", "menuSystemImage": "photo.on.rectangle.angled" }
    ]
}
)qml"}};

} // namespace
