/*
 * Chooses a parser by streaming the file's first lines with FileStreamReader. Each line is split
 * on single spaces, and each word, cut at its first "=", is looked up in identifiers. The first
 * match returns an M3UPlusParser.
 */
#include "parser/M3UParserResolver.hpp"

#include "parser/FileStreamReader.hpp"
#include "parser/M3UParserResolverError.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/Text.hpp"

namespace TVKParser {

// Example: "tvg-id=\"a\"" gives "tvg-id", since the "=" itself is cut, and "a=b\rc" keeps "a\rc"
// if "\r" counts as a line break.
std::string M3UParserResolver::plusCleaner(std::string_view piece) {
    std::string cleaned;
    cleaned.reserve(piece.size());
    bool cutting = false;
    std::size_t i = 0;
    while (i < piece.size()) {
        const auto cp = text::decodeAt(piece, i);
        if (cutting && text::isNewline(cp.value)) {
            cutting = false;
        } else if (!cutting && cp.value == '=') {
            cutting = true;
        }
        if (!cutting) {
            cleaned.append(piece.substr(i, cp.length));
        }
        i += cp.length;
    }
    return cleaned;
}

std::unique_ptr<M3UParser> M3UParserResolver::resolve(const std::filesystem::path& file) const {
    FileStreamReader reader(file, "\n", TextEncoding::utf8, FileStreamReader::defaultChunkSize);
    std::size_t counted = 0;
    bool readSomething = false;
    while (!reader.atEof() && counted < maxLineToRead) {
        const auto line = reader.nextLineView();
        // atEof() stays false after an undecodable line, so the loop goes on. After the end it
        // turns true and stops the loop.
        if (!line) {
            continue; // the end, or a line that does not decode and is not counted
        }
        bool hasPiece = false;
        std::size_t begin = 0;
        while (begin < line->size()) {
            std::size_t end = line->find(' ', begin);
            if (end == std::string_view::npos) {
                end = line->size();
            }
            if (end > begin) {
                hasPiece = true;
                if (identifiers.contains(plusCleaner(line->substr(begin, end - begin)))) {
                    return std::make_unique<M3UPlusParser>();
                }
            }
            // Consecutive spaces give empty words, which end > begin skips, so a line of blanks is
            // not counted.
            begin = end + 1;
        }
        if (hasPiece) {
            ++counted;
            readSomething = true;
        }
    }
    if (!readSomething) {
        throw M3UParserResolverError::cannotRead();
    }
    // Lines were read but no word matched an identifier.
    return nullptr;
}

} // namespace TVKParser
