#pragma once

#include "backend/Programme.hpp"
#include "database/ProgrammeDao.hpp"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// One guide entry of a channel, tied to it by the indexable name. Identified by `id`; it has no
// equality of its own, screens tell entries apart by id.
struct Programme {
    using Dto = TVKAPI::Programme;
    using Dao = TVKDB::ProgrammeDao;

    QUuid id;
    QString indexableName;
    QString title;
    std::optional<QString> summary;
    std::optional<QString> subtitle;
    // Absent for every entry from the backend.
    std::optional<QString> language;
    QDateTime startDate;
    QDateTime endDate;
    bool isFavourite = false;

    // A fresh id, no language, not a favourite.
    static Programme fromDto(const Dto& entry);
    static Programme fromDao(const Dao& record);
    Dao toDao() const;

    // The fraction of the programme elapsed while it is on air (start < now < end, both strict);
    // 0 otherwise.
    double progress() const;
    double progress(const QDateTime& now) const;
};
