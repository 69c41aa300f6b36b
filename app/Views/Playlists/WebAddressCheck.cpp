/*
 * Parses the text with AddressText and rejects it when parsing fails, when the scheme is neither
 * http nor https, or when the host is empty.
 */
#include "app/Views/Playlists/WebAddressCheck.hpp"

#include "app/Models/AddressText.hpp"

bool WebAddressCheck::isWebAddress(const QString& text) {
    const auto address = AddressText::parse(text);
    if (!address) {
        return false;
    }
    const auto scheme = address->scheme();
    return (scheme == u"http" || scheme == u"https") && !address->host().isEmpty();
}
