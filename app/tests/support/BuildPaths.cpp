/*
 * Turns the fixture and program paths defined for the build into strings, so that only this one
 * source is compiled with those absolute paths.
 */
#include "BuildPaths.hpp"

namespace testsupport {

QString testPatternMedia() {
    return QStringLiteral(TALOVEN_MEDIA_FIXTURE);
}

QString longPatternMedia() {
    return QStringLiteral(TALOVEN_LONG_MEDIA_FIXTURE);
}

QString subtitledPatternMedia() {
    return QStringLiteral(TALOVEN_SUBTITLED_MEDIA_FIXTURE);
}

QString appProgram() {
    return QStringLiteral(TALOVEN_BINARY);
}

} // namespace testsupport
