/*
 * Implements the channel queries and edits, each as one read or write on AsyncDatabase whose body
 * runs on a database connection off the main thread while the result is awaited here. List reads
 * build GroupedChannels in one of three ways: per requested type (perType), in listing order
 * (groupedByOccurrence), or chunk by chunk for search. The cancellation token is given to the read
 * and is also captured, so the conversion can see it too. The edits write first and then answer
 * the caller's list, either patched through patchFirst or unchanged when nothing was deleted. The
 * database lambdas capture only values, never this.
 */
#include "app/Stores/ChannelsStore.hpp"

#include "app/Models/RecordConversion.hpp"
#include "app/Stores/ChannelsStoreConversion.hpp"
#include "app/Stores/ChunkedChannelGrouping.hpp"
#include "database/ChannelDao.hpp"
#include "database/LockedItemDao.hpp"
#include "database/RecentDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"

#include <chrono>
#include <utility>

using TVKDB::ChannelDao;

// Every co_await below awaits a named task: g++ 12 can destroy the temporaries of a co_await
// expression twice (the body of a database access among them).
using TVKDB::ChannelType;

namespace {

using platform::sql::Cancellation;

using ChannelsStoreConversion::channelsOf;
using ChannelsStoreConversion::groupedByOccurrence;

// An empty filter becomes nullopt, so the listing applies no name condition at all rather than
// matching an empty pattern.
std::optional<std::string> filterText(const QString& filter) {
    if (filter.isEmpty()) {
        return std::nullopt;
    }
    return filter.toStdString();
}

// The per-type form: every requested type gets its key, its list read by `rowsOf`.
template <typename RowsOf>
GroupedChannels perType(std::optional<ChannelType> channelType, const Cancellation& cancellation,
                        RowsOf rowsOf) {
    // Each key is assigned even when its list is empty, so every requested type appears in the
    // result.
    GroupedChannels grouped;
    for (const auto type : ChannelsStoreGrouping::requestedTypes(channelType)) {
        grouped[type] = channelsOf(rowsOf(type), cancellation);
    }
    return grouped;
}

// A listing narrowed by a name filter and a type, as the favourites and the recents are.
using FilteredListing = std::vector<ChannelDao> (*)(platform::sql::Database&,
                                                    const std::optional<std::string>&,
                                                    std::optional<ChannelType>);

// The channels of a filtered listing, grouped in the order the listing gives them.
QCoro::Task<GroupedChannels> readFilteredListing(AsyncDatabase& database, FilteredListing listing,
                                                 std::optional<std::string> nameFilter,
                                                 std::optional<ChannelType> channelType,
                                                 Cancellation cancellation) {
    // The token goes to the read and is also captured, so groupedByOccurrence can check it while
    // converting the rows already fetched.
    auto read = database.read(
        cancellation, [listing, nameFilter, channelType, cancellation](platform::sql::Database& c) {
            return groupedByOccurrence(listing(c, nameFilter, channelType), cancellation);
        });
    co_return co_await std::move(read);
}

} // namespace

