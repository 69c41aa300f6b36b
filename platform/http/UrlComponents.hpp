#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

// Address building for requests whose parts come from outside (names, tickets, identifiers).
class UrlComponents {
public:
    using QueryItem = std::pair<std::string, std::string>;

    // `url` with its query replaced by exactly these items, in order, each name and value
    // percent-encoded (everything but A-Z a-z 0-9 - . _ ~; a space becomes %20), so that "&", "=",
    // "+" or "#" in a value stay in that value. The fragment is dropped.
    // Throws HttpError(invalidAddress) when `url` is not an absolute http or https address.
    static std::string withQuery(const std::string& url, const std::vector<QueryItem>& items);

    // `base` followed by "/" and `segment` encoded as one path segment: "/", "?", "#", "%" and
    // every other reserved character are percent-encoded, and a segment of only dots ("." or "..")
    // has its dots encoded, so the segment cannot leave its place in the path.
    static std::string appendingPathSegment(std::string base, std::string_view segment);

    // Percent-encodes every byte outside A-Z a-z 0-9 - . _ ~.
    static std::string percentEncode(std::string_view text);
};

} // namespace platform::http
