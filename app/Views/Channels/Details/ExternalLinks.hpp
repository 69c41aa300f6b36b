#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The outside pages a detail screen opens from backend data: only web pages (http or https with a
// host) leave the app, so a text from the backend can never start another program or open a file.
class ExternalLinks {
public:
    // The address the text forms when it is a web page; none otherwise.
    static std::optional<QUrl> webPage(const QString& text);
    // The IMDb title page of an id of the form "tt" followed by digits; none for any other id.
    static std::optional<QUrl> imdbTitlePage(const std::optional<QString>& imdbId);
};
