/*
 * Compares the version text stored under the key with the app's current one, and stores the
 * current one when they differ.
 */
#include "app/Stores/HomeStore.hpp"

HomeStore::HomeStore(platform::settings::UserDefaults& defaults, QString lastOnBoardingSeenKey,
                     BundleInfo bundle, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_lastOnBoardingSeenKey(std::move(lastOnBoardingSeenKey))
    , m_bundle(std::move(bundle)) {}

bool HomeStore::shouldShowOnBoarding() {
    const auto version = m_bundle.appVersionText();
    if (m_defaults.string(m_lastOnBoardingSeenKey) == version) {
        return false;
    }
    // Recorded before answering, so a second call in the same run answers false.
    m_defaults.setString(m_lastOnBoardingSeenKey, version);
    return true;
}
