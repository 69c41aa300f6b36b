#pragma once

#include "database/EntityUrn.hpp"
#include "database/RecentDao.hpp"

#include <QUuid>
#include <cstddef>
#include <functional>

// A recently watched item (always a channel here) with the playback position reached. A value,
// identified by `id` and equal to another only when every field is.
struct Recent {
    using Dao = TVKDB::RecentDao;

    QUuid id;
    // Seconds, fractions allowed; 0 for live channels.
    double position = 0;
    TVKDB::EntityUrn entityUrn;

    // The record's last-modified date is not carried.
    static Recent fromDao(const Dao& record);
    // Dated now. The app writes recent entries from a channel and a position instead; this exists
    // so that a recent entry converts both ways like every stored model.
    Dao toDao() const;

    friend bool operator==(const Recent&, const Recent&) = default;
};

size_t qHash(const Recent& recent, size_t seed = 0);

template <>
struct std::hash<Recent> {
    std::size_t operator()(const Recent& recent) const { return qHash(recent); }
};
