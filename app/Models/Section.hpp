#pragma once

#include "database/EntityUrn.hpp"
#include "database/SectionDao.hpp"
#include "parser/ParserSection.hpp"

#include <QString>
#include <QUuid>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// A group of a playlist's channels (the playlist's group title). A value, identified by `id` and
// equal to another only when every field is.
struct Section {
    using ParserType = TVKParser::ParserSection;
    using Dao = TVKDB::SectionDao;

    QUuid id;
    QString name;
    // Sort key within the playlist.
    std::int64_t order = 0;
    QUuid playlistId;
    // Never stored: filled in by the sections store.
    std::optional<std::int64_t> numberOfChannels;
    // Computed from the section's lock row; never stored in the section's row.
    bool isLocked = false;

    // A new section with fresh ids (the playlist id only holds the place until the caller sets the
    // real one). Its channels are not part of the model: the caller converts them one by one.
    static Section fromParser(const ParserType& section);
    static Section fromDao(const Dao& record);
    // The count is dropped; the lock value is left unset.
    Dao toDao() const;

    // "Urn:Section:Guid:" and the id in lower case.
    TVKDB::EntityUrn entityUrn() const;

    friend bool operator==(const Section&, const Section&) = default;
};

size_t qHash(const Section& section, size_t seed = 0);

template <>
struct std::hash<Section> {
    std::size_t operator()(const Section& section) const { return qHash(section); }
};
