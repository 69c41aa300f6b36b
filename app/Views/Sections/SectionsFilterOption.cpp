#include "app/Views/Sections/SectionsFilterOption.hpp"

using TVKDB::ChannelType;

const std::array<SectionsFilterOption, 4>& SectionsFilterOption::all() {
    static const std::array<SectionsFilterOption, 4> options{{
        {std::nullopt, "All", "line.3.horizontal.decrease.circle", "list.bullet", "all"},
        {ChannelType::live, "Live", "tv", "tv", "Live"},
        {ChannelType::vod, "Movies", "film", "film", "Movies"},
        {ChannelType::tvSerie, "Tv Series", "film.stack", "film.stack", "Tv Series"},
    }};
    return options;
}

const SectionsFilterOption& SectionsFilterOption::of(std::optional<ChannelType> value) {
    for (const auto& option : all()) {
        if (option.value == value) {
            return option;
        }
    }
    return all().front();
}

int SectionsFilterOption::toInt(std::optional<ChannelType> value) {
    return value ? static_cast<int>(*value) : -1;
}

std::optional<ChannelType> SectionsFilterOption::fromInt(int value) {
    switch (value) {
    case 0:
        return ChannelType::live;
    case 1:
        return ChannelType::vod;
    case 2:
        return ChannelType::tvSerie;
    default:
        return std::nullopt;
    }
}
