#pragma once

#include "app/Utilities/BundleInfo.hpp"
#include "platform/settings/UserDefaults.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Decides whether the news bulletin is due: once for every app version text, the first launch
// included. Main thread only.
class HomeStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("HomeStore is made by the app at start-up")
    Q_PROPERTY(QString lastOnBoardingSeenKey READ lastOnBoardingSeenKey CONSTANT)
public:
    HomeStore(platform::settings::UserDefaults& defaults, QString lastOnBoardingSeenKey, BundleInfo bundle,
              QObject* parent = nullptr);

    QString lastOnBoardingSeenKey() const { return m_lastOnBoardingSeenKey; }

    // True when the bulletin is to be shown; the version is recorded at once, before it shows.
    Q_INVOKABLE bool shouldShowOnBoarding();

private:
    platform::settings::UserDefaults& m_defaults;
    QString m_lastOnBoardingSeenKey;
    BundleInfo m_bundle;
};
