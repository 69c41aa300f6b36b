/*
 * Unit tests for the HTTP building blocks that need no network. The header list replaces names
 * without regard to case and refuses fields that contain CR, LF, a colon in the name, NUL, or an
 * empty name. Other tests cover the table from file extension to content type, the replacement of
 * a URL's query, and the encoding of a single path segment. The last group covers the two response
 * serializers: when an empty body counts as an answer, how statuses are checked, how a transfer
 * failure is passed on, and how decoder errors are wrapped.
 */
#include "platform/http/ContentTypes.hpp"
#include "platform/http/DataResponseSerializer.hpp"
#include "platform/http/DecodingResponseSerializer.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/HttpHeaders.hpp"
#include "platform/http/UrlComponents.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace platform::http {
namespace {

TEST(HttpHeadersTest, SetReplacesEveryFieldOfTheNameWhateverItsCase) {
    HttpHeaders headers;
    headers.add("Authorization", "Basic old");
    headers.add("Accept", "*/*");
    headers.add("authorization", "Basic older");
    // set drops every field whose name matches in any case and leaves one field, spelled as set
    // was given it, in the first field's place: three Authorization fields become one, at index 0.
    headers.set("AUTHORIZATION", "Basic new");
    ASSERT_EQ(headers.fields().size(), 2u);
    EXPECT_EQ(headers.fields()[0], (HttpHeaders::Field{"AUTHORIZATION", "Basic new"}));
    EXPECT_EQ(headers.value("authorization"), "Basic new");
    headers.remove("accept");
    EXPECT_FALSE(headers.contains("Accept"));
}

TEST(HttpHeadersTest, FieldsThatCouldSmuggleAHeaderAreRefused) {
    HttpHeaders headers;
    // CR LF inside a value would end the field and start a new header line.
    EXPECT_THROW(headers.set("Authorization", "Basic x\r\nX-Evil: 1"), std::invalid_argument);
    EXPECT_THROW(headers.set("X-A\nB", "v"), std::invalid_argument);
    EXPECT_THROW(headers.add("X-A: B", "v"), std::invalid_argument);
    EXPECT_THROW(headers.add("", "v"), std::invalid_argument);
    // The length 3 is passed explicitly so the embedded NUL is part of the value; built from a
    // bare literal, the string would stop at the NUL.
    EXPECT_THROW(headers.add("X", std::string("a\0b", 3)), std::invalid_argument);
    // Refused calls leave nothing behind: not even the well-formed name of the first case is
    // added.
    EXPECT_TRUE(headers.empty());
}

TEST(ContentTypesTest, ExtensionsMapToTheirTypeInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"zip", "application/zip"},
        {"txt", "text/plain"},
        {"TXT", "text/plain"},
        {"m3u", "audio/x-mpegurl"},
        {"json", "application/json"},
        {"png", "image/png"},
        {"JPG", "image/jpeg"},
        {"", "application/octet-stream"},
        {"nope", "application/octet-stream"},
        {"m3u8", "application/vnd.apple.mpegurl"},
    };
    // The lookup ignores case, and an empty or unknown extension falls back to octet-stream. The
    // m3u8 case maps to a type other than m3u, so the whole extension is compared, not a prefix.
    for (const auto& [extension, type] : cases) {
        EXPECT_EQ(ContentTypes::forExtension(extension), type) << extension;
    }
}

// Any existing query and fragment are dropped. Spaces become %20 rather than +, and every reserved
// character (&, =, +, #, ?, /, %) is percent-encoded. Non-ASCII text is encoded as its UTF-8
// bytes. An empty value still produces "name=".
TEST(UrlComponentsTest, TheQueryIsReplacedByTheItemsFullyEncoded) {
    const struct {
        std::string url;
        std::vector<UrlComponents::QueryItem> items;
        std::string expected;
    } cases[] = {
        {"https://b.example/api/picon/channel",
         {{"indexableName", "BBC One HD"}},
         "https://b.example/api/picon/channel?indexableName=BBC%20One%20HD"},
        {"https://b.example/api/picon/channel?old=1&x=2#frag",
         {{"indexableName", "a"}},
         "https://b.example/api/picon/channel?indexableName=a"},
        {"http://127.0.0.1:9999/api/picon/channel",
         {{"indexableName", ""}},
         "http://127.0.0.1:9999/api/picon/channel?indexableName="},
        {"https://b.example/api/m3u/share",
         {{"ticketId", "a&b=c"}, {"uniqueId", "p+w #?/%"}},
         "https://b.example/api/m3u/share?ticketId=a%26b%3Dc&uniqueId=p%2Bw%20%23%3F%2F%25"},
        {"https://b.example/x", {{"n", "é"}}, "https://b.example/x?n=%C3%A9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlComponents::withQuery(c.url, c.items), c.expected) << c.url;
    }
}

TEST(UrlComponentsTest, AnAddressThatDoesNotParseFails) {
    // Each case must fail with invalidAddress: an empty string, text with no scheme, a host
    // without a scheme, an ftp scheme, and a scheme with no host.
    for (const std::string url : {"", "no scheme", "b.example/api", "ftp://b.example/x", "https://"}) {
        try {
            UrlComponents::withQuery(url, {{"a", "b"}});
            ADD_FAILURE() << url;
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), HttpError::Kind::invalidAddress) << url;
        }
    }
}

