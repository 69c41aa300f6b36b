/*
 * Lists, searches, locks and unlocks sections through the async database. A listing or search runs
 * one cancellable read: it fetches the section rows, then withCounts counts each section's
 * channels on the same connection, checking the token before each section. lockUnlock writes or
 * deletes one locked-item record keyed by the section's entity URN. It then patches the caller's
 * list copy instead of reading the sections again.
 */
#include "app/Stores/SectionsStore.hpp"

#include "app/Models/RecordConversion.hpp"
#include "database/LockedItemDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"

#include <algorithm>
#include <utility>

using TVKDB::ChannelType;

// Every co_await below awaits a named task: g++ 12 can destroy the temporaries of a co_await
// expression twice (the body of a database access among them).
using TVKDB::SectionDao;

namespace {

using platform::sql::Cancellation;

// Converts the listed rows and counts each section's channels, on the listing's connection; a
// superseded listing stops between two sections too.
std::vector<Section> withCounts(platform::sql::Database& c, const std::vector<SectionDao>& rows,
                                std::optional<ChannelType> channelType, const Cancellation& cancellation) {
    std::vector<Section> sections;
    sections.reserve(rows.size());
    for (const auto& row : rows) {
        // Checked before each row, so a cancelled listing throws midway. A token that fires after
        // the last section no longer stops the result.
        cancellation.throwIfCancelled();
        auto section = Section::fromDao(row);
        // One count query per section, filtered by the same channel type as the listing itself.
        section.numberOfChannels = SectionDao::channelCount(c, row.id, channelType);
        sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace

SectionsStore::SectionsStore(AsyncDatabase& database, QObject* parent)
    : QObject(parent)
    , m_database(database) {}

QCoro::Task<std::vector<Section>> SectionsStore::getSections(Playlist playlist,
                                                             std::optional<ChannelType> channelType,
                                                             Cancellation cancellation) {
    const auto playlistId = RecordConversion::uuid(playlist.id);
    auto read =
        m_database.read(cancellation, [playlistId, channelType, cancellation](platform::sql::Database& c) {
            return withCounts(c, SectionDao::byPlaylistAndType(c, playlistId, channelType), channelType,
                              cancellation);
        });
    co_return co_await std::move(read);
}

QCoro::Task<std::vector<Section>> SectionsStore::searchSections(QString name,
                                                                std::optional<ChannelType> channelType,
                                                                Playlist playlist,
                                                                Cancellation cancellation) {
    const auto pattern = name.toStdString();
    const auto playlistId = RecordConversion::uuid(playlist.id);
    auto read = m_database.read(
        cancellation, [pattern, playlistId, channelType, cancellation](platform::sql::Database& c) {
            return withCounts(c, SectionDao::search(c, pattern, channelType, playlistId), channelType,
                              cancellation);
        });
    co_return co_await std::move(read);
}

QCoro::Task<std::vector<Section>> SectionsStore::lockUnlock(Section section, std::vector<Section> sections) {
    const auto urn = section.entityUrn();
    // isLocked is the state the screen shows before the toggle: true means unlock.
    if (section.isLocked) {
        auto write = m_database.write(
            [urn](platform::sql::Database& c) { return TVKDB::LockedItemDao::deleteByEntityUrn(urn, c); });
        const auto deleted = co_await std::move(write);
        // Nothing was deleted, because no lock record existed for this URN. The list is returned
        // as given and no entry is flipped.
        if (deleted == 0) {
            co_return sections;
        }
    } else {
        auto write = m_database.write([urn](platform::sql::Database& c) {
            // The new lock record gets a fresh random id and the section's entity URN.
            platform::sql::save(c, TVKDB::LockedItemDao{TVKDB::Uuid::random(), urn});
        });
        co_await std::move(write);
    }
    // Matches by id and patches only the first match. A section missing from the list leaves the
    // list unchanged, though the database was still written.
    const auto entry =
        std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.id == section.id; });
    if (entry != sections.end()) {
        *entry = section;
        // The entry takes all of the passed section's fields, with the lock flag inverted. For
        // example, a section passed with isLocked false comes back locked in the list.
        entry->isLocked = !section.isLocked;
    }
    co_return sections;
}
