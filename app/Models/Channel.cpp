/*
 * Builds channels from parsed playlist entries and database records and back to records, and gives
 * a channel's URN and hash. fromParser decides the type: live unless ChannelRecordFromParser calls
 * the address a film's, and then an episode when RegexTvShowParser finds a valid season and
 * episode in the raw name. Addresses go through AddressText both ways, so stored text that does
 * not parse strictly becomes no address instead of an error.
 */
#include "app/Models/Channel.hpp"

#include "app/Models/AddressText.hpp"
#include "app/Models/ChannelRecordFromParser.hpp"
#include "app/Models/ModelHash.hpp"
#include "app/Models/RecordConversion.hpp"
#include "parser/RegexTvShowParser.hpp"

#include <string>

namespace {

// The one guide key every film and episode gets, whatever the playlist's tvg-id.
const QString filmIndexableName = QStringLiteral("avi");

std::optional<QUrl> addressOf(const std::optional<std::string>& text) {
    return AddressText::parse(RecordConversion::optional(text));
}

std::optional<std::string> textOf(const std::optional<QUrl>& address) {
    if (!address) {
        return std::nullopt;
    }
    return AddressText::text(*address).toStdString();
}

} // namespace

Channel Channel::fromParser(const ParserType& entry) {
    Channel channel;
    // Fresh ids on each call: the same entry parsed twice gives two different channels.
    channel.id = QUuid::createUuid();
    const bool isFilm = ChannelRecordFromParser::isFilmAddress(entry.url);
    channel.channelType = isFilm ? TVKDB::ChannelType::vod : TVKDB::ChannelType::live;
    channel.indexableName = isFilm ? filmIndexableName : QString::fromStdString(entry.indexableName);
    channel.order = entry.order;
    // An entry without an address keeps the empty text, since url is not optional; posterURL is
    // left unset here.
    channel.url = entry.url ? QString::fromStdString(*entry.url) : QString();
    channel.logoURL = addressOf(entry.logo);
    channel.name = QString::fromStdString(entry.name);
    channel.nameRaw = QString::fromStdString(entry.nameRaw);
    channel.isFavourite = false;
    channel.sectionId = QUuid::createUuid();
    // Every parsed entry starts new, not favourite and unlocked.
    channel.isNew = true;
    channel.isLocked = false;

    // Only films can be episodes: a live stream stays live whatever its name says.
    if (isFilm) {
        // Only a valid parse changes anything: the type becomes tvSerie and name the series' name,
        // while nameRaw keeps the full text.
        if (const auto show = TVKParser::RegexTvShowParser::parse(entry.nameRaw); show && show->isValid()) {
            channel.channelType = TVKDB::ChannelType::tvSerie;
            channel.seasonNumber = show->season;
            channel.episodeNumber = show->episode;
            channel.name = QString::fromStdString(show->name);
        }
    }
    return channel;
}

Channel Channel::fromDao(const Dao& record) {
    Channel channel;
    channel.id = RecordConversion::uuid(record.id);
    channel.indexableName = QString::fromStdString(record.indexableName);
    channel.order = record.order;
    channel.seasonNumber = record.seasonNumber;
    channel.episodeNumber = record.episodeNumber;
    channel.url = QString::fromStdString(record.url);
    channel.posterURL = addressOf(record.posterUrl);
    channel.logoURL = addressOf(record.logoUrl);
    channel.name = QString::fromStdString(record.name);
    channel.nameRaw = QString::fromStdString(record.nameRaw);
    channel.isFavourite = record.isFavourite;
    channel.sectionId = RecordConversion::uuid(record.sectionId);
    channel.channelType = record.channelType;
    channel.isNew = record.isNew;
    // A record with no lock value reads as unlocked.
    channel.isLocked = record.isLocked.value.value_or(false);
    return channel;
}

Channel::Dao Channel::toDao() const {
    Dao record;
    record.id = RecordConversion::uuid(id);
    record.indexableName = indexableName.toStdString();
    record.order = order;
    record.seasonNumber = seasonNumber;
    record.episodeNumber = episodeNumber;
    record.url = url.toStdString();
    record.posterUrl = textOf(posterURL);
    record.logoUrl = textOf(logoURL);
    record.name = name.toStdString();
    record.nameRaw = nameRaw.toStdString();
    record.isFavourite = isFavourite;
    record.sectionId = RecordConversion::uuid(sectionId);
    record.channelType = channelType;
    record.isNew = isNew;
    return record;
}

// Uses the same id conversion as toDao, so the URN carries the id that toDao writes into the
// record.
TVKDB::EntityUrn Channel::entityUrn() const {
    return TVKDB::EntityUrn::fromUuid(RecordConversion::uuid(id), TVKDB::EntityUrnType::channel);
}

// Hashes every field, isLocked included, as the defaulted operator== compares them all: channels
// differing only in lock state are unequal and usually hash apart.
size_t qHash(const Channel& channel, size_t seed) {
    return ModelHash(seed)
        .add(channel.id)
        .add(channel.indexableName)
        .add(channel.order)
        .add(channel.seasonNumber)
        .add(channel.episodeNumber)
        .add(channel.url)
        .add(channel.posterURL)
        .add(channel.logoURL)
        .add(channel.name)
        .add(channel.nameRaw)
        .add(channel.isFavourite)
        .add(channel.sectionId)
        .add(channel.channelType)
        .add(channel.isNew)
        .add(channel.isLocked)
        .value();
}
