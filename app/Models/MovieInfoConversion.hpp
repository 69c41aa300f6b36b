#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// Texts of the backend's film and series records as the app's models hold them: taken as they are,
// with absent lists becoming empty lists.
namespace MovieInfoConversion {

inline std::optional<QString> text(const std::optional<std::string>& value) {
    if (!value) {
        return std::nullopt;
    }
    return QString::fromStdString(*value);
}

inline QStringList list(const std::optional<std::vector<std::string>>& values) {
    QStringList texts;
    if (values) {
        texts.reserve(static_cast<qsizetype>(values->size()));
        for (const auto& value : *values) {
            texts.append(QString::fromStdString(value));
        }
    }
    return texts;
}

} // namespace MovieInfoConversion
