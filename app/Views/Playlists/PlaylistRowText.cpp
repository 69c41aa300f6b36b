/*
 * Builds the status text shown under a playlist row from the playlist's processing state and
 * channel count. It also decides which states count as processing. Translations are looked up
 * under the row view's context, with English fallbacks for the plural channel count.
 */
#include "app/Views/Playlists/PlaylistRowText.hpp"

#include <QCoreApplication>

namespace {
// Translations are looked up under the row view's context rather than this type's name.
constexpr const char* context = "PlaylistListItemView";
}

QString PlaylistRowText::statusLine(const Playlist& playlist) {
    switch (playlist.state) {
    case State::none:
        // A missing channel count is shown as zero, for example "0 channels".
        return channelCount(playlist.numberOfChannels.value_or(0));
    case State::error:
        return QCoreApplication::translate(context, "Error");
    default: {
        auto name = QString::fromLatin1(caseName(playlist.state));
        // Capitalizes only the first letter of the state's case name.
        name[0] = name[0].toUpper();
        return name;
    }
    }
}

QString PlaylistRowText::channelCount(qint64 count) {
    // Qt's %n plural lookup takes an int, so the count is narrowed here; the English fallback
    // below formats the full qint64.
    const auto n = static_cast<int>(count);
    const auto translated = QCoreApplication::translate(context, "%n channel(s)", nullptr, n);
    // Without an installed translation the key comes back as it is: use the English forms.
    if (!translated.contains(QStringLiteral("(s)"))) {
        return translated;
    }
    // Example: 1 gives "1 channel"; 0 and 5 give "0 channels" and "5 channels".
    return count == 1 ? QStringLiteral("1 channel") : QStringLiteral("%1 channels").arg(count);
}

bool PlaylistRowText::isProcessing(State state) {
    // Every state other than none and error is treated as a processing step.
    return state != State::none && state != State::error;
}