// The identifier must never add segments, a query or a fragment. A slash becomes %2F, and the dot
// segments "." and ".." are encoded whole, while a dot inside "1.5" stays as it is. A "%" is
// encoded again as %25, so input that is already encoded is not trusted, and an empty identifier
// leaves only the trailing slash.
TEST(UrlComponentsTest, AnIdentifierStaysOnePathSegment) {
    const std::pair<const char*, const char*> cases[] = {
        {"42", "https://b.example/api/movie/credits/42"},
        {"", "https://b.example/api/movie/credits/"},
        {"a/b", "https://b.example/api/movie/credits/a%2Fb"},
        {"..", "https://b.example/api/movie/credits/%2E%2E"},
        {".", "https://b.example/api/movie/credits/%2E"},
        {"1.5", "https://b.example/api/movie/credits/1.5"},
        {"?x=1#y", "https://b.example/api/movie/credits/%3Fx%3D1%23y"},
        {"%2F", "https://b.example/api/movie/credits/%252F"},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(UrlComponents::appendingPathSegment("https://b.example/api/movie/credits", id), expected)
            << id;
    }
}

// An empty or absent body is accepted only for HEAD or for status 204 or 205, and gives "". In
// every other case the error is noData and carries the status. A 404 with no body gives noData
// rather than a status error, because this serializer checks no status: the 500 below returns its
// body.
TEST(DataResponseSerializerTest, AnEmptyBodyIsAnAnswerOnlyForHeadOr204Or205) {
    const DataResponseSerializer serializer;
    const struct {
        HttpMethod method;
        long status;
        std::optional<std::string> data;
        bool empty;
    } cases[] = {
        {HttpMethod::head, 200, "", true},
        {HttpMethod::get, 204, "", true},
        {HttpMethod::get, 205, std::nullopt, true},
        {HttpMethod::get, 200, "", false},
        {HttpMethod::post, 200, std::nullopt, false},
        {HttpMethod::get, 404, "", false},
    };
    for (const auto& c : cases) {
        const HttpRequest request(c.method, "http://h/");
        const HttpResponse response{c.status, {}};
        if (c.empty) {
            EXPECT_EQ(serializer.serialize(request, response, c.data, nullptr), "") << c.status;
        } else {
            try {
                serializer.serialize(request, response, c.data, nullptr);
                ADD_FAILURE() << c.status;
            } catch (const HttpError& error) {
                EXPECT_EQ(error.kind(), HttpError::Kind::noData);
                EXPECT_EQ(error.status(), c.status);
            }
        }
    }
    EXPECT_EQ(serializer.serialize(HttpRequest::get("http://h/"), HttpResponse{500, {}}, "body", nullptr),
              "body");
}

TEST(DataResponseSerializerTest, ATransferFailureIsPassedOn) {
    // The failure takes precedence over the partial data and the absent response, and the same
    // error is rethrown.
    const auto failure =
        std::make_exception_ptr(HttpError(HttpError::Kind::transferFailed, "x", CURLE_RECV_ERROR));
    try {
        DataResponseSerializer().serialize(HttpRequest::get("http://h/"), std::nullopt, "partial", failure);
        ADD_FAILURE();
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
        // A receive error from curl counts as a lost connection.
        EXPECT_TRUE(error.connectionLost());
    }
}

TEST(DecodingResponseSerializerTest, StatusCheckEmptyValueAndDecoderFailures) {
    const auto decode = [](const std::string& body) {
        if (body == "bad") {
            throw std::runtime_error("bad");
        }
        return body.size();
    };
    // The third argument supplies the value for an empty 204, and the fourth decides which
    // statuses are accepted: 201 decodes, 302 and 400 fail.
    const DecodingResponseSerializer<std::size_t> checked(
        decode, {}, [] { return std::size_t{0}; }, &isSuccessStatus);
    const auto get = HttpRequest::get("http://h/");
    EXPECT_EQ(checked.serialize(get, HttpResponse{201, {}}, "abc", nullptr), 3u);
    EXPECT_EQ(checked.serialize(get, HttpResponse{204, {}}, "", nullptr), 0u);
    const struct {
        long status;
        std::string body;
        HttpError::Kind kind;
    } failures[] = {
        {400, "abc", HttpError::Kind::badStatus},
        {302, "abc", HttpError::Kind::badStatus},
        {200, "", HttpError::Kind::noData},
        {200, "bad", HttpError::Kind::decoding},
    };
    for (const auto& f : failures) {
        try {
            checked.serialize(get, HttpResponse{f.status, {}}, f.body, nullptr);
            ADD_FAILURE() << f.status;
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), f.kind) << f.status << " " << f.body;
            EXPECT_EQ(error.status(), f.status);
        }
    }
    // Without a status check any status decodes; without an empty value an empty 204 fails.
    const DecodingResponseSerializer<std::size_t> plain(decode);
    EXPECT_EQ(plain.serialize(get, HttpResponse{500, {}}, "abcd", nullptr), 4u);
    // With no empty value given, the empty 204 goes to the decoder path and fails; only the
    // exception type is checked here.
    EXPECT_THROW(plain.serialize(get, HttpResponse{204, {}}, "", nullptr), HttpError);
}

} // namespace
} // namespace platform::http
