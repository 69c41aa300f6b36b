/*
 * DefaultServices builds the app's backend services from a settings lookup. These tests check that
 * each accessor returns one shared instance, including when two threads make the first call at the
 * same time. They check that every remote service holds the very endpoint table that
 * serviceMapping returns. They check that the environment name picks the base URL, or throws
 * std::invalid_argument when the mapping is first asked for. AppEnvironment is then checked to
 * fall back to each key's defaultValue while nothing has been written, and to emit
 * modalCloserChanged only when the value really changes.
 */
#include "app/Environment/AppEnvironment.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "backend/RemoteChannelService.hpp"
#include "backend/RemoteJiraService.hpp"
#include "backend/RemoteMovieService.hpp"
#include "backend/RemoteProgrammeService.hpp"
#include "backend/RemoteShareService.hpp"
#include "platform/settings/Configuration.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Settings with a base URL, a tracker URL and an API credential. Each test builds its own copy, so
// no state passes between tests. std::less<> lets the map be searched by string views without
// building a std::string.
platform::settings::Configuration settings() {
    return platform::settings::Configuration(
        std::map<std::string, std::string, std::less<>>{{"TALOVEN_BASE_URL", "https://backend.example"},
                                                        {"TALOVEN_JIRA_URL", "https://tracker.example"},
                                                        {"TALOVEN_API_CREDENTIAL", "YXReGdHzM1QovH=="}});
}

// EXPECT_EQ on shared_ptrs compares the pointers, so two equal calls mean one object and not two
// equal objects.
TEST(DefaultServices, EachIsBuiltOnceAndAllShareOneEndpointTable) {
    const DefaultServices defaults(settings().lookup());
    EXPECT_EQ(defaults.serviceMapping(), defaults.serviceMapping());
    EXPECT_EQ(defaults.serviceEnvironmentMapping(), defaults.serviceEnvironmentMapping());
    EXPECT_EQ(defaults.movieService(), defaults.movieService());
    EXPECT_EQ(defaults.programmeService(), defaults.programmeService());
    EXPECT_EQ(defaults.channelService(), defaults.channelService());
    EXPECT_EQ(defaults.shareService(), defaults.shareService());
    EXPECT_EQ(defaults.jiraService(), defaults.jiraService());
    EXPECT_EQ(defaults.playlistRetriever(), defaults.playlistRetriever());
    EXPECT_NE(defaults.playlistRetriever(), nullptr);

    // Every service holds the one endpoint table.
    const auto* table = defaults.serviceMapping().get();
    // The casts to the concrete remote classes are needed to reach mapping(). If any cast gives
    // null, the ASSERT below stops the test before the address checks.
    const auto* movies = dynamic_cast<const TVKAPI::RemoteMovieService*>(defaults.movieService().get());
    const auto* programmes =
        dynamic_cast<const TVKAPI::RemoteProgrammeService*>(defaults.programmeService().get());
    const auto* channels = dynamic_cast<const TVKAPI::RemoteChannelService*>(defaults.channelService().get());
    const auto* shares = dynamic_cast<const TVKAPI::RemoteShareService*>(defaults.shareService().get());
    const auto* tracker = dynamic_cast<const TVKAPI::RemoteJiraService*>(defaults.jiraService().get());
    ASSERT_TRUE(movies && programmes && channels && shares && tracker);
    // These compare addresses, so a service holding its own copy of an equal table would fail.
    EXPECT_EQ(&movies->mapping(), table);
    EXPECT_EQ(&programmes->mapping(), table);
    EXPECT_EQ(&channels->mapping(), table);
    EXPECT_EQ(&shares->mapping(), table);
    EXPECT_EQ(&tracker->mapping(), table);
    EXPECT_EQ(defaults.serviceEnvironmentMapping()->baseUrl(), "https://backend.example");
    // The programmes URL is the configured base URL followed by "/api/programme/channels".
    EXPECT_EQ(defaults.serviceMapping()->programmesByChannelsURL(),
              "https://backend.example/api/programme/channels");
    EXPECT_EQ(defaults.credentials().apiCredential, "YXReGdHzM1QovH==");
}

// Both threads make the first movieService() call on the same const object at once. Equal pointers
// after both joins mean the lazily built service was handed out only once.
TEST(DefaultServices, FirstUseFromTwoThreadsBuildsOneInstance) {
    const DefaultServices defaults(settings().lookup());
    std::shared_ptr<const TVKAPI::MovieService> first;
    std::shared_ptr<const TVKAPI::MovieService> second;
    std::thread a([&] { first = defaults.movieService(); });
    std::thread b([&] { second = defaults.movieService(); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
}

// With an unknown name such as "staging", constructing DefaultServices still succeeds. The failure
// shows only on the first serviceMapping() call.
TEST(DefaultServices, AnUnknownEnvironmentNameIsASetUpFailure) {
    const platform::settings::Configuration odd(
        std::map<std::string, std::string, std::less<>>{{"TALOVEN_SERVICE_ENV", "staging"}});
    const DefaultServices defaults(odd.lookup());
    EXPECT_THROW(defaults.serviceMapping(), std::invalid_argument);
}

// "local" selects a loopback base URL even though this configuration sets no TALOVEN_BASE_URL.
TEST(DefaultServices, LocalEnvironmentIsSelectable) {
    const platform::settings::Configuration local(
        std::map<std::string, std::string, std::less<>>{{"TALOVEN_SERVICE_ENV", "local"}});
    const DefaultServices defaults(local.lookup());
    EXPECT_EQ(defaults.serviceEnvironmentMapping()->baseUrl(), "http://localhost:9999");
}

// AppStores{} supplies no stores. Each service read from an environment with nothing written must
// equal its key's defaultValue(defaults), which by the first test is the shared instance. The
// modal closer defaults to false.
TEST(AppEnvironment, UnwrittenValuesReadAsTheKeysDefaults) {
    const DefaultServices defaults(settings().lookup());
    AppEnvironment environment(defaults, AppStores{});
    EXPECT_EQ(environment.movieService(), MovieServiceKey::defaultValue(defaults));
    EXPECT_EQ(environment.channelService(), ChannelServiceKey::defaultValue(defaults));
    EXPECT_EQ(environment.serviceMapping(), ServiceMappingKey::defaultValue(defaults));
    EXPECT_EQ(environment.serviceEnvironmentMapping(), ServiceEnvironmentMappingKey::defaultValue(defaults));
    EXPECT_FALSE(environment.modalCloser());
    EXPECT_EQ(ModalCloserKey::defaultValue, false);
}

// The first toggle goes false to true (1 signal) and the second goes back to false (2 signals).
// setModalCloser(false) on a value that is already false emits nothing, so the count stays 2.
TEST(AppEnvironment, ModalCloserSignalsEveryChange) {
    const DefaultServices defaults(settings().lookup());
    AppEnvironment environment(defaults, AppStores{});
    int changes = 0;
    QObject::connect(&environment, &AppEnvironment::modalCloserChanged, [&] { ++changes; });
    environment.toggleModalCloser();
    environment.toggleModalCloser();
    environment.setModalCloser(false);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(environment.modalCloser());
}

} // namespace