ChannelsStore::ChannelsStore(AsyncDatabase& database,
                             std::shared_ptr<const TVKAPI::ChannelService> channelService, Clock now,
                             QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_channelService(std::move(channelService))
    , m_now(std::move(now)) {}

ChannelsStore::Clock ChannelsStore::systemClock() {
    return [] {
        // Seconds are floored, so recent entries carry whole-second dates; for example, 12:00:05.9
        // is stored as 12:00:05.
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    };
}

QCoro::Task<GroupedChannels> ChannelsStore::getChannels(QUuid sectionId,
                                                        std::optional<ChannelType> channelType,
                                                        Cancellation cancellation) {
    // The QUuid is converted before the read, so the lambda carries only the database key.
    const auto section = RecordConversion::uuid(sectionId);
    auto read =
        m_database.read(cancellation, [section, channelType, cancellation](platform::sql::Database& c) {
            return perType(channelType, cancellation, [&](ChannelType type) {
                // The tvSerie key uses the ordered section query; every other type uses the typed
                // query.
                if (type == ChannelType::tvSerie) {
                    return ChannelDao::bySectionOrdered(c, section);
                }
                return ChannelDao::bySectionAndType(c, section, type);
            });
        });
    co_return co_await std::move(read);
}

QCoro::Task<GroupedChannels> ChannelsStore::getChannelsInSameSection(QUuid channelId,
                                                                     std::optional<ChannelType> channelType) {
    const auto channel = RecordConversion::uuid(channelId);
    // Not cancellable: the read gets no token, and perType receives a default-constructed one.
    auto read = m_database.read([channel, channelType](platform::sql::Database& c) {
        return perType(channelType, {}, [&](ChannelType type) {
            if (type == ChannelType::tvSerie) {
                // Episodes are zapped through their series screen, not here.
                return std::vector<ChannelDao>{};
            }
            return ChannelDao::sameSection(c, channel, type);
        });
    });
    co_return co_await std::move(read);
}

QCoro::Task<GroupedChannels> ChannelsStore::search(QString text, std::optional<ChannelType> channelType,
                                                   std::optional<QUuid> sectionId,
                                                   Cancellation cancellation) {
    std::optional<TVKDB::Uuid> section;
    // Without a section id the optional stays empty and is passed on as such, so the search is not
    // tied to a section.
    if (sectionId) {
        section = RecordConversion::uuid(*sectionId);
    }
    const auto pattern = text.toStdString();
    auto read = m_database.read(
        cancellation, [pattern, channelType, section, cancellation](platform::sql::Database& c) {
            // A broad text matches most of a large library: its rows are converted while they come.
            ChunkedChannelGrouping grouping(cancellation);
            // Rows come in chunks of ChunkedChannelGrouping::chunkSize and each chunk is moved
            // into the grouping. finish() then yields the grouped result once the query has ended.
            ChannelDao::searchInChunks(
                c, pattern, channelType, section, std::nullopt, ChunkedChannelGrouping::chunkSize,
                [&grouping](std::vector<ChannelDao> rows) { grouping.add(std::move(rows)); });
            return grouping.finish();
        });
    co_return co_await std::move(read);
}

QCoro::Task<GroupedChannels> ChannelsStore::getFavourites(std::optional<ChannelType> channelType,
                                                          QString filter, Cancellation cancellation) {
    // The favourites and the recents share readFilteredListing and differ only by the ChannelDao
    // function passed in.
    auto listing = readFilteredListing(m_database, &ChannelDao::favourites, filterText(filter), channelType,
                                       std::move(cancellation));
    co_return co_await std::move(listing);
}

QCoro::Task<GroupedChannels> ChannelsStore::getRecents(std::optional<ChannelType> channelType, QString filter,
                                                       Cancellation cancellation) {
    auto listing = readFilteredListing(m_database, &ChannelDao::recents, filterText(filter), channelType,
                                       std::move(cancellation));
    co_return co_await std::move(listing);
}

QCoro::Task<std::optional<Recent>> ChannelsStore::getRecent(Channel channel) {
    // The recent entry is found by the channel's entity URN, not by its id; fetchOne answers that
    // entry or none.
    const auto urn = channel.entityUrn();
    auto read = m_database.read(
        [urn](platform::sql::Database& c) { return TVKDB::RecentDao::byEntityUrn(urn).fetchOne(c); });
    const auto row = co_await std::move(read);
    if (!row) {
        co_return std::nullopt;
    }
    co_return Recent::fromDao(*row);
}

QCoro::Task<std::optional<Channel>> ChannelsStore::getChannel(QUuid id) {
    const auto key = RecordConversion::uuid(id);
    auto read = m_database.read([key](platform::sql::Database& c) -> std::optional<Channel> {
        const auto row = platform::sql::fetchByKey<ChannelDao>(c, key);
        if (!row) {
            return std::nullopt;
        }
        auto channel = Channel::fromDao(*row);
        // A fetch by key does not join the lock rows.
        channel.isLocked = TVKDB::LockedItemDao::byEntityUrn(channel.entityUrn(), c);
        return channel;
    });
    co_return co_await std::move(read);
}

QCoro::Task<> ChannelsStore::saveRecent(Channel channel, double position) {
    const auto urn = channel.entityUrn();
    // m_now is copied into the lambda and called inside the write, so the date is taken when the
    // write runs, not when it is queued.
    auto write = m_database.write([urn, position, now = m_now](platform::sql::Database& c) {
        platform::sql::save(c, TVKDB::RecentDao{TVKDB::Uuid::random(), position, urn, now()});
    });
    co_await std::move(write);
}

QCoro::Task<GroupedChannels> ChannelsStore::toggleFavourite(Channel channel,
                                                            GroupedChannels groupedChannels) {
    // Only the mark: the model may not carry every stored text back (an address that does not parse
    // is absent in the model), so writing the whole row could erase stored values.
    auto record = channel.toDao();
    // The flip starts from the model's value, so the stored mark becomes the inverse of what the
    // screen showed, whatever the database held.
    record.isFavourite = !record.isFavourite;
    auto write = m_database.write(
        [record](platform::sql::Database& c) { platform::sql::update(c, record, {"isFavourite"}); });
    co_await std::move(write);
    // Reached only after the write returned; if the write throws, the caller's list is not
    // patched. patchFirst gets a copy of the channel with its mark flipped.
    co_return ChannelsStoreGrouping::patchFirst(std::move(groupedChannels), channel, [&](const Channel&) {
        auto changed = channel;
        changed.isFavourite = !channel.isFavourite;
        return std::optional<Channel>(changed);
    });
}

QCoro::Task<GroupedChannels> ChannelsStore::deleteRecent(Channel channel, GroupedChannels groupedChannels) {
    const auto urn = channel.entityUrn();
    auto write = m_database.write(
        [urn](platform::sql::Database& c) { return TVKDB::RecentDao::byEntityUrn(urn).deleteAll(c); });
    const auto deleted = co_await std::move(write);
    // Zero deleted rows means the channel had no recent entry, so the list is answered exactly as
    // it came.
    if (deleted == 0) {
        co_return groupedChannels;
    }
    // An empty optional from the patch removes the entry instead of replacing it.
    co_return ChannelsStoreGrouping::patchFirst(std::move(groupedChannels), channel,
                                                [](const Channel&) { return std::optional<Channel>(); });
}

QCoro::Task<GroupedChannels> ChannelsStore::lockUnlock(Channel channel, GroupedChannels groupedChannels) {
    const auto urn = channel.entityUrn();
    // Example: a channel passed as locked has its lock rows deleted, and if none existed (0
    // deleted) the list comes back unchanged; a channel passed as unlocked gets a new lock row
    // with a random id.
    if (channel.isLocked) {
        auto write = m_database.write(
            [urn](platform::sql::Database& c) { return TVKDB::LockedItemDao::deleteByEntityUrn(urn, c); });
        const auto deleted = co_await std::move(write);
        if (deleted == 0) {
            co_return groupedChannels;
        }
    } else {
        auto write = m_database.write([urn](platform::sql::Database& c) {
            platform::sql::save(c, TVKDB::LockedItemDao{TVKDB::Uuid::random(), urn});
        });
        co_await std::move(write);
    }
    // Both paths that reach here flip isLocked in the copy handed to patchFirst.
    co_return ChannelsStoreGrouping::patchFirst(std::move(groupedChannels), channel, [&](const Channel&) {
        auto changed = channel;
        changed.isLocked = !channel.isLocked;
        return std::optional<Channel>(changed);
    });
}

QCoro::Task<bool> ChannelsStore::isEffectivelyLocked(Channel channel) {
    // The mark on the value settles the answer without any database access.
    if (channel.isLocked) {
        co_return true;
    }
    const auto channelUrn = channel.entityUrn();
    const auto section = RecordConversion::uuid(channel.sectionId);
    auto read = m_database.read([channelUrn, section](platform::sql::Database& c) {
        using TVKDB::EntityUrn;
        using TVKDB::EntityUrnType;
        using TVKDB::LockedItemDao;
        // The channel's own lock entry is checked first, then its section's; the check stops at
        // the first one found.
        if (LockedItemDao::byEntityUrn(channelUrn, c) ||
            LockedItemDao::byEntityUrn(EntityUrn::fromUuid(section, EntityUrnType::section), c)) {
            return true;
        }
        // The section row is fetched only when neither of those is locked, to find its playlist; a
        // missing section row counts as not locked.
        const auto sectionRow = platform::sql::fetchByKey<TVKDB::SectionDao>(c, section);
        return sectionRow && LockedItemDao::byEntityUrn(
                                 EntityUrn::fromUuid(sectionRow->playlistId, EntityUrnType::playlist), c);
    });
    co_return co_await std::move(read);
}
