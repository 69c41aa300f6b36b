/*
 * Checks how the service address tables are built from an environment: each getter joins a base,
 * taken exactly as given, with a fixed path. Eleven backend addresses come from the API base and
 * three service-desk addresses from the desk base, plus a service-desk id. A table copies the
 * addresses when it is built. ServiceConfiguration::fromSettings turns a key lookup into an
 * environment and credentials. The environment key chooses the local or the production mapping,
 * the base keys override the bases, and any other environment value is refused.
 */
#include "backend/APIServiceMapping.hpp"
#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "backend/ProdServiceEnvironmentMapping.hpp"
#include "backend/ServiceConfiguration.hpp"

#include <gtest/gtest.h>
#include <map>

namespace TVKAPI {
namespace {

// Lists the getters in a fixed order: eleven backend addresses, then three service-desk addresses,
// then serviceDeskId. The local-table test relies on these positions.
std::vector<std::pair<std::string, std::string>> entries(const ServiceMapping& table) {
    return {
        {"programmesURL", table.programmesURL()},
        {"programmesByChannelsURL", table.programmesByChannelsURL()},
        {"piconsURL", table.piconsURL()},
        {"movieURL", table.movieURL()},
        {"moviePosterURL", table.moviePosterURL()},
        {"movieCreditsURL", table.movieCreditsURL()},
        {"tvSeriesURL", table.tvSeriesURL()},
        {"tvSeriesPosterURL", table.tvSeriesPosterURL()},
        {"tvSeriesCreditsURL", table.tvSeriesCreditsURL()},
        {"shareFileURL", table.shareFileURL()},
        {"shareRetrieveURL", table.shareRetrieveURL()},
        {"createJiraCustomerRequest", table.createJiraCustomerRequest()},
        {"attachJiraTemporaryFile", table.attachJiraTemporaryFile()},
        {"createJiraAttachment", table.createJiraAttachment()},
        {"serviceDeskId", table.serviceDeskId()},
    };
}

// Each expected value is the base followed by its path. Customer requests and attachments share
// one desk path, and the desk id is "1".
TEST(APIServiceMappingTest, EveryAddressIsTheBaseAndItsPath) {
    const APIServiceMapping table(
        ProdServiceEnvironmentMapping("https://api.example", "https://desk.example"));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"programmesURL", "https://api.example/api/programme"},
        {"programmesByChannelsURL", "https://api.example/api/programme/channels"},
        {"piconsURL", "https://api.example/api/picon/channel"},
        {"movieURL", "https://api.example/api/movie"},
        {"moviePosterURL", "https://api.example/api/movie/poster"},
        {"movieCreditsURL", "https://api.example/api/movie/credits"},
        {"tvSeriesURL", "https://api.example/api/tvshow"},
        {"tvSeriesPosterURL", "https://api.example/api/tvshow/poster"},
        {"tvSeriesCreditsURL", "https://api.example/api/tvshow/credits"},
        {"shareFileURL", "https://api.example/api/m3u/share/file"},
        {"shareRetrieveURL", "https://api.example/api/m3u/share"},
        {"createJiraCustomerRequest", "https://desk.example/rest/servicedeskapi/request"},
        {"attachJiraTemporaryFile", "https://desk.example/rest/servicedeskapi/servicedesk"},
        {"createJiraAttachment", "https://desk.example/rest/servicedeskapi/request"},
        {"serviceDeskId", "1"},
    };
    // Read through the interface, so the series poster and credits getters cannot be swapped.
    const ServiceMapping& asInterface = table;
    // Comparing whole vectors checks both the names and their order.
    EXPECT_EQ(entries(asInterface), expected);
}

TEST(APIServiceMappingTest, BasesAreJoinedAsTheyStand) {
    // Bases are joined without normalising. A trailing slash yields a double slash, and a base
    // without a scheme is kept as is.
    const APIServiceMapping slash(ProdServiceEnvironmentMapping("https://api.example/", "desk.example"));
    EXPECT_EQ(slash.movieURL(), "https://api.example//api/movie");
    EXPECT_EQ(slash.createJiraAttachment(), "desk.example/rest/servicedeskapi/request");
}

