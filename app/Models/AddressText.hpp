#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>
#include <optional>

// Addresses that come as text from playlists, records and forms. A text "parses" when it is a
// well-formed address (absolute or relative) with nothing that would need escaping first: spaces,
// quotes, stray "%" and the like make it no address, as does the empty text.
struct AddressText {
    static std::optional<QUrl> parse(const QString& text);
    static std::optional<QUrl> parse(const std::optional<QString>& text);

    // The part of the path's last component after its last dot; empty when there is none. The query
    // and the fragment are not part of the path. A trailing "/" does not end the last component.
    static QString pathExtension(const QUrl& address);

    // The text an address is stored and encoded as.
    static QString text(const QUrl& address);
};
