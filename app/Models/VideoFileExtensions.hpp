#pragma once

#include <QSet>
#include <QString>

// The stream-address extensions that make a parsed entry a film (or a series episode): "mp4",
// "MP4", "mkv", "MKV", "avi", "AVI", compared exactly ("Mp4" is not one of them). Built on first
// use and shared, read-only, for the life of the process.
const QSet<QString>& videoFileExtensions();
