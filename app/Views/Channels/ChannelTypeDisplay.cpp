/*
 * Gives each channel type a display title and a symbol name, builds the type filter's options, and
 * converts between an optional type and the integer QML uses. Every loop walks allCases, so the
 * option order and the integers fromRawValue accepts follow that array.
 */
#include "app/Views/Channels/ChannelTypeDisplay.hpp"

#include <QCoreApplication>

namespace ChannelTypeDisplay {

QString title(TVKDB::ChannelType type) {
    const auto text = TVKDB::description(type);
    // The type's description is read as Latin-1 text.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString symbol(TVKDB::ChannelType type) {
    switch (type) {
    case TVKDB::ChannelType::live:
        return QStringLiteral("tv");
    case TVKDB::ChannelType::vod:
        return QStringLiteral("film");
    case TVKDB::ChannelType::tvSerie:
        return QStringLiteral("film.stack");
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

QString filterLabel() {
    return QCoreApplication::translate("ChannelTypeFilter", "Filter");
}

std::vector<FilterOption> filterOptions() {
    std::vector<FilterOption> options{
        {QCoreApplication::translate("ChannelTypeFilter", "All"), QString::fromLatin1(filterSymbol), {}}};
    for (const auto type : allCases) {
        options.push_back({title(type), symbol(type), type});
    }
    return options;
}

std::optional<TVKDB::ChannelType> fromRawValue(int rawValue) {
    for (const auto type : allCases) {
        // -1, or any integer that no case has, gives none. So rawValue(fromRawValue(n)) returns n
        // for every accepted n.
        if (int(type) == rawValue) {
            return type;
        }
    }
    return std::nullopt;
}

int rawValue(std::optional<TVKDB::ChannelType> type) {
    return type ? int(*type) : -1;
}

} // namespace ChannelTypeDisplay
