#pragma once

#include "parser/ParserTvShow.hpp"

#include <concepts>
#include <optional>
#include <string_view>

namespace TVKParser {

// A reader of series names: a type-level parse(name) that never fails.
template <typename Parser>
concept TvShowParser = requires(std::string_view name) {
    { Parser::parse(name) } -> std::same_as<std::optional<ParserTvShow>>;
};

} // namespace TVKParser
