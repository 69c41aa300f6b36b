#include "database/tests/SchemaSnapshot.hpp"

#include "platform/sql/SqlText.hpp"

#include <algorithm>
#include <cctype>

namespace TVKDB::testing {

namespace {

// The shape is 23 characters long. Each 'd' position must hold a digit and every other position
// must match the shape's character exactly, and the function returns false if the text ends before
// the shape does.
bool isTimestamp(const std::string& text, std::size_t at) {
    static const std::string shape = "dddd-dd-dd dd:dd:dd.ddd";
    if (at + shape.size() > text.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        char c = text[at + i];
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i])
            return false;
    }
    return true;
}

// A missing or NULL value prints as "NULL", a text value as itself, and any other value through
// its description.
std::string field(const platform::sql::Row& row, const char* name) {
    const auto* value = row.find(name);
    if (!value || value->isNull())
        return "NULL";
    if (auto text = value->text())
        return *text;
    return value->description();
}

} // namespace

std::string SchemaSnapshot::withoutMigrationTime(std::string text) {
    // Each single quote is tried as the opening quote. The shape must start right after it, and a
    // closing quote must sit at offset 24, that is 1 plus the 23 shape characters. After a
    // replacement the search resumes inside the marker and next finds the quote that closes it.
    for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 1)) {
        if (isTimestamp(text, at + 1) && at + 24 < text.size() && text[at + 24] == '\'')
            text.replace(at + 1, 23, "<migration time>");
    }
    return text;
}

std::vector<std::string> SchemaSnapshot::master(platform::sql::Database& database) {
    std::vector<std::string> lines;
    // Automatic indexes have a NULL sql, which is why a fallback text is needed.
    for (const auto& row : database.fetchAll("SELECT type, name, tbl_name, sql FROM sqlite_master")) {
        lines.push_back(row.get<std::string>("type") + " " + row.get<std::string>("name") + " " +
                        row.get<std::string>("tbl_name") + ": " +
                        withoutMigrationTime(row.getOptional<std::string>("sql").value_or("(automatic)")));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> SchemaSnapshot::structure(platform::sql::Database& database) {
    using platform::sql::SqlText;
    std::vector<std::string> lines;
    auto tables =
        database.fetchAll<std::string>("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (const auto& table : tables) {
        auto quoted = SqlText::quoteIdentifier(table);
        for (const auto& column : database.fetchAll("PRAGMA table_info(" + quoted + ")")) {
            lines.push_back(table + " column " + field(column, "cid") + " " + field(column, "name") + " " +
                            field(column, "type") + " notnull=" + field(column, "notnull") + " default=" +
                            withoutMigrationTime(field(column, "dflt_value")) + " pk=" + field(column, "pk"));
        }
        for (const auto& key : database.fetchAll("PRAGMA foreign_key_list(" + quoted + ")")) {
            lines.push_back(table + " foreign key " + field(key, "from") + " -> " + field(key, "table") +
                            "." + field(key, "to") + " on delete " + field(key, "on_delete"));
        }
        for (const auto& index : database.fetchAll("PRAGMA index_list(" + quoted + ")")) {
            auto name = index.get<std::string>("name");
            std::string columns;
            // Column names are joined in the order index_info returns them, each followed by a
            // comma, so (a,b,) and (b,a,) stay distinct.
            for (const auto& part :
                 database.fetchAll("PRAGMA index_info(" + SqlText::quoteIdentifier(name) + ")"))
                columns += field(part, "name") + ",";
            lines.push_back(table + " index " + name + " unique=" + field(index, "unique") +
                            " origin=" + field(index, "origin") + " (" + columns + ")");
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace TVKDB::testing
