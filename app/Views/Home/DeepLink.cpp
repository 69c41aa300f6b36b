/*
 * Parses the app's play link by hand from the raw text. The URL is checked character by character
 * and cut at its fragment, then the scheme, host, query and channelId item are taken in turn, each
 * compared exactly; any mismatch gives none. Escapes are decoded only in the host, the query item
 * names and the value. The value must then be a UUID in the strict hyphenated form.
 */
#include "app/Views/Home/DeepLink.hpp"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

namespace DeepLink {
namespace {

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The characters a URL may hold as written (unreserved, reserved and "%" escapes); a text with
// any other cannot be split into components.
bool isUrlText(QStringView text) {
    static const QString allowed = QStringLiteral("-._~:/?#[]@!$&'()*+,;=");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%') {
            // An escape needs two hex digits after the percent sign, so a text ending in "a%4" is
            // rejected.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
                return false;
            }
            // This skips the two digits, and with the loop's own increment all three characters of
            // the escape are consumed.
            i += 2;
            continue;
        }
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!plain && !allowed.contains(c)) {
            return false;
        }
    }
    return true;
}

bool isScheme(QStringView scheme) {
    if (scheme.isEmpty() ||
        !((scheme[0] >= u'a' && scheme[0] <= u'z') || (scheme[0] >= u'A' && scheme[0] <= u'Z'))) {
        return false;
    }
    for (const QChar c : scheme) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'+' || c == u'-' || c == u'.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

QString decoded(QStringView text) {
    // Escapes are undone on the UTF-8 bytes and the result is read back as UTF-8, so a multi-byte
    // escape sequence decodes to a single character.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// The host of an authority: without the user part and the port, escapes decoded.
QString hostOf(QStringView authority) {
    if (const auto at = authority.lastIndexOf(u'@'); at >= 0) {
        authority = authority.mid(at + 1);
    }
    // A bracketed host keeps its colons, so in "[::1]:80" nothing is cut and the port stays
    // attached.
    if (!authority.startsWith(u'[')) {
        if (const auto colon = authority.indexOf(u':'); colon >= 0) {
            authority = authority.first(colon);
        }
    }
    return decoded(authority);
}

} // namespace

std::optional<QUuid> strictUuid(const QString& text) {
    // The text must be exactly 36 characters, with hyphens at 8, 13, 18 and 23 and hex digits
    // everywhere else, so braces or a missing hyphen fail before QUuid parses it.
    if (text.size() != 36) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != u'-' : !isHex(text[i])) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

std::optional<QUuid> channelId(const QString& rawUrl) {
    // 1. Split into components; a text that is no URL stops here.
    if (!isUrlText(rawUrl)) {
        return std::nullopt;
    }
    QStringView rest(rawUrl);
    // The fragment is dropped first, so a '?' or '/' inside it can neither end the scheme nor open
    // the query.
    if (const auto hash = rest.indexOf(u'#'); hash >= 0) {
        rest = rest.first(hash);
    }
    const auto colon = rest.indexOf(u':');
    const auto firstDelimiter = [&] {
        qsizetype at = rest.size();
        for (const QChar c : {u'/', u'?'}) {
            if (const auto found = rest.indexOf(c); found >= 0 && found < at) {
                at = found;
            }
        }
        return at;
    }();
    // 2. The scheme, exactly.
    if (colon < 0 || colon > firstDelimiter || !isScheme(rest.first(colon)) ||
        rest.first(colon) != u"taloven") {
        return std::nullopt;
    }
    rest = rest.mid(colon + 1);
    // 3. The host, exactly; a URL without an authority has none.
    if (!rest.startsWith(u"//")) {
        return std::nullopt;
    }
    rest = rest.mid(2);
    qsizetype authorityEnd = rest.size();
    for (const QChar c : {u'/', u'?'}) {
        if (const auto found = rest.indexOf(c); found >= 0 && found < authorityEnd) {
            authorityEnd = found;
        }
    }
    if (hostOf(rest.first(authorityEnd)) != u"play") {
        return std::nullopt;
    }
    // 4. A query.
    const auto question = rest.indexOf(u'?');
    if (question < 0) {
        return std::nullopt;
    }
    const auto query = rest.mid(question + 1);
    // 5. The first item named "channelId".
    for (const auto item : query.split(u'&')) {
        const auto equals = item.indexOf(u'=');
        const auto name = equals < 0 ? item : item.first(equals);
        if (decoded(name) != u"channelId") {
            continue;
        }
        // 6. It must have a value; 7. a UUID.
        if (equals < 0) {
            return std::nullopt;
        }
        return strictUuid(decoded(item.mid(equals + 1)));
    }
    return std::nullopt;
}

} // namespace DeepLink
