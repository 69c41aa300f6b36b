#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TVKAPI {

// Where in a JSON document a value was read: keys and, for array elements, "[index]".
using CodingPath = std::vector<std::string>;

// A JSON answer that does not read as the expected record. The text names the kind, the key path
// and what was expected, never a value of the document.
class DecodingError : public std::runtime_error {
public:
    enum class Kind {
        typeMismatch,  // a value of another JSON form
        valueNotFound, // null where a value is required
        keyNotFound,   // a required key is missing
        dataCorrupted, // not JSON, or a value the form does not accept (a date, an enumeration text)
    };

    DecodingError(Kind kind, CodingPath codingPath, std::string description);

    Kind kind() const noexcept { return m_kind; }
    const CodingPath& codingPath() const noexcept { return m_codingPath; }
    const std::string& description() const noexcept { return m_description; }

    // "episodes[0].stillUrl"
    static std::string pathText(const CodingPath& path);
    static const char* kindName(Kind kind) noexcept;

private:
    Kind m_kind;
    CodingPath m_codingPath;
    std::string m_description;
};

} // namespace TVKAPI
