#pragma once

#include <QString>

// The M3U address of an Xtream Codes panel login.
struct XtreamCodesAddress {
    // The base address without its trailing "/", "/get.php?username=", the user name,
    // "&password=", the password and "&type=m3u_plus&output=ts". The user name and the password are
    // percent-encoded, so that "#", "&", "+", "%" or a space reach the panel as typed.
    static QString build(const QString& baseURL, const QString& username, const QString& password);
};
