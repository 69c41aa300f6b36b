#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// A web page's address: an http or https address with a host; none for anything else.
namespace WebPageAddress {
std::optional<QUrl> parse(const QString& text);
}
