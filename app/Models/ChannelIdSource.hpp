#pragma once

#include "database/Uuid.hpp"

// Random version-4 ids for the records of a converted playlist, drawn from a generator of the calling
// thread seeded from the system's random source: a system draw per id costs more than the rest of a
// channel's conversion. Thread-safe.
struct ChannelIdSource {
    static TVKDB::Uuid next();
};
