#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// The app's link "taloven://play?channelId=<id>", read from the raw text: QUrl would lower-case the
// scheme and the host, which must match exactly. Anything else gives none.
namespace DeepLink {

std::optional<QUuid> channelId(const QString& rawUrl);

// Only the hyphenated 8-4-4-4-12 hexadecimal form, letters of either case; no braces.
std::optional<QUuid> strictUuid(const QString& text);

} // namespace DeepLink
