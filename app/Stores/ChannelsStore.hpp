#pragma once

#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/Recent.hpp"
#include "app/Stores/ChannelsStoreGrouping.hpp"
#include "backend/ChannelService.hpp"
#include "database/ChannelType.hpp"
#include "database/Date.hpp"
#include "platform/sql/Cancellation.hpp"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The screens' access to the stored channels: the lists of the browser, the player's zapping list,
// one channel, a channel's recent entry, and the user's changes to a channel (favourite, lock,
// recent removal, recent save). Every operation is one database access; the changes hand back the
// screen's list patched in memory instead of reading again. Holds only its dependencies; nothing
// is logged or reported here, every error goes to the caller with its own type. The lists are read,
// converted and grouped off the main thread; those a screen may supersede take a token that stops
// them (platform::sql::ReadCancelled). Main thread only.
class ChannelsStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ChannelsStore is made by the app at start-up")
public:
    using Clock = std::function<TVKDB::Date()>;

    // `now` dates the recent entries.
    ChannelsStore(AsyncDatabase& database, std::shared_ptr<const TVKAPI::ChannelService> channelService,
                  Clock now = systemClock(), QObject* parent = nullptr);

    static Clock systemClock();

    // Used by the live channel rows for their pictures; no operation here calls it.
    const std::shared_ptr<const TVKAPI::ChannelService>& channelService() const noexcept {
        return m_channelService;
    }

    // The section's channels, one key per requested type (all three when none), also when empty:
    // live and vod in ascending order (films without a guide name left out), tvSerie one entry per
    // series.
    QCoro::Task<GroupedChannels> getChannels(QUuid sectionId, std::optional<TVKDB::ChannelType> channelType,
                                             platform::sql::Cancellation cancellation = {});
    // The whole section of the channel under each requested type the channel itself has; tvSerie is
    // always an empty list.
    QCoro::Task<GroupedChannels> getChannelsInSameSection(QUuid channelId,
                                                          std::optional<TVKDB::ChannelType> channelType);
    // Channels whose name contains the text (a LIKE pattern: "%" and "_" are wildcards), one per
    // name, keyed by the types found.
    QCoro::Task<GroupedChannels> search(QString text, std::optional<TVKDB::ChannelType> channelType,
                                        std::optional<QUuid> sectionId,
                                        platform::sql::Cancellation cancellation = {});
    // The favourites of every playlist, one per name; an empty filter filters nothing.
    QCoro::Task<GroupedChannels> getFavourites(std::optional<TVKDB::ChannelType> channelType, QString filter,
                                               platform::sql::Cancellation cancellation = {});
    // The ten most recently watched channels, newest first, one per name.
    QCoro::Task<GroupedChannels> getRecents(std::optional<TVKDB::ChannelType> channelType, QString filter,
                                            platform::sql::Cancellation cancellation = {});
    QCoro::Task<std::optional<Recent>> getRecent(Channel channel);
    // With its lock state; none when no channel has the id.
    QCoro::Task<std::optional<Channel>> getChannel(QUuid id);

    // Stores the position (seconds) as the channel's one recent entry, dated now; an existing entry
    // keeps its id.
    QCoro::Task<> saveRecent(Channel channel, double position);
    // Inverts the stored favourite mark; throws platform::sql::RecordNotFoundError when the channel's
    // row is gone, and then no list is answered.
    QCoro::Task<GroupedChannels> toggleFavourite(Channel channel, GroupedChannels groupedChannels);
    // Deletes the channel's recent entry; the entry leaves the list only when a row was deleted.
    QCoro::Task<GroupedChannels> deleteRecent(Channel channel, GroupedChannels groupedChannels);
    // Locks (isLocked false) or unlocks (isLocked true) the channel, by the given value and not by the
    // database; an unlock that deleted nothing answers the list unchanged.
    QCoro::Task<GroupedChannels> lockUnlock(Channel channel, GroupedChannels groupedChannels);

    // Whether playing the channel needs the owner's authentication: its own lock (the value's mark or
    // a stored lock entry), its section's or its section's playlist's lock entry. One read.
    QCoro::Task<bool> isEffectivelyLocked(Channel channel);

private:
    AsyncDatabase& m_database;
    std::shared_ptr<const TVKAPI::ChannelService> m_channelService;
    Clock m_now;
};
