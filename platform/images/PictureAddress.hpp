#pragma once

#include <QUrl>

namespace platform::images {

// Pictures named by playlists and the backend are loaded only from http or https addresses with a
// host: never files, resources, data or any other scheme.
bool isLoadablePicture(const QUrl& url);

} // namespace platform::images
