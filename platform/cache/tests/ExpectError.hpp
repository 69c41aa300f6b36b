#pragma once

#include "platform/cache/CacheError.hpp"

#include <gtest/gtest.h>

namespace platform::cache::testing {

// Runs the action and records a failure unless it throws a CacheError of this kind.
inline void expectError(CacheError::Kind kind, const auto& action) {
    try {
        action();
        ADD_FAILURE() << "no error, expected " << CacheError::kindName(kind);
    } catch (const CacheError& error) {
        EXPECT_EQ(error.kind(), kind) << error.what();
    }
}

} // namespace platform::cache::testing
