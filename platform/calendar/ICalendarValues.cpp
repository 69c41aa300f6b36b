#include "platform/calendar/ICalendarValues.hpp"

#include <QByteArrayList>
#include <libical/ical.h>
#include <optional>

namespace platform::calendar {
namespace {

// White space as libical's reader strips it (isspace in the C locale).
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// An escaped value whose ends libical's reader keeps: a first space or tab is escaped ("\ " reads as
// a space), and a value that ends in white space or is empty gets a final lone backslash.
QByteArray withEdgesKept(QByteArray value) {
    if (value.startsWith(' ')) {
        value.replace(0, 1, "\\ ");
    } else if (value.startsWith('\t')) {
        value.replace(0, 1, "\\t");
    }
    if (value.isEmpty() || isSpace(value.back())) {
        value += '\\';
    }
    return value;
}

bool isTextProperty(const QByteArray& name) {
    const auto kind = icalproperty_kind_to_value_kind(icalproperty_string_to_kind(name.constData()));
    return kind == ICAL_TEXT_VALUE || kind == ICAL_X_VALUE;
}

// The unfolded content line with its text value's ends kept; nothing when it needs no change. A value
// of a type named by a VALUE parameter is left to libical.
std::optional<QByteArray> lineWithEdgesKept(const QByteArray& line) {
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            colon = i;
        }
    }
    if (colon < 0) {
        return std::nullopt;
    }
    const QByteArray head = line.first(colon);
    const QByteArray value = line.sliced(colon + 1);
    if (!value.isEmpty() && !isSpace(value.front()) && !isSpace(value.back())) {
        return std::nullopt;
    }
    const qsizetype nameEnd = head.indexOf(';');
    if (!isTextProperty(nameEnd < 0 ? head : head.first(nameEnd)) || head.toUpper().contains(";VALUE=")) {
        return std::nullopt;
    }
    return head + ':' + withEdgesKept(value);
}

QByteArray withoutCr(const QByteArray& line) {
    return line.endsWith('\r') ? line.chopped(1) : line;
}

} // namespace

QByteArray escapedText(const QByteArray& text) {
    QByteArray value;
    value.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case ';':
            value += "\\;";
            break;
        case ',':
            value += "\\,";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\r':
            value += "\\r";
            break;
        case '\f':
            value += "\\f";
            break;
        case '\b':
            value += "\\b";
            break;
        default:
            value += c;
        }
    }
    return withEdgesKept(value);
}

QByteArray escapedUri(const QByteArray& uri) {
    QByteArray value;
    value.reserve(uri.size());
    for (const char c : uri) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f) {
            value += '%' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        } else {
            value += c;
        }
    }
    return value;
}

QByteArray withTextEdgesKept(const QByteArray& file) {
    const QByteArrayList lines = file.split('\n');
    QByteArrayList result;
    for (qsizetype first = 0; first < lines.size();) {
        // A content line and the lines folded off it, each of which begins with a space or a tab.
        QByteArray unfolded = withoutCr(lines[first]);
        qsizetype next = first + 1;
        for (; next < lines.size() && (lines[next].startsWith(' ') || lines[next].startsWith('\t')); ++next) {
            unfolded += withoutCr(lines[next]).sliced(1);
        }
        if (const auto kept = lineWithEdgesKept(unfolded)) {
            result.append(lines[next - 1].endsWith('\r') ? *kept + '\r' : *kept);
        } else {
            result.append(lines.mid(first, next - first));
        }
        first = next;
    }
    return result.join('\n');
}

} // namespace platform::calendar
