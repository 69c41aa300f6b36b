/*
 * Collects the stores handed to AppEnvironment, which returns each pointer as it stands.
 */
#pragma once

class AuthenticationStore;
class ChannelImageStore;
class ChannelsStore;
class HomeStore;
class MovieInfoStore;
class OpenIssueHelper;
class PlaylistStore;
class ProgrammeUpdater;
class ProgrammesStore;
class RecommendationStore;
class SectionsStore;
class SettingsStore;

// The stores of the app, in the order they are created at start-up.
struct AppStores {
    // Every field starts null and the struct has no destructor, so it never deletes the stores; a
    // store left unset reads as null through AppEnvironment.
    HomeStore* homeStore = nullptr;
    PlaylistStore* playlistStore = nullptr;
    SectionsStore* sectionStore = nullptr;
    AuthenticationStore* authStore = nullptr;
    OpenIssueHelper* issueHelper = nullptr;
    SettingsStore* settingsStore = nullptr;
    ChannelsStore* channelsStore = nullptr;
    ProgrammesStore* programmesStore = nullptr;
    RecommendationStore* recommStore = nullptr;
    MovieInfoStore* movieInfoStore = nullptr;
    ProgrammeUpdater* programmeUpdater = nullptr;
    ChannelImageStore* channelImageStore = nullptr;
};
