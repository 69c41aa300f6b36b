/*
 * Hands out the two paths that the build compiles in as macros.
 */
#include "bench/support/BuildPaths.hpp"

namespace benchsupport {

const char* benchCacheFolder() {
    return TALOVEN_BENCH_CACHE_DIR;
}

const char* mediaFixturePath() {
    return TALOVEN_MEDIA_FIXTURE;
}

} // namespace benchsupport
