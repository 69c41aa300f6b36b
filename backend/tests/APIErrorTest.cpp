/*
 * Tests how APIError is read from JSON and how its cases print and compare. A payload is an object
 * whose one recognised key names the case, and that key's value must be an object. Only unexpected
 * reads a member from it, the integer code. Keys that name no case are ignored, but zero or two
 * case keys fail with one fixed message.
 */
#include "backend/APIError.hpp"

#include <gtest/gtest.h>

namespace TVKAPI {
namespace {

// Extra keys beside the case key, and extra members inside its object, are ignored; the unknown
// case accepts any content in its object.
TEST(APIErrorTest, DecodesTheOneCaseKeyAndIgnoresOtherKeys) {
    const std::pair<const char*, APIError> cases[] = {
        {R"({"notFound":{}})", APIError::notFound()},
        {R"({"unknown":{"anything":[1,2]}})", APIError::unknown()},
        {R"({"emptyResult":{},"message":"ignored"})", APIError::emptyResult()},
        {R"({"unauthorized":{}})", APIError::unauthorized()},
        {R"({"maxRetryExceeded":{}})", APIError::maxRetryExceeded()},
        {R"({"unexpected":{"code":500}})", APIError::unexpected(500)},
        {R"({"unexpected":{"code":418,"extra":true},"other":{}})", APIError::unexpected(418)},
    };
    for (const auto& [json, expected] : cases) {
        EXPECT_EQ(APIError::fromJson(json), expected) << json;
    }
}

// The first payload has no case key and the second has two. The third also has none, because keys
// match with case and NotFound is not notFound. All three fail as typeMismatch.
TEST(APIErrorTest, AnythingButExactlyOneCaseKeyFailsWithTheFixedText) {
    for (const char* json : {R"({})", R"({"notFound":{},"unknown":{}})", R"({"NotFound":{},"code":1})"}) {
        try {
            APIError::fromJson(json);
            ADD_FAILURE() << json;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch) << json;
            EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.") << json;
        }
    }
}

// Inside unexpected, a missing code is keyNotFound, a null code is valueNotFound, and text or a
// fraction is typeMismatch. A case value or top-level value that is not an object is typeMismatch,
// and cut-off JSON is dataCorrupted.
TEST(APIErrorTest, MalformedCasesFail) {
    const std::pair<const char*, DecodingError::Kind> cases[] = {
        {R"({"unexpected":{}})", DecodingError::Kind::keyNotFound},
        {R"({"unexpected":{"code":"500"}})", DecodingError::Kind::typeMismatch},
        {R"({"unexpected":{"code":500.5}})", DecodingError::Kind::typeMismatch},
        {R"({"unexpected":{"code":null}})", DecodingError::Kind::valueNotFound},
        {R"({"notFound":1})", DecodingError::Kind::typeMismatch},
        {R"({"notFound":null})", DecodingError::Kind::typeMismatch},
        {R"(["notFound"])", DecodingError::Kind::typeMismatch},
        {R"("notFound")", DecodingError::Kind::typeMismatch},
        {R"({"notFound":)", DecodingError::Kind::dataCorrupted},
    };
    for (const auto& [json, kind] : cases) {
        try {
            APIError::fromJson(json);
            ADD_FAILURE() << json;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), kind) << json << ": " << error.what();
        }
    }
}

// Only unexpected carries a code, and the code is part of both its text and equality, so
// unexpected(204) differs from unexpected(500).
TEST(APIErrorTest, TextsNameTheCase) {
    EXPECT_STREQ(APIError::notFound().what(), "notFound");
    EXPECT_STREQ(APIError::maxRetryExceeded().what(), "maxRetryExceeded");
    EXPECT_STREQ(APIError::unexpected(204).what(), "unexpected(code: 204)");
    EXPECT_EQ(APIError::unexpected(204).code(), 204);
    EXPECT_FALSE(APIError::notFound().code());
    EXPECT_NE(APIError::unexpected(204), APIError::unexpected(500));
}

} // namespace
} // namespace TVKAPI
