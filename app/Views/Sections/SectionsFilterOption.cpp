/*
 * Holds one fixed table of filter options and looks up a row by its optional channel type.
 */
#include "app/Views/Sections/SectionsFilterOption.hpp"

using TVKDB::ChannelType;

const std::array<SectionsFilterOption, 4>& SectionsFilterOption::all() {
    // A function-local static built on the first call and then shared, so the references handed
    // out by of() stay valid.
    static const std::array<SectionsFilterOption, 4> options{{
        {std::nullopt, "list.bullet", "all"},
        {ChannelType::live, "tv", "Live"},
        {ChannelType::vod, "film", "Movies"},
        {ChannelType::tvSerie, "film.stack", "Tv Series"},
    }};
    return options;
}

const SectionsFilterOption& SectionsFilterOption::of(std::optional<ChannelType> value) {
    for (const auto& option : all()) {
        if (option.value == value) {
            return option;
        }
    }
    // A value with no row of its own falls back to the first row, the one for all types.
    return all().front();
}
