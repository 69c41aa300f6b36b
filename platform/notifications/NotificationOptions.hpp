#pragma once

namespace platform::notifications {

// Bit sets with the values the app's settings and logs use.
enum AuthorizationOption : unsigned {
    authorizationBadge = 1,
    authorizationSound = 2,
    authorizationAlert = 4,
};

enum PresentationOption : unsigned {
    presentationBadge = 1,
    presentationSound = 2,
    presentationAlert = 4,
    presentationList = 8,
    presentationBanner = 16,
};

} // namespace platform::notifications
