/*
 * Checks that BundleInfo's version text joins the release version and the build number with one
 * point, keeping empty parts empty. It also checks that the running build carries both numbers.
 */
#include "app/Utilities/BundleInfo.hpp"

#include <gtest/gtest.h>

namespace {

TEST(BundleInfo, VersionTextJoinsShortVersionAndBuildWithAPoint) {
    struct Case {
        BundleInfo bundle;
        const char* text;
    } cases[] = {
        {{"2.0", "15"}, "2.0.15"}, {{"1.4.2", "57"}, "1.4.2.57"}, {{"", "15"}, ".15"}, {{"2.0", ""}, "2.0."},
        {{"", ""}, "."},
    };
    // Empty parts are never dropped: two empty strings still give a single point.
    for (const auto& [bundle, text] : cases) {
        EXPECT_EQ(bundle.appVersionText(), QString(text));
    }
}

TEST(BundleInfo, ThisBuildCarriesTheProjectVersion) {
    const auto bundle = BundleInfo::main();
    EXPECT_FALSE(bundle.releaseVersionNumber().isEmpty());
    EXPECT_FALSE(bundle.buildVersionNumber().isEmpty());
    EXPECT_EQ(bundle.appVersionText(), bundle.releaseVersionNumber() + "." + bundle.buildVersionNumber());
}

} // namespace
