/*
 * Holds the fixed set of video extensions in a function-local static that is built once, on the
 * first call.
 */
#include "app/Models/VideoFileExtensions.hpp"

const QSet<QString>& videoFileExtensions() {
    static const QSet<QString> extensions{
        QStringLiteral("mp4"), QStringLiteral("MP4"), QStringLiteral("mkv"),
        QStringLiteral("MKV"), QStringLiteral("avi"), QStringLiteral("AVI"),
    };
    return extensions;
}
