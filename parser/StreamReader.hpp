#pragma once

#include <optional>
#include <string>

namespace TVKParser {

// A source of text lines read front to back.
class StreamReader {
public:
    virtual ~StreamReader() = default;

    // True once the source has no more bytes to give.
    virtual bool atEof() const noexcept = 0;
    // The next line without its delimiter; none at the end and for a line that does not decode.
    virtual std::optional<std::string> nextLine() = 0;
};

} // namespace TVKParser
