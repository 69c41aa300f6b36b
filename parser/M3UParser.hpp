#pragma once

#include "parser/M3UParserType.hpp"
#include "parser/ParserSection.hpp"

#include <filesystem>
#include <vector>

namespace TVKParser {

// A playlist parser.
class M3UParser {
public:
    virtual ~M3UParser() = default;

    virtual M3UParserType type() const noexcept = 0;
    // Reads the local playlist file into its sections. Synchronous; throws on failure.
    virtual std::vector<ParserSection> parse(const std::filesystem::path& file) const = 0;
};

} // namespace TVKParser
