#pragma once

#include <QString>

// Whether a typed text is an address the playlist download can fetch: it parses as an address,
// its scheme is http or https and it names a host.
struct WebAddressCheck {
    static bool isWebAddress(const QString& text);
};