TEST(APIServiceMappingTest, TheLocalTablePointsTheBackendAtPort9999) {
    const LocalServiceEnvironmentMapping local(LocalServiceEnvironmentMapping::kDefaultBaseUrl,
                                               "https://desk.example");
    EXPECT_EQ(LocalServiceEnvironmentMapping().baseUrl(), "http://localhost:9999");
    const auto all = entries(APIServiceMapping(local));
    // Positions 0 to 10 must start with the local backend's API prefix and positions 11 to 13 with
    // the desk's REST prefix. rfind with position 0 tests for a prefix.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(all[i].second.rfind("http://localhost:9999/api/", 0), 0u) << all[i].first;
    }
    for (std::size_t i = 11; i < 14; ++i) {
        EXPECT_EQ(all[i].second.rfind("https://desk.example/rest/", 0), 0u) << all[i].first;
    }
}

TEST(APIServiceMappingTest, ATableKeepsTheAddressesItWasBuiltWith) {
    ProdServiceEnvironmentMapping environment("https://a.example", "https://d.example");
    const APIServiceMapping table(environment);
    // The table copied its addresses at construction, so changing the environment afterwards
    // leaves the table as it was.
    environment.setBaseUrl("https://changed.example");
    EXPECT_EQ(table.piconsURL(), "https://a.example/api/picon/channel");
}

TEST(ProdServiceEnvironmentMappingTest, NoHostIsBuiltIn) {
    // A default production mapping has empty bases. Services built on it fail with invalidAddress,
    // as the programme tests show.
    const ProdServiceEnvironmentMapping unconfigured;
    EXPECT_EQ(unconfigured.baseUrl(), "");
    EXPECT_EQ(unconfigured.baseJiraUrl(), "");
}

TEST(ServiceConfigurationTest, SettingsChooseTheEnvironmentAddressesAndCredentials) {
    using Settings = std::map<std::string, std::string, std::less<>>;
    // Without an environment key the production mapping is chosen. Local uses its default base
    // unless a base key overrides it. A missing base or desk key leaves that base empty.
    const struct {
        Settings settings;
        bool local;
        std::string baseUrl;
        std::string jiraUrl;
    } cases[] = {
        {{}, false, "", ""},
        {{{"TALOVEN_BASE_URL", "https://api.example"}, {"TALOVEN_JIRA_URL", "https://desk.example"}},
         false,
         "https://api.example",
         "https://desk.example"},
        {{{"TALOVEN_SERVICE_ENV", "production"}, {"TALOVEN_BASE_URL", "https://api.example"}},
         false,
         "https://api.example",
         ""},
        {{{"TALOVEN_SERVICE_ENV", "local"}, {"TALOVEN_JIRA_URL", "https://desk.example"}},
         true,
         "http://localhost:9999",
         "https://desk.example"},
        {{{"TALOVEN_SERVICE_ENV", "local"}, {"TALOVEN_BASE_URL", "http://127.0.0.1:40111"}},
         true,
         "http://127.0.0.1:40111",
         ""},
    };
    for (const auto& c : cases) {
        Settings settings = c.settings;
        settings.emplace("TALOVEN_API_CREDENTIAL", "YXBpOmtleQ==");
        // The lookup returns nullopt for keys that are not set.
        const auto configuration = ServiceConfiguration::fromSettings([&](std::string_view key) {
            const auto found = settings.find(key);
            return found == settings.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
        ASSERT_TRUE(configuration.environment);
        // The dynamic_cast tells the local mapping apart from the production one.
        EXPECT_EQ(dynamic_cast<const LocalServiceEnvironmentMapping*>(configuration.environment.get()) !=
                      nullptr,
                  c.local);
        EXPECT_EQ(configuration.environment->baseUrl(), c.baseUrl);
        EXPECT_EQ(configuration.environment->baseJiraUrl(), c.jiraUrl);
        EXPECT_EQ(configuration.credentials.apiCredential, "YXBpOmtleQ==");
        // The desk credential key is never set, so it stays empty.
        EXPECT_EQ(configuration.credentials.jiraCredential, "");
    }
}

TEST(ServiceConfigurationTest, AnUnknownEnvironmentIsRefused) {
    // The environment value is matched with case, so "Local" is refused with invalid_argument.
    EXPECT_THROW(ServiceConfiguration::fromSettings([](std::string_view key) {
                     return key == "TALOVEN_SERVICE_ENV" ? std::optional<std::string>("Local") : std::nullopt;
                 }),
                 std::invalid_argument);
}

} // namespace
} // namespace TVKAPI
