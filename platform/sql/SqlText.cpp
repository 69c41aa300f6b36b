/*
 * Quotes identifiers and expands list arguments in SQL text. expandLists walks the text once.
 * skippedRun copies each string literal, quoted name and comment whole, so a ":name" inside one is
 * never touched. Each placeholder of a list argument becomes numbered named placeholders, whose
 * values go into a copy of the arguments.
 */
#include "platform/sql/SqlText.hpp"

#include <cctype>

namespace platform::sql {

namespace {

bool isIdentifierChar(char c) {
    // Bytes of 0x80 and above count as name characters, so a UTF-8 letter continues a placeholder
    // name.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// The length of the quoted or commented run starting at position i, or 0 when none starts there.
std::size_t skippedRun(std::string_view sql, std::size_t i) {
    char c = sql[i];
    auto until = [&](std::string_view end, std::size_t from) {
        auto found = sql.find(end, from);
        // An unterminated run reaches the end of the text; "-- note" with no newline covers the
        // rest.
        return (found == std::string_view::npos ? sql.size() : found + end.size()) - i;
    };
    switch (c) {
    case '\'':
    case '"':
    case '`': {
        // A doubled quote inside the run is an escaped quote: keep scanning.
        std::size_t j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == c) {
                // A doubled quote is an escape. In 'it''s' the scan jumps over the pair and ends
                // at the final quote, giving a run of 7.
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return sql.size() - i;
    }
    case '[':
        return until("]", i + 1);
    case '-':
        // A single '-' or '/' starts no run and is copied as an ordinary character.
        return (i + 1 < sql.size() && sql[i + 1] == '-') ? until("\n", i + 2) : 0;
    case '/':
        return (i + 1 < sql.size() && sql[i + 1] == '*') ? until("*/", i + 2) : 0;
    default:
        return 0;
    }
}

} // namespace

std::string SqlText::quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

SqlText::Expanded SqlText::expandLists(std::string_view sql, const Arguments& arguments) {
    // Without lists, the text and arguments come back as given.
    if (arguments.lists().empty())
        return {std::string(sql), arguments};

    // Positional and named values carry over; list elements are added as named values below.
    Arguments expanded(arguments.positional());
    for (const auto& [name, value] : arguments.namedValues())
        expanded.set(name, value);

    std::string result;
    result.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        if (auto run = skippedRun(sql, i)) {
            result.append(sql.substr(i, run));
            i += run;
            continue;
        }
        if (sql[i] == ':' && i + 1 < sql.size() && isIdentifierChar(sql[i + 1])) {
            std::size_t end = i + 1;
            while (end < sql.size() && isIdentifierChar(sql[end]))
                ++end;
            std::string_view name = sql.substr(i + 1, end - i - 1);
            const std::vector<Value>* list = nullptr;
            // No break: with two lists of the same name, the last one wins.
            for (const auto& [listName, values] : arguments.lists()) {
                if (listName == name)
                    list = &values;
            }
            if (list) {
                for (std::size_t k = 0; k < list->size(); ++k) {
                    // ":ids" with the list [7, 8] becomes ":ids__0,:ids__1", bound to 7 and 8. An
                    // empty list writes nothing, so "IN (:ids)" becomes "IN ()".
                    std::string element = std::string(name) + "__" + std::to_string(k);
                    if (k > 0)
                        result += ',';
                    result += ':' + element;
                    expanded.set(element, (*list)[k]);
                }
            } else {
                // Not a list: the placeholder stays, to be bound from the named values.
                result.append(sql.substr(i, end - i));
            }
            i = end;
            continue;
        }
        result += sql[i];
        ++i;
    }
    return {std::move(result), std::move(expanded)};
}

} // namespace platform::sql
