#pragma once

// A Qt header before the models: moc cannot read <concepts> unless one came first.
// clang-format off
#include <QObject>
// clang-format on

#include "app/Models/Channel.hpp"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace platform::media {
class VlcInstance;
}

// Presents the full-screen player for one channel above everything else in the window (the
// PlayerCover that HomeView hosts shows it). A screen presents through its view-model in C++
// (`present(channel)`) or from QML (`PlayerPresenter.present(channelInAVariant)`); it learns of the
// close by `dismissed`. Presenting another channel while the player shows replaces the player;
// presenting the same channel (by id) changes nothing. One per engine; main thread only.
class PlayerPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPresenting READ isPresenting NOTIFY presentationChanged)
    // The Channel presented, in a QVariant; invalid while nothing is.
    Q_PROPERTY(QVariant channel READ channelValue NOTIFY presentationChanged)
    // Changes with every new presentation, so that the cover makes a fresh player.
    Q_PROPERTY(int presentationId READ presentationId NOTIFY presentationChanged)
    // False for the root view's own player (the deep link's), which the modal closer never closes.
    Q_PROPERTY(bool hearsModalCloser READ hearsModalCloser NOTIFY presentationChanged)
public:
    explicit PlayerPresenter(QObject* parent = nullptr);
    ~PlayerPresenter() override;

    void present(const Channel& channel);
    // The root view's own presentation: outside the modal closer's scope.
    void presentFromRoot(const Channel& channel);
    // Takes a QVariant holding a Channel; anything else is ignored.
    Q_INVOKABLE void present(const QVariant& channel);
    // Closes the player (the player calls it when it closes itself).
    Q_INVOKABLE void dismiss();

    bool isPresenting() const noexcept { return m_channel.has_value(); }
    const std::optional<Channel>& channel() const noexcept { return m_channel; }
    QVariant channelValue() const;
    int presentationId() const noexcept { return m_presentationId; }
    bool hearsModalCloser() const noexcept { return m_hearsModalCloser; }

signals:
    void presentationChanged();
    // The player of this channel closed.
    void dismissed(const QUuid& channelId);

private:
    void show(const Channel& channel, bool hearsModalCloser);

    std::optional<Channel> m_channel;
    int m_presentationId = 0;
    bool m_hearsModalCloser = true;
    // Keeps the app's one libVLC instance alive between players, so that closing a player never
    // waits for the instance to go.
    std::shared_ptr<platform::media::VlcInstance> m_vlc;
};
