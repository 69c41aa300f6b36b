#pragma once

#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Playlist.hpp"
#include "app/Models/Section.hpp"
#include "database/ChannelType.hpp"
#include "platform/sql/Cancellation.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

// The section column's access to a playlist's sections: listing and searching them, each with its
// number of channels, and locking or unlocking one. A lock change hands back the screen's list
// patched in memory. Holds only its database; nothing is logged or reported here, every error goes
// to the caller with its own type. A listing a screen may supersede takes a token that stops it
// (platform::sql::ReadCancelled). Main thread only.
class SectionsStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SectionsStore is made by the app at start-up")
public:
    explicit SectionsStore(AsyncDatabase& database, QObject* parent = nullptr);

    // The playlist's sections holding at least one channel (of the type when given), in ascending
    // order, with their lock state and their number of channels of that type (every row counted).
    QCoro::Task<std::vector<Section>> getSections(Playlist playlist,
                                                  std::optional<TVKDB::ChannelType> channelType,
                                                  platform::sql::Cancellation cancellation = {});
    // The same, restricted to names containing the text (a LIKE pattern: "%" and "_" are wildcards).
    QCoro::Task<std::vector<Section>> searchSections(QString name,
                                                     std::optional<TVKDB::ChannelType> channelType,
                                                     Playlist playlist,
                                                     platform::sql::Cancellation cancellation = {});
    // Locks (isLocked false) or unlocks (isLocked true) the section alone, by the given value and not
    // by the database; its channels keep their own lock state. An unlock that deleted nothing answers
    // the list unchanged.
    QCoro::Task<std::vector<Section>> lockUnlock(Section section, std::vector<Section> sections);

private:
    AsyncDatabase& m_database;
};
