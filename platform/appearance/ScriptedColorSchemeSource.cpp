/*
 * Holds a scheme set from outside and emits colorSchemeChanged only when a new value differs from
 * the stored one.
 */
#include "platform/appearance/ScriptedColorSchemeSource.hpp"

namespace platform::appearance {

ScriptedColorSchemeSource::ScriptedColorSchemeSource(ColorScheme scheme, QObject* parent)
    : ColorSchemeSource(parent)
    , m_scheme(scheme) {}

void ScriptedColorSchemeSource::setColorScheme(ColorScheme scheme) {
    if (scheme == m_scheme) {
        return;
    }
    m_scheme = scheme;
    emit colorSchemeChanged();
}

} // namespace platform::appearance
