/*
 * Builds decoding errors whose what() text joins the kind name, the dotted key path and the
 * description. The three parts are also kept separately for callers.
 */
#include "backend/DecodingError.hpp"

namespace TVKAPI {

namespace {
// For example, keyNotFound with path {"episodes","[0]","stillUrl"} and description "No value"
// gives "keyNotFound at episodes[0].stillUrl: No value".
std::string compose(DecodingError::Kind kind, const CodingPath& path, const std::string& description) {
    std::string text = DecodingError::kindName(kind);
    // An empty path drops the " at " part, giving "kind: description".
    if (!path.empty()) {
        text += " at ";
        text += DecodingError::pathText(path);
    }
    text += ": ";
    text += description;
    return text;
}
} // namespace

// The base class is built first, so compose reads codingPath before the member initializer moves
// it away.
DecodingError::DecodingError(Kind kind, CodingPath codingPath, std::string description)
    : std::runtime_error(compose(kind, codingPath, description))
    , m_kind(kind)
    , m_codingPath(std::move(codingPath))
    , m_description(std::move(description)) {}

std::string DecodingError::pathText(const CodingPath& path) {
    std::string text;
    for (const auto& component : path) {
        // A dot goes between components but not before an "[index]" component or at the start. An
        // empty component still gets a dot.
        if (!text.empty() && (component.empty() || component.front() != '[')) {
            text += '.';
        }
        text += component;
    }
    return text;
}

const char* DecodingError::kindName(Kind kind) noexcept {
    switch (kind) {
    case Kind::typeMismatch:
        return "typeMismatch";
    case Kind::valueNotFound:
        return "valueNotFound";
    case Kind::keyNotFound:
        return "keyNotFound";
    case Kind::dataCorrupted:
        return "dataCorrupted";
    }
    // Only a value outside the four enumerators reaches this line.
    return "dataCorrupted";
}

} // namespace TVKAPI
