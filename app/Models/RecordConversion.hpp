#pragma once

#include "backend/Date.hpp"
#include "database/Date.hpp"
#include "database/Uuid.hpp"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <string>

// Values between the app's models (Qt types) and the records of the database and the backend
// (standard types). Texts are UTF-8 on the records' side. None of these fails.
namespace RecordConversion {

QUuid uuid(const TVKDB::Uuid& id) noexcept;
TVKDB::Uuid uuid(const QUuid& id) noexcept;

// The id as lower-case text, the form stored in the database and in entity references.
std::string lowercaseText(const QUuid& id);

// UTC; records carry microseconds, models milliseconds (stored dates are whole seconds anyway).
QDateTime date(TVKDB::Date date);
TVKDB::Date date(const QDateTime& date);
QDateTime date(TVKAPI::Date date);

inline QString text(const std::string& value) {
    return QString::fromStdString(value);
}

inline std::string text(const QString& value) {
    return value.toStdString();
}

template <typename From>
auto optional(const std::optional<From>& value) -> std::optional<decltype(text(*value))> {
    if (!value) {
        return std::nullopt;
    }
    return text(*value);
}

std::optional<QDateTime> optionalDate(const std::optional<TVKDB::Date>& value);
std::optional<TVKDB::Date> optionalDate(const std::optional<QDateTime>& value);

} // namespace RecordConversion
