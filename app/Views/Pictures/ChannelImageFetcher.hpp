#pragma once

#include "app/Models/Channel.hpp"

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

class AppEnvironment;

// How a ChannelImage finds the address of a channel's picture: the live row's logo, a film's or a
// series' poster. fetch() answers an address, none when the channel has no picture, or throws. It
// may run after its object is gone, so it copies what it needs before its first co_await. Made in
// QML, a fetcher takes its services from the engine's AppEnvironment; tests set them directly.
// Main thread only.
class ChannelImageFetcher : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("use one of the fetchers: LiveChannelLogoFetcher, VodPosterFetcher, TvSeriePosterFetcher")
public:
    using QObject::QObject;

    virtual QCoro::Task<std::optional<QUrl>> fetch(Channel channel) = 0;

    void classBegin() override;
    void componentComplete() override {}

protected:
    virtual void takeEnvironment(const AppEnvironment& environment) = 0;
};

// A service's text as a picture address: none when it is empty or no absolute address.
std::optional<QUrl> pictureAddress(const QString& text);
