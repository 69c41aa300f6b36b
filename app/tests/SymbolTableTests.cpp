/*
 * Checks the table that maps symbol names to code points in an icon font. Every tab symbol and
 * every listed screen symbol must resolve to a nonzero code point, and an unknown name must give
 * empty text. The code points must agree with the installed font's SVG glyph list, and the loaded
 * font file must draw every entry. The file also pins the HomeItem raw values, titles and symbols.
 * The glyph-list test skips itself when the SVG file is absent, so it only runs where the font is
 * installed.
 */
#include "app/Utilities/SymbolTable.hpp"
#include "app/Views/Home/HomeItem.hpp"
#include "support/TestApplication.hpp"

#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(SymbolTable, EverySymbolTheTabsUseHasAGlyph) {
    // Each tab's symbol must map to a nonzero code point. The failure message names the symbol.
    for (const auto item : HomeItems::allCases) {
        EXPECT_NE(SymbolTable::shared().glyph(HomeItems::symbol(item)).codePoint, 0u)
            << HomeItems::symbol(item).toStdString();
    }
    // These names go through text(), the string form, rather than glyph().
    for (const auto* name : {"tv", "film", "film.stack", "lock", "line.3.horizontal.decrease.circle",
                             "calendar.day.timeline.left", "gobackward.10", "goforward.10", "xmark"}) {
        EXPECT_FALSE(SymbolTable::shared().text(name).isEmpty()) << name;
    }
    // An unmapped name gives empty text, not a fallback glyph.
    EXPECT_TRUE(SymbolTable::shared().text("no.such.symbol").isEmpty());
}

// Every system symbol the screens name, so that no screen has to add one.
TEST(SymbolTable, EverySymbolOfTheScreensIsMapped) {
    for (const auto* name : {"align.horizontal.center",
                             "arrow.circlepath",
                             "calendar.day.timeline.left",
                             "captions.bubble",
                             "checkmark",
                             "checkmark.shield",
                             "circle.fill",
                             "clock.fill",
                             "dot.radiowaves.left.and.right",
                             "film",
                             "film.stack",
                             "gear",
                             "gobackward.10",
                             "goforward.10",
                             "hammer",
                             "hand.raised",
                             "hand.thumbsup",
                             "key",
                             "ladybug",
                             "lightbulb.max",
                             "line.3.horizontal.decrease.circle",
                             "list.bullet",
                             "lock",
                             "lock.open",
                             "magnifyingglass",
                             "movieclapper",
                             "network",
                             "newspaper",
                             "note.text",
                             "pause.fill",
                             "pencil",
                             "person.fill",
                             "photo",
                             "photo.on.rectangle",
                             "photo.on.rectangle.angled",
                             "play.fill",
                             "plus",
                             "questionmark",
                             "questionmark.circle",
                             "square.and.arrow.up",
                             "star.fill",
                             "star.slash",
                             "star.slash.fill",
                             "trash.fill",
                             "tv",
                             "tv.inset.filled",
                             "xmark"}) {
        // A zero code point fails the test and prints the offending name.
        EXPECT_NE(SymbolTable::shared().glyph(name).codePoint, 0u) << name;
    }
}

// The code points in the table must be the glyphs they name in the installed font.
TEST(SymbolTable, CodePointsMatchTheInstalledFont) {
    // The font's SVG glyph list, read to get the glyph names and code points the font itself
    // defines.
    QFile names("/usr/share/fonts/svg/materialdesignicons-webfont/materialdesignicons-webfont.svg");
    if (!names.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "the icon font's glyph list is not installed";
    }
    const auto svg = QString::fromUtf8(names.readAll());
    // Captures each glyph's name and hexadecimal code point. It requires the unicode attribute to
    // follow glyph-name with only whitespace between, so glyphs with the attributes in the other
    // order are not matched. For example, glyph-name="sample" unicode="&#xABC;" yields "sample"
    // mapped to 0xABC, which is 2748.
    const QRegularExpression glyph(R"re(glyph-name="([^"]+)"\s*unicode="&#x([0-9A-Fa-f]+);")re");
    QHash<QString, uint> codePoints;
    for (auto it = glyph.globalMatch(svg); it.hasNext();) {
        const auto match = it.next();
        // QHash::insert overwrites, so a repeated glyph name keeps its last code point.
        codePoints.insert(match.captured(1), match.captured(2).toUInt(nullptr, 16));
    }
    // An empty map means the pattern matched nothing; stopping here keeps every lookup below from
    // failing for that reason.
    ASSERT_FALSE(codePoints.isEmpty());
    const auto& entries = SymbolTable::shared().entries();
    // Guards against an empty or truncated table, with which the loop below would pass trivially.
    ASSERT_GE(entries.size(), 40);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        // Stops at the first icon name the font lacks, before its code point is compared.
        ASSERT_TRUE(codePoints.contains(it->iconName)) << it.key().toStdString();
        EXPECT_EQ(codePoints.value(it->iconName), uint(it->codePoint)) << it.key().toStdString();
    }
}

TEST(SymbolTable, TheFontDrawsEveryGlyph) {
    testsupport::application();
    // The font must load through SymbolTable before the raw font is opened from the same file.
    ASSERT_TRUE(SymbolTable::ensureFontLoaded());
    // The pixel size does not affect supportsCharacter, which only asks whether the font has a
    // glyph for the code point.
    const QRawFont font(QString::fromLatin1(SymbolTable::fontFile), 24);
    ASSERT_TRUE(font.isValid());
    for (const auto& entry : SymbolTable::shared().entries()) {
        EXPECT_TRUE(font.supportsCharacter(uint(entry.codePoint))) << entry.iconName.toStdString();
    }
}

TEST(HomeItem, RawValuesAndTitles) {
    // Raw values 0 and 3 map to playlists and search; 4 and -1 fall outside and give nullopt.
    EXPECT_EQ(HomeItems::fromRawValue(0), HomeItem::playlists);
    EXPECT_EQ(HomeItems::fromRawValue(3), HomeItem::search);
    EXPECT_EQ(HomeItems::fromRawValue(4), std::nullopt);
    EXPECT_EQ(HomeItems::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(HomeItems::title(HomeItem::favourites), "Favourites");
    EXPECT_EQ(HomeItems::symbol(HomeItem::recents), "clock.fill");
}

} // namespace
