/*
 * Checks that every kind of integer field accepts a JSON number only when its value is whole and
 * fits in a signed 64-bit integer. The kinds are a required field, an optional one, one inside a
 * list of records, and an error's status code. Whole values pass whether written as integers, with
 * a zero fraction or in exponent form. Other fractions fail with typeMismatch, out-of-range values
 * fail with dataCorrupted, and the failure must name the field's key path. Each case fills a
 * field's document through withNumber and reads it with that field's own decode call. An integer
 * enumeration is held to the same rule.
 */
#include "backend/APIError.hpp"
#include "backend/Credits.hpp"
#include "backend/GetMovieInfoRequest.hpp"
#include "backend/JiraRequestType.hpp"
#include "backend/JsonCoding.hpp"
#include "backend/MovieInfo.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace TVKAPI {
namespace {

using Kind = DecodingError::Kind;

// One kind of integer field: a JSON document with "@" where the number goes, how to read the
// integer from it, and the key path a failure names.
struct IntegerField {
    const char* name;
    std::string document;
    // Throws DecodingError when the number is refused; the test loop catches it and compares it
    // with the case.
    std::function<std::int64_t(const std::string&)> read;
    std::string path;
};

// A number as the backend may write it, and what reading it as an integer gives.
struct NumberCase {
    const char* text;
    std::optional<std::int64_t> value;
    // Set only for rows whose value is empty.
    std::optional<Kind> failure = std::nullopt;
};

std::string withNumber(std::string document, const std::string& number) {
    // Only the first '@' is replaced, and each document holds exactly one.
    document.replace(document.find('@'), 1, number);
    return document;
}

TEST(WholeNumberDecodingTest, EveryIntegerFieldTakesWholeValuedNumbersOnly) {
    const IntegerField fields[] = {
        {"a required integer",
         R"({"id":1,"popularity":1.5,"runtime":@,"title":"Copper Meridian","voteAverage":7.9,"voteCount":6})",
         [](const std::string& text) { return decodeJson<MovieInfo>(text).runtime; }, "runtime"},
        {"an optional integer", R"({"name":"Hollow Tide","year":@})",
         [](const std::string& text) { return decodeJson<GetMovieInfoRequest>(text).year.value(); }, "year"},
        {"an integer in a list of records", R"({"cast":[{"id":@,"name":"A","character":"B"}],"crew":[]})",
         [](const std::string& text) { return decodeJson<Credits>(text).cast.at(0).id; }, "cast[0].id"},
        {"an error's status code", R"({"unexpected":{"code":@}})",
         [](const std::string& text) { return APIError::fromJson(text).code().value(); }, "unexpected.code"},
    };
    // Near 2^63, doubles are 1024 apart below and 2048 apart above. So 9223372036854774784.0 (2^63
    // − 1024) still fits, while 9223372036854775808.0 (2^63) is one past the largest int64 and is
    // refused. -9223372036854775808.0 is exactly the smallest int64, and -9223372036854777856.0 is
    // the next double below it. 18446744073709551616 is 2^64.
    const NumberCase numbers[] = {
        {"170", 170},
        {"170.0", 170},
        {"1.7e2", 170},
        {"-0.0", 0},
        {"-12.0", -12},
        {"9223372036854774784.0", 9223372036854774784LL},
        {"-9223372036854775808.0", std::numeric_limits<std::int64_t>::min()},
        {"170.5", std::nullopt, Kind::typeMismatch},
        {"1e-3", std::nullopt, Kind::typeMismatch},
        {"1e300", std::nullopt, Kind::dataCorrupted},
        {"-1e300", std::nullopt, Kind::dataCorrupted},
        {"9223372036854775808", std::nullopt, Kind::dataCorrupted},
        {"9223372036854775808.0", std::nullopt, Kind::dataCorrupted},
        {"18446744073709551616", std::nullopt, Kind::dataCorrupted},
        {"-9223372036854777856.0", std::nullopt, Kind::dataCorrupted},
    };
    for (const auto& field : fields) {
        for (const auto& number : numbers) {
            SCOPED_TRACE(std::string(field.name) + " written as " + number.text);
            const std::string text = withNumber(field.document, number.text);
            try {
                const std::int64_t value = field.read(text);
                // ASSERT ends the whole test at the first number that reads when it should fail.
                ASSERT_TRUE(number.value) << "read as " << value;
                EXPECT_EQ(value, *number.value);
            } catch (const DecodingError& error) {
                ASSERT_TRUE(number.failure) << error.what();
                EXPECT_EQ(error.kind(), *number.failure) << error.what();
                // A failure must point at the field itself, for example "cast[0].id" or
                // "unexpected.code".
                EXPECT_EQ(DecodingError::pathText(error.codingPath()), field.path);
            }
        }
    }
}

TEST(WholeNumberDecodingTest, AnIntegerEnumerationTakesItsValueWrittenAsAReal) {
    // A top-level 2.0 decodes to the same enumeration value as 2, while 2.5 is refused.
    EXPECT_EQ(decodeJson<JiraRequestType>("2.0"), decodeJson<JiraRequestType>("2"));
    EXPECT_THROW(decodeJson<JiraRequestType>("2.5"), DecodingError);
}

} // namespace
} // namespace TVKAPI
