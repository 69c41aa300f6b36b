/*
 * Carries ids and dates between Qt's types and the database and backend types. Ids map byte for
 * byte in big-endian order, so a round trip gives back the same id. Dates map through a count
 * since the epoch, read and made in UTC.
 */
#include "app/Models/RecordConversion.hpp"

#include <chrono>

namespace RecordConversion {

QUuid uuid(const TVKDB::Uuid& id) noexcept {
    const auto& b = id.bytes();
    const auto word = [&](std::size_t at) {
        // Joins two bytes into one 16-bit group with the first byte high: bytes 0x12 and 0x34 give
        // 0x1234.
        return static_cast<ushort>(b[at] << 8 | b[at + 1]);
    };
    const uint first = static_cast<uint>(b[0]) << 24 | static_cast<uint>(b[1]) << 16 |
                       static_cast<uint>(b[2]) << 8 | static_cast<uint>(b[3]);
    // Bytes 8 to 15 go in unchanged as QUuid's last eight bytes.
    return QUuid(first, word(4), word(6), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

TVKDB::Uuid uuid(const QUuid& id) noexcept {
    TVKDB::Uuid::Bytes bytes{};
    // Each group is split back into bytes high byte first, the reverse of the reading above.
    bytes[0] = static_cast<std::uint8_t>(id.data1 >> 24);
    bytes[1] = static_cast<std::uint8_t>(id.data1 >> 16);
    bytes[2] = static_cast<std::uint8_t>(id.data1 >> 8);
    bytes[3] = static_cast<std::uint8_t>(id.data1);
    bytes[4] = static_cast<std::uint8_t>(id.data2 >> 8);
    bytes[5] = static_cast<std::uint8_t>(id.data2);
    bytes[6] = static_cast<std::uint8_t>(id.data3 >> 8);
    bytes[7] = static_cast<std::uint8_t>(id.data3);
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[8 + i] = id.data4[i];
    }
    return TVKDB::Uuid(bytes);
}

std::string lowercaseText(const QUuid& id) {
    return uuid(id).lowercaseString();
}

QDateTime date(TVKDB::Date date) {
    // Floors, so sub-millisecond parts are dropped toward earlier times, even before the epoch:
    // 1500 µs becomes 1 ms and -500 µs becomes -1 ms.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(date).time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

TVKDB::Date date(const QDateTime& date) {
    return TVKDB::Date(std::chrono::milliseconds(date.toMSecsSinceEpoch()));
}

QDateTime date(TVKAPI::Date date) {
    // The backend date's count is passed on directly as seconds.
    return QDateTime::fromSecsSinceEpoch(date.time_since_epoch().count(), Qt::UTC);
}

std::optional<QDateTime> optionalDate(const std::optional<TVKDB::Date>& value) {
    if (!value) {
        return std::nullopt;
    }
    return date(*value);
}

std::optional<TVKDB::Date> optionalDate(const std::optional<QDateTime>& value) {
    if (!value) {
        return std::nullopt;
    }
    return date(*value);
}

} // namespace RecordConversion
