#pragma once

#include <QByteArray>

namespace platform::calendar {

// Property values of the calendar file in a form that libical reads back unchanged. libical's reader
// strips white space from both ends of a value before it decodes the escapes, and drops a property
// whose value is then empty (reporting a parser error, so the whole file is refused); its writer
// writes tabs and spaces as they are and leaves out carriage returns, form feeds and backspaces.
// RFC 5545 keeps all of these, so the app writes them in escapes that libical's reader decodes.

// The text (UTF-8) as the escaped value of a TEXT property: RFC 5545's escapes, the first character
// escaped when it is a space or a tab, and a final lone backslash, which libical's reader takes as the
// end of the value, after a value that ends in white space or is empty.
QByteArray escapedText(const QByteArray& text);

// The link as a URI value, which libical writes as it is: white space and control characters
// percent-encoded, so that no link can break a line of the file.
QByteArray escapedUri(const QByteArray& uri);

// The file with each text value that begins or ends with white space, or is empty, rewritten in the
// form above, so that libical reads it as the file holds it: files written before the app escaped
// such values keep their texts (a tab-only description is not dropped as an error). Other lines are
// left exactly as they are, so a damaged file stays damaged.
QByteArray withTextEdgesKept(const QByteArray& file);

} // namespace platform::calendar
