#pragma once

#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Channel.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <qcoro/qcorotask.h>
#include <vector>

// Films to watch next: the first films of the section of the film on show, in playlist order, read
// afresh from the database at every call. No ranking and no backend request. Main thread only.
class RecommendationStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RecommendationStore is made by the app at start-up")
public:
    // `database` must outlive every operation started here.
    explicit RecommendationStore(AsyncDatabase& database, QObject* parent = nullptr);

    // The films of `channel`'s section (the channel itself and locked films included), at most
    // `limit` of them when it is 1 or more, all otherwise. Fails with the database's error.
    QCoro::Task<std::vector<Channel>> getRecommendations(Channel channel, std::int64_t limit);

private:
    AsyncDatabase& m_database;
};
