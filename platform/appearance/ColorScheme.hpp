#pragma once

namespace platform::appearance {

// The appearance the desktop asks apps for.
enum class ColorScheme {
    noPreference,
    dark,
    light,
};

} // namespace platform::appearance
