/*
 * Implements the guide's axis arithmetic and text formats as free functions with no shared state.
 * Positions come from elapsed milliseconds, so x and width always agree, even across a clock
 * change. nonOverlapping picks the spans that are kept, and rulerMarks builds the 96 quarter-hour
 * marks. The text functions format times in the default locale with the seconds removed.
 */
#include "app/Views/Guide/GuideAxis.hpp"

#include "app/Utilities/Dates.hpp"

#include <QLocale>
#include <algorithm>

namespace GuideAxis {

QDateTime origin(const QDateTime& now) {
    return Dates::startOfDay(now);
}

double x(const QDateTime& origin, const QDateTime& t) {
    // Milliseconds are turned into minutes and then into points: 90 minutes after the origin gives
    // 90 × 5 = 450, and a time before the origin gives a negative x.
    return double(origin.msecsTo(t)) / 1000.0 / 60.0 * pointsPerMinute;
}

double width(const QDateTime& start, const QDateTime& end) {
    return x(start, end);
}

bool isOnAir(const QDateTime& start, const QDateTime& end, const QDateTime& now) {
    // A programme that ends exactly at now, or starts exactly at now, is not on air.
    return start < now && end > now;
}

std::vector<int> nonOverlapping(const std::vector<Span>& spans) {
    std::vector<int> kept;
    std::vector<std::pair<qint64, qint64>> accepted;
    for (int i = 0; i < int(spans.size()); ++i) {
        const qint64 a = spans[i].start.toMSecsSinceEpoch();
        const qint64 b = spans[i].end.toMSecsSinceEpoch();
        // Start and end are swapped when reversed, so a span whose end comes before its start is
        // tested over the same stretch.
        const qint64 lo = std::min(a, b);
        const qint64 hi = std::max(a, b);
        const bool overlaps = std::any_of(accepted.begin(), accepted.end(), [&](const auto& span) {
            if (lo == hi) { // an instant: inside a kept span (not on its edges)
                return span.first < lo && lo < span.second;
            }
            // Strict comparisons keep spans that share only an edge: 20:00–21:00 after 19:00–20:00
            // is kept.
            return lo < span.second && span.first < hi;
        });
        if (!overlaps) {
            kept.push_back(i);
            accepted.emplace_back(lo, hi);
        }
    }
    return kept;
}

std::vector<RulerMark> rulerMarks(const QDateTime& origin) {
    std::vector<RulerMark> marks;
    marks.reserve(rulerCellCount);
    for (int i = 0; i < rulerCellCount; ++i) {
        marks.push_back(
            {i, rulerCellWidth * i, i % 4 == 0, Dates::adding(origin, Dates::Component::minute, 15 * i)});
    }
    return marks;
}

namespace {

// Some locales' short forms (the C locale's among them) carry seconds, which a guide never shows.
QString withoutSeconds(QString format) {
    // Both separator forms of seconds are removed, so "HH:mm:ss" becomes "HH:mm".
    format.remove(QLatin1String(":ss")).remove(QLatin1String(".ss"));
    return format;
}

} // namespace

QString shortTime(const QDateTime& time) {
    const QLocale locale;
    return locale.toString(time.toLocalTime().time(),
                           withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString shortDateTime(const QDateTime& time) {
    const QLocale locale;
    return locale.toString(time.toLocalTime(), withoutSeconds(locale.dateTimeFormat(QLocale::ShortFormat)));
}

QString timeSpanText(const QDateTime& start, const QDateTime& end) {
    return shortTime(start) + " - " + shortTime(end);
}

double fillerHeight(double availableHeight, int emptyRows) {
    // The result is clamped at zero: with H = 500 and 10 empty rows, 500 + 30 − 600 is negative,
    // so it gives 0.
    return std::max(0.0, availableHeight + rulerHeight - rowHeight * emptyRows);
}

} // namespace GuideAxis
