#pragma once

#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/Programme.hpp"
#include "database/Date.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <tsl/ordered_map.h>
#include <vector>

// The day's guide of a channel list: each channel (compared over all its fields) with its programmes,
// in the order the channels were first given.
using ProgrammesByChannel = tsl::ordered_map<Channel, std::vector<Programme>>;

// The screens' read access to the stored programme guide: a list's programmes of today, and a
// channel's current and next programme. Reads only, afresh on every call; names match without regard
// to the case of ASCII letters. Nothing is logged or reported here, every error goes to the caller
// with its own type. Main thread only.
class ProgrammesStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProgrammesStore is made by the app at start-up")
public:
    using Clock = std::function<TVKDB::Date()>;

    // `now` is read inside each query's database access, as the query runs.
    explicit ProgrammesStore(AsyncDatabase& database, Clock now = systemClock(), QObject* parent = nullptr);

    static Clock systemClock();

    // Every channel gets an entry (an empty list when it has no programme starting today), a repeated
    // channel keeps its first position; one read, one query per channel, all or nothing.
    QCoro::Task<ProgrammesByChannel> getProgrammes(std::vector<Channel> channels);
    // The programme that started before now (whole seconds) and ends at or after it.
    QCoro::Task<std::optional<Programme>> getCurrentProgramme(QString indexableName);
    // The programme with the earliest start after now (whole seconds).
    QCoro::Task<std::optional<Programme>> getNextProgramme(QString indexableName);

private:
    AsyncDatabase& m_database;
    Clock m_now;
};
