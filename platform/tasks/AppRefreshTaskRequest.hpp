#pragma once

#include <QDateTime>
#include <QString>

namespace platform::tasks {

// Asks for the registered task of this identifier to run, not before the given date (as soon
// as possible when none is given).
struct AppRefreshTaskRequest {
    QString identifier;
    QDateTime earliestBeginDate;
};

} // namespace platform::tasks
