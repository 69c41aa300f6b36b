/*
 * Loads a name-to-glyph table from a bundled JSON resource once, into a process-wide instance. It
 * also makes sure the symbol font is available to Qt before the glyphs are shown.
 */
#include "app/Utilities/SymbolTable.hpp"

#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

SymbolTable::SymbolTable() {
    QFile file(QStringLiteral(":/Taloven/resources/symbols.json"));
    // An unreadable resource leaves the table empty, and every lookup then finds nothing.
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const auto table = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        const auto entry = it.value().toArray();
        if (entry.size() != 2) {
            continue;
        }
        bool ok = false;
        // Each entry must be a two-element array: a string, then a hex code point such as "41",
        // which gives 65. Entries of another length or with unparseable hex are skipped.
        const auto codePoint = entry.at(1).toString().toUInt(&ok, 16);
        if (ok) {
            m_glyphs.insert(it.key(), Glyph{entry.at(0).toString(), char32_t(codePoint)});
        }
    }
}

const SymbolTable& SymbolTable::shared() {
    // A function-local static is built once, on first use, and C++ makes that initialisation
    // thread-safe.
    static const SymbolTable table;
    return table;
}

bool SymbolTable::ensureFontLoaded() {
    static std::once_flag once;
    static bool loaded = false;
    // The outcome is decided on the first call and cached. After a failed load, later calls return
    // false without trying again. If the family is already installed, the bundled file is not
    // added.
    std::call_once(once, [] {
        loaded = QFontDatabase::families().contains(QLatin1String(fontFamily)) ||
                 QFontDatabase::addApplicationFont(QLatin1String(fontFile)) >= 0;
    });
    return loaded;
}

SymbolTable::Glyph SymbolTable::glyph(const QString& symbolName) const {
    return m_glyphs.value(symbolName);
}

QString SymbolTable::text(const QString& symbolName) const {
    const auto found = glyph(symbolName);
    // A name not in the table yields a default Glyph; a zero code point is treated as no glyph and
    // gives an empty string.
    if (found.codePoint == 0) {
        return {};
    }
    return QString::fromUcs4(&found.codePoint, 1);
}
