#pragma once

class HomeStore;
class ProgrammeUpdater;

// The stores of the app, in the order they are created at start-up. A store that is not part of
// the app yet is null.
struct AppStores {
    HomeStore* homeStore = nullptr;
    ProgrammeUpdater* programmeUpdater = nullptr;
};
