#include "platform/redaction/Redaction.hpp"

#include <cctype>

namespace platform::redaction {
namespace {

bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool endsAddress(char c) {
    switch (c) {
    case '"':
    case '\'':
    case '<':
    case '>':
    case '`':
    case '{':
    case '}':
    case '|':
    case '\\':
    case ')':
        return true;
    default:
        return std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c));
    }
}

void appendRedactedQuery(std::string& out, std::string_view query) {
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto end = query.find('&', start);
        const auto part = query.substr(start, end == std::string_view::npos ? query.npos : end - start);
        const auto equals = part.find('=');
        if (equals == std::string_view::npos) {
            out += part.empty() ? "" : "***";
        } else {
            out += part.substr(0, equals + 1);
            if (equals + 1 < part.size()) {
                out += "***";
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        out += '&';
        start = end + 1;
    }
}

void appendRedactedAddress(std::string& out, std::string_view address, std::size_t authorityStart) {
    out += address.substr(0, authorityStart);
    auto rest = address.substr(authorityStart);
    const auto authorityEnd = rest.find_first_of("/?#");
    const auto authority = rest.substr(0, authorityEnd);
    const auto at = authority.rfind('@');
    if (at != std::string_view::npos) {
        out += "***@";
        out += authority.substr(at + 1);
    } else {
        out += authority;
    }
    if (authorityEnd == std::string_view::npos) {
        return;
    }
    rest = rest.substr(authorityEnd);
    const auto question = rest.find('?');
    const auto hash = rest.find('#');
    if (question == std::string_view::npos || (hash != std::string_view::npos && hash < question)) {
        out += rest;
        return;
    }
    out += rest.substr(0, question + 1);
    const auto queryEnd = hash == std::string_view::npos ? rest.size() : hash;
    appendRedactedQuery(out, rest.substr(question + 1, queryEnd - question - 1));
    out += rest.substr(queryEnd);
}

} // namespace

std::string redactAddresses(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    std::size_t searchFrom = 0;
    while (true) {
        const auto separator = text.find("://", searchFrom);
        if (separator == std::string_view::npos) {
            break;
        }
        auto schemeStart = separator;
        while (schemeStart > copied && isSchemeChar(text[schemeStart - 1])) {
            --schemeStart;
        }
        // A scheme starts with a letter; skip leading digits and signs that merely touch it.
        while (schemeStart < separator && !std::isalpha(static_cast<unsigned char>(text[schemeStart]))) {
            ++schemeStart;
        }
        if (schemeStart == separator) {
            searchFrom = separator + 3;
            continue;
        }
        auto end = separator + 3;
        while (end < text.size() && !endsAddress(text[end])) {
            ++end;
        }
        out += text.substr(copied, schemeStart - copied);
        appendRedactedAddress(out, text.substr(schemeStart, end - schemeStart), separator + 3 - schemeStart);
        copied = end;
        searchFrom = end;
    }
    out += text.substr(copied);
    return out;
}

} // namespace platform::redaction
