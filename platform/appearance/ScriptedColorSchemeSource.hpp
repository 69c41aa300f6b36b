#pragma once

#include "platform/appearance/ColorSchemeSource.hpp"

namespace platform::appearance {

// A desktop whose scheme the test or the headless run sets. Main thread only.
class ScriptedColorSchemeSource final : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit ScriptedColorSchemeSource(ColorScheme scheme = ColorScheme::noPreference,
                                       QObject* parent = nullptr);

    ColorScheme colorScheme() const override { return m_scheme; }
    // Announced only when it differs from the scheme before.
    void setColorScheme(ColorScheme scheme);

private:
    ColorScheme m_scheme;
};

} // namespace platform::appearance
