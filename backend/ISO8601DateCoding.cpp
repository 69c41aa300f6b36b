/*
 * Formats and parses the backend's single date form, fixed-width UTC text ending in "Z". format
 * splits the second count into a calendar day and a time of day. parse checks the separator
 * positions, reads six digit groups and rejects impossible calendar dates.
 */
#include "backend/ISO8601DateCoding.hpp"

#include <array>
#include <cstdio>

namespace TVKAPI {

namespace {
// Reads exactly count decimal digits with no sign. Any other character fails. The caller must keep
// from + count within text.
bool readNumber(std::string_view text, std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}
} // namespace

std::string ISO8601DateCoding::format(Date date) {
    using namespace std::chrono;
    // floor rounds toward earlier days, so a time before 1970 still gets a non-negative time of
    // day. For example, −1 s gives "1969-12-31T23:59:59Z".
    const auto day = floor<days>(date);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{date - day};
    // The buffer has room beyond the 20 characters of a four-digit year, for years with more
    // digits.
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text.data();
}

std::optional<Date> ISO8601DateCoding::parse(std::string_view text) {
    using namespace std::chrono;
    // Only the exact 20-character layout passes. "2024-03-01T18:30:00.5Z" or "+01:00" endings fail
    // on length or position.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readNumber(text, 0, 4, y) || !readNumber(text, 5, 2, mo) || !readNumber(text, 8, 2, d) ||
        !readNumber(text, 11, 2, h) || !readNumber(text, 14, 2, mi) || !readNumber(text, 17, 2, s)) {
        return std::nullopt;
    }
    // ok() rejects impossible dates such as month 13 or "2023-02-29", since 2023 is not a leap
    // year.
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // A seconds value of 60 is refused, so leap-second text gives no date.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    return Date{sys_days{ymd}} + hours{h} + minutes{mi} + seconds{s};
}

} // namespace TVKAPI
