/*
 * Clamps the zapping strip's drag on the trailing side and decides whether a release closes it.
 */
#include "app/Views/Player/ZappingDrag.hpp"

#include <algorithm>

double ZappingDrag::translation(double dragTranslation) {
    return std::min(dragTranslation, trailingLimit);
}

bool ZappingDrag::closesOnRelease(double translation, double width) {
    // Strict comparison: with a width of 300, exactly -150 does not close.
    return translation < -width / 2;
}
