#pragma once

// Folders of the checkout and of the build that benchmarks read or fill. They are compiled into one
// small source of their own: an absolute path on a benchmark's own compile line would keep that
// benchmark out of the compiler cache in every other clone.

namespace benchsupport {

// The build folder's cache of generated benchmark inputs (database files).
const char* benchCacheFolder();
// The committed 720p media fixture.
const char* mediaFixturePath();

} // namespace benchsupport
