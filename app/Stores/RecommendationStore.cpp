/*
 * Reads the films of a channel's section through one read on the async database and converts each
 * record into a Channel model.
 */
#include "app/Stores/RecommendationStore.hpp"

#include "app/Models/RecordConversion.hpp"
#include "database/ChannelDao.hpp"

RecommendationStore::RecommendationStore(AsyncDatabase& database, QObject* parent)
    : QObject(parent)
    , m_database(database) {}

QCoro::Task<std::vector<Channel>> RecommendationStore::getRecommendations(Channel channel,
                                                                          std::int64_t limit) {
    // Returns the read task itself rather than awaiting it. The closure captures only the
    // converted section id and the limit by value, so nothing of `channel` is used once the read
    // is queued.
    return m_database.read(
        [sectionId = RecordConversion::uuid(channel.sectionId), limit](platform::sql::Database& database) {
            std::vector<Channel> films;
            for (const auto& row :
                 TVKDB::ChannelDao::bySectionAndType(database, sectionId, TVKDB::ChannelType::vod, limit)) {
                films.push_back(Channel::fromDao(row));
            }
            return films;
        });
}
