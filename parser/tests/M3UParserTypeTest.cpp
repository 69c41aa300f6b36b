/*
 * Checks that parser types map to and from raw integers, plus at 0 and legacy at 1, and that
 * out-of-range integers give none. It also checks that both error types compare by kind and code,
 * and that what() returns the kind's name.
 */
#include "parser/M3UParserType.hpp"

#include "parser/M3UParserError.hpp"
#include "parser/M3UParserResolverError.hpp"

#include <gtest/gtest.h>

namespace TVKParser {
namespace {

TEST(M3UParserTypeTest, RawValuesAndAllCases) {
    EXPECT_EQ(rawValue(M3UParserType::plus), 0);
    EXPECT_EQ(rawValue(M3UParserType::legacy), 1);
    EXPECT_EQ(m3uParserType(0), M3UParserType::plus);
    EXPECT_EQ(m3uParserType(1), M3UParserType::legacy);
    EXPECT_EQ(m3uParserType(2), std::nullopt);
    EXPECT_EQ(m3uParserType(-1), std::nullopt);
    // Lists both types in the order of their raw values.
    EXPECT_EQ(allM3UParserTypes, (std::array{M3UParserType::plus, M3UParserType::legacy}));
}

TEST(M3UParserErrorsTest, CasesCarryTheirCode) {
    EXPECT_EQ(M3UParserResolverError::unexpected(42).code(), 42);
    EXPECT_EQ(M3UParserResolverError::cannotRead().code(), std::nullopt);
    EXPECT_EQ(M3UParserResolverError::notFound().kind(), M3UParserResolverError::Kind::notFound);
    EXPECT_NE(M3UParserResolverError::cannotRead(), M3UParserResolverError::notFound());
    EXPECT_EQ(M3UParserError::unexpected(7), M3UParserError::unexpected(7));
    EXPECT_NE(M3UParserError::unexpected(7), M3UParserError::unexpected(8));
    EXPECT_EQ(M3UParserError::invalidSection().kind(), M3UParserError::Kind::invalidSection);
    EXPECT_STREQ(M3UParserError::invalidChannel().what(), "invalidChannel");
}

} // namespace
} // namespace TVKParser
