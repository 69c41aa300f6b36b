#pragma once

#include <QHash>
#include <QString>

// Maps the screens' symbol names ("tv", "film.stack", "lock" …) to glyphs of the Material Design
// Icons font. The table is the app resource "symbols.json", read once; immutable afterwards.
class SymbolTable {
public:
    struct Glyph {
        QString iconName; // the font's name of the glyph ("television")
        char32_t codePoint = 0;
    };

    static constexpr const char* fontFamily = "Material Design Icons";
    static constexpr const char* fontFile =
        "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";

    static const SymbolTable& shared();
    // Makes the font known to the application (once); false when it cannot be found.
    static bool ensureFontLoaded();

    // The glyph of a symbol; none (code point 0) for a name the table lacks.
    Glyph glyph(const QString& symbolName) const;
    // The text that draws the symbol in the icon font (empty for an unknown name).
    QString text(const QString& symbolName) const;
    const QHash<QString, Glyph>& entries() const noexcept { return m_glyphs; }

private:
    SymbolTable();
    QHash<QString, Glyph> m_glyphs;
};
