#pragma once

#include "database/ChannelDao.hpp"
#include "database/SectionDao.hpp"
#include "database/Uuid.hpp"
#include "parser/ParserSection.hpp"

#include <vector>

// The records one processed playlist file adds: its sections in the parser's order, and the
// channels of the first section, then of the second, and so on, each in the parser's order.
struct PlaylistStoreBatch {
    std::vector<TVKDB::SectionDao> sections;
    std::vector<TVKDB::ChannelDao> channels;

    // One pass over the parsed sections, the sections through their model's conversion and the
    // channels straight to their records (the same fields as through their model): every section and
    // channel gets a fresh id, the sections the playlist's id and the channels their section's. Never
    // fails; pure apart from the ids, so it may run on any thread.
    static PlaylistStoreBatch convert(const std::vector<TVKParser::ParserSection>& parsed,
                                      const TVKDB::Uuid& playlistId);

private:
    // The channels keep their fresh random ids, handed out again in ascending order along the list: the
    // primary-key index of the channel table then grows at its end instead of taking every row at a
    // random place, which makes the write of a large playlist about a fifth faster.
    static void handOutIdsInOrder(std::vector<TVKDB::ChannelDao>& channels);
};
