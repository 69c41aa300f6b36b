#pragma once

#include "database/ChannelDao.hpp"
#include "database/Uuid.hpp"
#include "parser/ParserChannel.hpp"

#include <optional>
#include <string>

// The record of a parsed entry made straight from the parser's texts: field by field what
// Channel::fromParser(entry).toDao() gives with these ids, without the model's Qt values on the way
// for the texts and addresses where they change nothing (ASCII texts, plain http(s) addresses). A
// playlist converts hundreds of thousands of entries. Never fails; thread-safe.
struct ChannelRecordFromParser {
    static TVKDB::ChannelDao make(const TVKParser::ParserChannel& entry, const TVKDB::Uuid& id,
                                  const TVKDB::Uuid& sectionId);

    // A film (or series episode) address: one that parses and whose path ends in a video file
    // extension.
    static bool isFilmAddress(const std::optional<std::string>& url);
};
