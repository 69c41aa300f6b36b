#pragma once

class AuthenticationStore;
class ChannelImageStore;
class ChannelsStore;
class HomeStore;
class MovieInfoStore;
class PlaylistStore;
class ProgrammeUpdater;
class ProgrammesStore;
class RecommendationStore;
class SectionsStore;

// The stores of the app, in the order they are created at start-up. A store that is not part of
// the app yet is null (the issue helpers and the settings store come with their screens).
struct AppStores {
    HomeStore* homeStore = nullptr;
    PlaylistStore* playlistStore = nullptr;
    SectionsStore* sectionStore = nullptr;
    AuthenticationStore* authStore = nullptr;
    ChannelsStore* channelsStore = nullptr;
    ProgrammesStore* programmesStore = nullptr;
    RecommendationStore* recommStore = nullptr;
    MovieInfoStore* movieInfoStore = nullptr;
    ProgrammeUpdater* programmeUpdater = nullptr;
    ChannelImageStore* channelImageStore = nullptr;
};
