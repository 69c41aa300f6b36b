#pragma once

#include <QQmlAbstractUrlInterceptor>

namespace platform::images {

// Keeps addresses of local files and inline data out of every URL that QML code assigns (an Image's
// source among them): they become empty. The app's own QML and pictures live under qrc: and
// image:, which pass; remote pictures load through the image pipeline's checks.
class PictureUrlInterceptor final : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override;
};

} // namespace platform::images
