#include "ScreenshotScene.hpp"

#include <algorithm>

namespace {

// Filled by the static registrations of the scene files before main() runs.
std::vector<ScreenshotScene>& registry() {
    static std::vector<ScreenshotScene> scenes;
    return scenes;
}

} // namespace

ScreenshotRegistration::ScreenshotRegistration(ScreenshotScene scene) {
    registry().push_back(std::move(scene));
}

std::vector<ScreenshotScene> registeredScenes() {
    auto scenes = registry();
    std::sort(scenes.begin(), scenes.end(),
              [](const ScreenshotScene& a, const ScreenshotScene& b) { return a.name < b.name; });
    return scenes;
}
