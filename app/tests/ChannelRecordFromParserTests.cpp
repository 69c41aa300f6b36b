/*
 * Checks that ChannelRecordFromParser::make, which builds a database record straight from a parser
 * entry and given ids, matches field for field the record reached by Channel::fromParser then
 * toDao with the same ids. expectSameRecord runs both paths for one entry and checks the
 * live-or-not decision against its definition, a video extension on the parsed address's path. The
 * first test feeds entries of each kind. The second builds every combination of scheme, host,
 * port, path and tail, 7 × 21 × 8 × 15 × 9 = 158760 addresses, each used as both stream address
 * and logo.
 */
#include "app/Models/AddressText.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/ChannelRecordFromParser.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Models/VideoFileExtensions.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The record through the model, the form the direct conversion must give field by field.
TVKDB::ChannelDao throughTheModel(const TVKParser::ParserChannel& entry, const TVKDB::Uuid& id,
                                  const TVKDB::Uuid& sectionId) {
    // fromParser draws fresh ids, so they are replaced by the given ones, converted to the model's
    // id type; only then can the two records be compared.
    auto channel = Channel::fromParser(entry);
    channel.id = RecordConversion::uuid(id);
    channel.sectionId = RecordConversion::uuid(sectionId);
    return channel.toDao();
}

TVKParser::ParserChannel entry(std::string indexableName, std::string name, std::optional<std::string> url,
                               std::optional<std::string> logo) {
    // Order 12 for every entry, a value both paths must copy.
    TVKParser::ParserChannel channel(std::move(indexableName), std::move(name), 12);
    channel.url = std::move(url);
    channel.logo = std::move(logo);
    return channel;
}

void expectSameRecord(const TVKParser::ParserChannel& parsed) {
    // Random ids, shared by both paths.
    const auto id = TVKDB::Uuid::random();
    const auto sectionId = TVKDB::Uuid::random();
    const auto direct = ChannelRecordFromParser::make(parsed, id, sectionId);
    const auto expected = throughTheModel(parsed, id, sectionId);
    // The model shares the film decision: checked here against its definition, the parsed address's
    // path extension, which no shortcut takes.
    const auto address = parsed.url ? AddressText::parse(QString::fromStdString(*parsed.url)) : std::nullopt;
    // film is true only when the address is present, parses, and has a path extension in the video
    // extension set; an absent or unparseable address is never a film.
    const bool film = address && videoFileExtensions().contains(AddressText::pathExtension(*address));
    // Both film and series count as not live here.
    ASSERT_EQ(direct.channelType != TVKDB::ChannelType::live, film) << parsed.url.value_or("<none>");
    // The whole record must match, and the message names the entry's raw name, address and logo.
    ASSERT_EQ(direct, expected) << "name " << parsed.nameRaw << ", address " << parsed.url.value_or("<none>")
                                << ", logo " << parsed.logo.value_or("<none>");
}

TEST(ChannelRecordFromParser, EqualsTheRecordThroughTheModelForEachKindOfEntry) {
    // Covers live, film and series names, and accented and other non-ASCII text, including a 0xff
    // byte that is not valid UTF-8. Also covers an upper-case logo scheme and host, absent and
    // empty address and logo, relative addresses, an address with a space, empty names, and a
    // mixed-case extension beside a port with a leading zero.
    const std::vector<TVKParser::ParserChannel> entries{
        entry("channel1.tv", "Channel 1 HD", "http://panel.example.com:8080/live/u/p/1.ts",
              "http://logos.example.com/1.png"),
        entry("ext", "Film 7 (2019)", "http://panel.example.com:8080/movie/u/p/7.mp4", std::nullopt),
        entry("ext", "Show S01 E02 (5)", "http://panel.example.com:8080/series/u/p/5.mkv", ""),
        entry("ext", "Café Ünïcode s02 e10", "http://h/é/ep.mp4", "http://h/é.png"),
        entry("télé.fr", "Télé 電視 HD", "http://h/live/é.ts", "http://bücher.example/x.png"),
        entry("k\xff", "Bad \xff name S01 E02", "http://h/\xff.mkv", "http://h/\xff.png"),
        entry("news.tv", "News S01 E01", "http://h/news.ts", "HTTP://Logos.Example.COM/A.png"),
        entry("x.tv", "Nothing", std::nullopt, std::nullopt),
        entry("x.tv", "Nothing", "", ""),
        entry("ext", "Film", "film.mkv", "logos/1.png"),
        entry("ext", "Film", "rtsp://h/a b.mp4", "a b"),
        entry("", "", "http://h/a.Mp4", "http://h:08080/x.png"),
    };
    for (const auto& parsed : entries) {
        expectSameRecord(parsed);
    }
}

// Addresses near the plain http(s) form that skips parsing, on both sides of its edges, as stream
// addresses and as logos.
TEST(ChannelRecordFromParser, EqualsTheRecordThroughTheModelForAddressesAroundThePlainForm) {
    const std::vector<std::string> schemes{"http://", "https://", "HTTP://", "Http://",
                                           "ftp://",  "http:/",   ""};
    const std::vector<std::string> hosts{
        "h",      "a.example.com", "A.b",       "1.2.3.4", "127.1", "a-b.c",
        "-a.c",   "a-.c",          "a..b",      "a.",      ".a",    "xn--bcher-kva.example",
        "a--b.c", "a_b.c",         "bücher.de", "[::1]",   "u:p@h", "",
        "a.1b",   "movie.mp4",     "0x7f.1"};
    const std::vector<std::string> ports{"", ":80", ":08080", ":65535", ":65536", ":0", ":", ":8a"};
    const std::vector<std::string> paths{"",          "/",          "/a/b.mp4", "/a//b.mkv", "/./x.avi",
                                         "/../x.mp4", "/a/./b.mp4", "/a b.mp4", "/%41.mp4",  "/é.mkv",
                                         "/x.MP4/",   "/~u/_-.avi", "/a/..",    "/a:b.mp4",  "/a@b.mkv"};
    const std::vector<std::string> tails{"",       "?a=1&b=2", "?",      "?x=a.mp4", "#f",
                                         "?q=a b", "?a=%20",   "?a=b#c", "?a=[b]"};
    for (const auto& scheme : schemes) {
        for (const auto& host : hosts) {
            for (const auto& port : ports) {
                for (const auto& path : paths) {
                    for (const auto& tail : tails) {
                        const auto address = scheme + host + port + path + tail;
                        // The same text serves as stream address and logo, so both the film
                        // decision and the logo parsing are compared.
                        expectSameRecord(entry("x.tv", "Name", address, address));
                        // An ASSERT inside expectSameRecord only leaves that helper, so the first
                        // fatal failure ends the whole grid here instead of repeating for
                        // thousands of addresses.
                        if (testing::Test::HasFatalFailure()) {
                            return;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
