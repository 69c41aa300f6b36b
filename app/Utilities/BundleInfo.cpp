/*
 * Takes the version pair from compile definitions; a missing definition becomes an empty string.
 */
#include "app/Utilities/BundleInfo.hpp"

#ifndef TALOVEN_SHORT_VERSION
#define TALOVEN_SHORT_VERSION ""
#endif
#ifndef TALOVEN_BUILD_NUMBER
#define TALOVEN_BUILD_NUMBER ""
#endif

BundleInfo BundleInfo::main() {
    return BundleInfo{QStringLiteral(TALOVEN_SHORT_VERSION), QStringLiteral(TALOVEN_BUILD_NUMBER)};
}
