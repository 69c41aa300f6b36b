#pragma once

#include <QString>

// The app's version as the build gave it: the short version ("1.4.2") and the build number ("57").
struct BundleInfo {
    QString shortVersion;
    QString buildNumber;

    // The values of this build.
    static BundleInfo main();

    QString releaseVersionNumber() const { return shortVersion; }
    QString buildVersionNumber() const { return buildNumber; }
    // Short version, ".", build number: "1.4.2.57" (and "." when the build gave neither).
    QString appVersionText() const { return shortVersion + QLatin1Char('.') + buildNumber; }
};
