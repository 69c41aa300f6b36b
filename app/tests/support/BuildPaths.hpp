#pragma once

#include <QString>

// Files of the checkout and of the build that tests open or start. Their absolute paths are compiled
// into this one small source only: on a test's own compile line they would keep that test out of the
// compiler cache in every other clone.
namespace testsupport {

// Five seconds of a 720p test pattern with two audio tracks and a subtitle track.
QString testPatternMedia();
// Forty seconds of a small test pattern, long enough to resume within it.
QString longPatternMedia();
// Two minutes of a small test pattern with a subtitle track.
QString subtitledPatternMedia();
// The app's own program, for tests that start it as a second process.
QString appProgram();

} // namespace testsupport
