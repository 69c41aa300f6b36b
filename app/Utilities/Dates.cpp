#include "app/Utilities/Dates.hpp"

#include <QTimeZone>
#include <algorithm>
#include <optional>

namespace Dates {
namespace {

QDateTime localAt(qint64 secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime);
}

bool isLocalNoonOf(qint64 seconds, QDate day) {
    const auto local = localAt(seconds);
    return local.date() == day && local.time() == QTime(12, 0);
}

// The first second in [low, high] whose local day is `day` or later; local days only move forward
// within the few hours searched.
qint64 firstSecondOf(QDate day, qint64 low, qint64 high) {
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (localAt(middle).date() >= day) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

} // namespace

QDateTime adding(const QDateTime& date, Component component, int value) {
    if (!date.isValid()) {
        return date;
    }
    const auto local = date.toLocalTime();
    QDateTime result;
    switch (component) {
    case Component::year:
        result = local.addYears(value);
        break;
    case Component::month:
        result = local.addMonths(value);
        break;
    case Component::weekOfYear:
        result = local.addDays(7LL * value);
        break;
    case Component::day:
        result = local.addDays(value);
        break;
    case Component::hour:
        result = local.addSecs(3600LL * value);
        break;
    case Component::minute:
        result = local.addSecs(60LL * value);
        break;
    case Component::second:
        result = local.addSecs(value);
        break;
    }
    return result.isValid() ? result : date;
}

QDateTime startOfDay(const QDateTime& date) {
    if (!date.isValid()) {
        return date;
    }
    const auto day = date.toLocalTime().date();
    const auto start = day.startOfDay(Qt::LocalTime);
    if (!start.isValid()) {
        return date;
    }
    // Where clocks go back from 01:00 to 00:00, midnight comes twice and Qt may answer the second; the
    // day begins at the first.
    constexpr qint64 searched = 6 * 3600;
    const qint64 seconds = start.toSecsSinceEpoch();
    if (localAt(seconds - searched).date() >= day) {
        return start;
    }
    return localAt(firstSecondOf(day, seconds - searched, seconds));
}

QDateTime noon(const QDateTime& date) {
    if (!date.isValid()) {
        return date;
    }
    const auto day = date.toLocalTime().date();
    const auto dayStart = day.startOfDay(Qt::LocalTime);
    const auto dayEnd = day.endOfDay(Qt::LocalTime);
    if (!dayStart.isValid() || !dayEnd.isValid()) {
        return date;
    }
    // Noon in UTC shifted by each offset the zone has on that day; the earliest that reads 12:00:00
    // locally is noon (the first of two on a day that repeats it).
    const qint64 noonAsUtc = QDateTime(day, QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
    std::optional<qint64> found;
    for (const int offset : {dayStart.offsetFromUtc(), dayEnd.offsetFromUtc()}) {
        const qint64 candidate = noonAsUtc - offset;
        if (isLocalNoonOf(candidate, day) && (!found || candidate < *found)) {
            found = candidate;
        }
    }
    if (found) {
        return localAt(*found);
    }
    // 12:00:00 is skipped: the first instant whose local time is past it ends the gap.
    qint64 low = dayStart.toSecsSinceEpoch();
    qint64 high = dayEnd.toSecsSinceEpoch();
    const QDateTime wanted(day, QTime(12, 0), QTimeZone::utc());
    auto reached = [&](qint64 seconds) {
        const auto local = localAt(seconds);
        return QDateTime(local.date(), local.time(), QTimeZone::utc()) >= wanted;
    };
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (reached(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return localAt(low);
}

QDateTime dayAfter(const QDateTime& date) {
    return adding(noon(date), Component::day, 1);
}

} // namespace Dates
