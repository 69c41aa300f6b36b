/*
 * Checks the unicode_nocase collation available on each Database: caseless equality across
 * scripts, an order whose sign flips when the operands swap, stable answers for bytes that are not
 * valid UTF-8, and its use in WHERE and ORDER BY. The fixture gives each test a fresh in-memory
 * connection, and compare turns two boolean queries into a three-way result.
 */
#include "platform/sql/Database.hpp"

#include <gtest/gtest.h>
#include <string>

namespace platform::sql {
namespace {

class CollationTest : public ::testing::Test {
protected:
    CollationTest()
        : db(":memory:", Configuration{}, Database::Role::serial) {}

    // Derives a three-way sign from two SQL comparisons under unicode_nocase; for "a" and "B",
    // less is 1 and equal is 0, so the result is -1.
    int compare(const std::string& a, const std::string& b) {
        // SQLite gives the sign of the collation's comparison through ORDER BY-free expressions.
        auto less = db.fetchInt("SELECT ? < ? COLLATE unicode_nocase", {a, b}).value();
        auto equal = db.fetchInt("SELECT ? = ? COLLATE unicode_nocase", {a, b}).value();
        return equal ? 0 : (less ? -1 : 1);
    }

    Database db;
};

TEST_F(CollationTest, ComparesUnicodeTextWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // STRASSE against straße only compares equal if ß folds to ss, and the Greek pair needs the
    // final sigma to fold like any other sigma.
    const Case cases[] = {
        {"ÄRGER", "ärger", 0},
        {"Urn:Channel:Guid:ABC", "urn:channel:guid:abc", 0},
        {"ΣΊΣΥΦΟΣ", "σίσυφος", 0},
        {"STRASSE", "straße", 0},
        {"Ärger", "Ärgernis", -1},
        {"a", "B", -1},
        {"b", "A", 1},
        {"", "", 0},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compare(c.a, c.b), c.expected);
        // Swapping the operands must flip the sign; for the equal cases -0 is still 0.
        EXPECT_EQ(compare(c.b, c.a), -c.expected) << "the order is symmetric";
    }
}

TEST_F(CollationTest, SqliteNocaseStaysAsciiOnly) {
    // SQLite's built-in NOCASE folds only ASCII letters, so this pair stays unequal there while
    // the custom collation finds it equal.
    EXPECT_EQ(db.fetchInt("SELECT 'ÄRGER' = 'ärger' COLLATE NOCASE"), 0);
    EXPECT_EQ(db.fetchInt("SELECT 'ÄRGER' = 'ärger' COLLATE unicode_nocase"), 1);
}

TEST_F(CollationTest, MalformedUtf8ComparesWithoutFailing) {
    // Neither string is valid UTF-8; each must still compare equal to itself and unequal to a
    // different word, without an error.
    std::string broken = "caf\xc3";
    std::string overlong = "\xc0\xaf";
    EXPECT_EQ(compare(broken, broken), 0);
    EXPECT_NE(compare(broken, "CAFÉ"), 0);
    EXPECT_EQ(compare(overlong, overlong), 0);
}

TEST_F(CollationTest, ServesColumnFiltersAndOrdering) {
    db.execute("CREATE TABLE w (t TEXT); INSERT INTO w VALUES ('ärger'), ('Zebra'), ('apfel'), ('ÄRGER');");
    // Both spellings of ärger match the mixed-case argument, giving 2.
    EXPECT_EQ(db.fetchInt("SELECT COUNT(*) FROM w WHERE t = ? COLLATE unicode_nocase", {"ÄrGeR"}), 2);
    // The second key breaks ties between texts the collation finds equal: ÄRGER (U+00C4) sorts
    // before ärger (U+00E4) by binary order.
    auto sorted = db.fetchAll<std::string>("SELECT t FROM w ORDER BY t COLLATE unicode_nocase, t");
    // Folded texts compare by code point: "z" comes before "ä".
    EXPECT_EQ(sorted, (std::vector<std::string>{"apfel", "Zebra", "ÄRGER", "ärger"}));
}

} // namespace
} // namespace platform::sql
