#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// The daily guide's time axis as pure functions: the x of a time is the elapsed minutes
// from the start of the current local day times 5 points; a day is 7200 points wide (on a day without
// a clock change), a row 60 points high, the ruler 30 points with a cell every quarter of an hour.
// Elapsed time, not clock time: on a day with a daylight-saving change the ruler's labels show the
// local clock time at each elapsed hour and programmes stay aligned with them.
namespace GuideAxis {

inline constexpr double pointsPerMinute = 5.0;
inline constexpr double dayWidth = 24 * 60 * pointsPerMinute; // 7200
inline constexpr double rowHeight = 60.0;
inline constexpr double rulerHeight = 30.0;
inline constexpr double rulerCellWidth = 15 * pointsPerMinute; // 75
inline constexpr int rulerCellCount = 96;
inline constexpr double channelColumnWidth = 200.0;
inline constexpr double labelOffset = -8.0;

// The axis origin: the start of the local day that contains `now`.
QDateTime origin(const QDateTime& now);
// (t − origin) in seconds ÷ 60 × 5; a real number, neither rounded nor truncated.
double x(const QDateTime& origin, const QDateTime& t);
// (end − start) in seconds ÷ 60 × 5 (negative when the end is before the start).
double width(const QDateTime& start, const QDateTime& end);
// start < now < end, both strict.
bool isOnAir(const QDateTime& start, const QDateTime& end, const QDateTime& now);

struct Span {
    QDateTime start;
    QDateTime end;
};
// The indexes of the spans kept by the non-overlapping filter: in the given order, a span is kept
// when it shares no stretch of positive length with any span kept before (touching spans do not
// overlap); dropped spans never drop later ones. A span of zero length inside a kept span is dropped.
std::vector<int> nonOverlapping(const std::vector<Span>& spans);

// One mark of the ruler: cell i at x = 75 × i; a label on each whole hour (i = 0, 4, … 92), a tick
// otherwise; the label's time is origin + 15 × i minutes of elapsed time.
struct RulerMark {
    int index = 0;
    double x = 0;
    bool isLabel = false;
    QDateTime time;
};
std::vector<RulerMark> rulerMarks(const QDateTime& origin);

// The user's short time format ("20:00", or "8:00 PM"), without seconds.
QString shortTime(const QDateTime& time);
// The user's short date and time, without seconds.
QString shortDateTime(const QDateTime& time);
// "start - end" in the short time format.
QString timeSpanText(const QDateTime& start, const QDateTime& end);

// The guide's bottom filler: max(0, H + 30 − 60 × E), E the channels whose loaded list is empty.
double fillerHeight(double availableHeight, int emptyRows);

} // namespace GuideAxis
