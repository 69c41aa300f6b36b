/*
 * Scene files register their scenes through static objects, which all land in one list;
 * registeredScenes hands out a copy sorted by name. withKeys derives a keyboard variant of a scene
 * by splicing property lines into the QML right after its root object's opening line.
 */
#include "ScreenshotScene.hpp"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace {

// Filled by the static registrations of the scene files before main() runs.
std::vector<ScreenshotScene>& registry() {
    // The list is a function-local static, so it exists before the first registration uses it,
    // whatever order the scene files' statics are built in.
    static std::vector<ScreenshotScene> scenes;
    return scenes;
}

} // namespace

ScreenshotRegistration::ScreenshotRegistration(ScreenshotScene scene) {
    registry().push_back(std::move(scene));
}

ScreenshotScene withKeys(const ScreenshotScene& scene, const QString& name, const QString& properties) {
    auto lines = scene.qml.split(QLatin1Char('\n'));
    const auto root = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        // Only lines that start unindented and end with a brace match: `Page {` matches, while `
        // Timer {` and `import QtQuick` do not.
        return !line.isEmpty() && !line.front().isSpace() && line.trimmed().endsWith(QLatin1Char('{'));
    });
    if (root == lines.end()) {
        qFatal("scene %s has no root object", qPrintable(scene.name));
    }
    QStringList added;
    for (const auto& line : properties.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        added.append(QStringLiteral("    ") + line.trimmed());
    }
    // Insertion after the root line makes the added lines the root object's first members.
    lines.insert(std::next(root), added.join(QLatin1Char('\n')));
    return {name, scene.size, lines.join(QLatin1Char('\n'))};
}

std::vector<ScreenshotScene> registeredScenes() {
    auto scenes = registry();
    std::sort(scenes.begin(), scenes.end(),
              [](const ScreenshotScene& a, const ScreenshotScene& b) { return a.name < b.name; });
    return scenes;
}
