#pragma once

#include "app/Models/Channel.hpp"
#include "app/Views/Screen/ScreenModel.hpp"
#include "platform/web/WebPageOpener.hpp"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the film and series screens share: the channel the presenter gives once, its favourite mark
// (shown at once, then the presenter's stored one), the loading and "content not found" state with
// the bar's title, and outside pages opened in the desktop's browser. Play and favourite go to the
// presenter through `actionRequested`. Main thread only.
class ChannelDetailViewModel : public ScreenModel {
    Q_OBJECT
    QML_ANONYMOUS
    // The Channel value, given once by the presenter.
    Q_PROPERTY(QVariant channel READ channelValue WRITE setChannelValue NOTIFY channelChanged)
    Q_PROPERTY(QString name READ name NOTIFY channelChanged)
    Q_PROPERTY(bool isFavourite READ isFavourite NOTIFY channelChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool contentNotFound READ contentNotFound NOTIFY stateChanged)
    Q_PROPERTY(QString barTitle READ barTitle NOTIFY stateChanged)
public:
    explicit ChannelDetailViewModel(QObject* parent = nullptr);

    // Tests give a double; the desktop's browser otherwise.
    void setPageOpener(platform::web::WebPageOpener* opener) noexcept { m_opener = opener; }
    // Takes the environment's page opener, unless one was given.
    void classBegin() override;

    const Channel& channel() const noexcept { return m_channel; }
    void setChannel(Channel channel);
    QVariant channelValue() const;
    void setChannelValue(const QVariant& value);
    QString name() const { return m_channel.name; }
    bool isFavourite() const noexcept { return m_channel.isFavourite; }

    bool isLoading() const noexcept { return m_isLoading; }
    bool contentNotFound() const noexcept { return m_contentNotFound; }
    // The channel's name once the content was not found; empty otherwise.
    QString barTitle() const;

    Q_INVOKABLE void favourite();
    // The presenter's stored channel after a favourite (or the channel unchanged after a failure).
    Q_INVOKABLE void favouriteStored(const QVariant& channel);

signals:
    void channelChanged();
    void stateChanged();
    // "play" or "favourite" with a Channel value, for the presenter.
    void actionRequested(const QVariant& channel, const QString& action);

protected:
    void setLoading(bool loading);
    // The end of a load: "content not found" unless it found the information.
    void finishLoading(bool found);
    // Opens the page in the desktop's browser; false without a page or an opener.
    bool open(const std::optional<QUrl>& page) const;

private:
    platform::web::WebPageOpener* m_opener = nullptr;
    Channel m_channel;
    bool m_isLoading = false;
    bool m_contentNotFound = false;
};
