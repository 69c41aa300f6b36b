/*
 * Table tests for the pure helpers behind the detail screens. ExternalLinks filters the addresses
 * that may leave the app. DetailTexts formats the information lines. EpisodeRows and CreditsItems
 * turn model data into QVariantMap rows for QML. HorizontalGalleryModel keeps a selected group and
 * a current page inside their ranges. Most tables pair an input with the expected text, or with
 * nullptr for no result, and each failure prints its input.
 */
#include "app/Models/Credits.hpp"
#include "app/Views/Channels/Details/CreditsItems.hpp"
#include "app/Views/Channels/Details/DetailTexts.hpp"
#include "app/Views/Channels/Details/ExternalLinks.hpp"
#include "app/Views/Channels/Details/GalleryItem.hpp"
#include "app/Views/Channels/Details/HorizontalGalleryModel.hpp"
#include "app/Views/Channels/TvSeries/EpisodeRows.hpp"
#include "support/TestApplication.hpp"

#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

TEST(ExternalLinks, OnlyWebPagesWithAHostLeaveTheApp) {
    const struct {
        const char* text;
        const char* expected; // nullptr: nothing opens
    } rows[] = {
        {"https://videos.example/watch?v=abc", "https://videos.example/watch?v=abc"},
        {"http://videos.example/t.mp4", "http://videos.example/t.mp4"},
        {"HTTPS://Videos.Example/t", "https://videos.example/t"},
        {"", nullptr},
        {"not an address", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://files.example/t.mp4", nullptr},
        {"mailto:someone@example.org", nullptr},
        {"https://", nullptr},
        {"https:///path-only", nullptr},
        {"/relative/path", nullptr},
        {"smb://server/share", nullptr},
    };
    for (const auto& row : rows) {
        const auto page = ExternalLinks::webPage(QString::fromUtf8(row.text));
        if (row.expected) {
            ASSERT_TRUE(page) << row.text;
            EXPECT_EQ(page->toString(), row.expected) << row.text;
        } else {
            EXPECT_FALSE(page) << row.text;
        }
    }
}

// The id must be "tt" followed by one or more ASCII digits and nothing else; it then ends the IMDb
// title path. Rejected: nullopt and empty, "tt" alone, uppercase "TT", another prefix, a trailing
// path or query, a leading space, and digits from another script, so a Unicode digit test would
// not be enough.
TEST(ExternalLinks, AnImdbIdIsUsedOnlyAsTtFollowedByDigits) {
    const struct {
        std::optional<QString> id;
        const char* expected;
    } rows[] = {
        {QStringLiteral("tt0000000"), "https://www.imdb.com/title/tt0000000"},
        {QStringLiteral("tt1"), "https://www.imdb.com/title/tt1"},
        {std::nullopt, nullptr},
        {QString(), nullptr},
        {QStringLiteral("tt"), nullptr},
        {QStringLiteral("nm0000199"), nullptr},
        {QStringLiteral("TT0000000"), nullptr},
        {QStringLiteral("tt0000000/../../evil"), nullptr},
        {QStringLiteral("tt12a"), nullptr},
        {QStringLiteral("tt123?x=1"), nullptr},
        {QStringLiteral(" tt123"), nullptr},
        {QStringLiteral("tt١٢٣"), nullptr}, // digits of another script
    };
    for (const auto& row : rows) {
        const auto page = ExternalLinks::imdbTitlePage(row.id);
        const auto name = row.id.value_or(QStringLiteral("<none>")).toStdString();
        if (row.expected) {
            ASSERT_TRUE(page) << name;
            EXPECT_EQ(page->toString(), row.expected) << name;
        } else {
            EXPECT_FALSE(page) << name;
        }
    }
}

// Labels and genres are upper-cased. A vote keeps one decimal, so 7.86 rounds to 7.9. seasons uses
// the singular only for 1, shows only the first country's flag, and leaves a trailing space when
// there is no country. seasonOption says "EPISODES" even for 1. episodeTitle inserts the name as
// given, so "%1" and tags are neither substituted nor interpreted. A missing episode number falls
// back to 0.
TEST(DetailTexts, InformationLines) {
    const struct {
        QString actual;
        const char* expected;
    } rows[] = {
        {DetailTexts::genres({}), ""},
        {DetailTexts::genres({"Crime", "Drama"}), "GENRES: CRIME, DRAMA"},
        {DetailTexts::genres({"Sci-Fi & Fantasy"}), "GENRES: SCI-FI & FANTASY"},
        {DetailTexts::vote(0), "VOTE: 0.0/10"},
        {DetailTexts::vote(7), "VOTE: 7.0/10"},
        {DetailTexts::vote(7.86), "VOTE: 7.9/10"},
        {DetailTexts::runtime(std::nullopt), ""},
        {DetailTexts::runtime(0), "RUNTIME: 0 MIN"},
        {DetailTexts::runtime(170), "RUNTIME: 170 MIN"},
        {DetailTexts::seasons(1, {"DE"}), "1 SEASON 🇩🇪"},
        {DetailTexts::seasons(3, {"US", "GB"}), "3 SEASONS 🇺🇸"},
        {DetailTexts::seasons(0, {}), "0 SEASONS "},
        {DetailTexts::seasonLabel(2), "SEASON 2"},
        {DetailTexts::seasonOption(2, 10), "SEASON 2 (10 EPISODES)"},
        {DetailTexts::seasonOption(4, 1), "SEASON 4 (1 EPISODES)"},
        {DetailTexts::episodeTitle(3, "Letters"), "3. Letters"},
        {DetailTexts::episodeTitle(1, "100% %1 <b>bold</b>"), "1. 100% %1 <b>bold</b>"},
        {DetailTexts::episodeFallback(5), "Episode 5"},
        {DetailTexts::episodeFallback(std::nullopt), "Episode 0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.actual, QString::fromUtf8(row.expected));
    }
}

// A series channel in the given season whose episode number may be missing. A fresh uuid makes
// each channel distinct, so the per-row channel check below cannot match the wrong one.
Channel episodeChannel(std::int64_t season, std::optional<std::int64_t> number) {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.name = "Hollow Tide";
    channel.channelType = TVKDB::ChannelType::tvSerie;
    channel.seasonNumber = season;
    channel.episodeNumber = number;
    return channel;
}

// The overview and still URL are built from the name, so a test can tell which episode's
// information ended up on which row.
TvShowEpisodeInfo episodeInfo(std::int64_t number, const QString& name) {
    TvShowEpisodeInfo info;
    info.episodeNumber = number;
    info.name = name;
    info.overview = name + " overview";
    info.stillUrl = "https://i.example/" + name + ".jpg";
    return info;
}

// Collects only the "title" of each row map, in row order.
std::vector<QString> titles(const QVariantList& rows) {
    std::vector<QString> result;
    for (const auto& row : rows) {
        result.push_back(row.toMap().value("title").toString());
    }
    return result;
}

TEST(EpisodeRows, EpisodeInformationIsMatchedByEpisodeNumber) {
    TvShowSeasonInfo season;
    for (int number = 1; number <= 6; ++number) {
        season.episodes.append(episodeInfo(number, QStringLiteral("E%1").arg(number)));
    }
    // Swapping the first and sixth entries puts E6 first and E1 last, so rows must be matched by
    // episodeNumber and not by position.
    std::swap(season.episodes[0], season.episodes[5]); // the backend's order is not the numbers'
    TvShowSeasonInfo shortSeason;
    shortSeason.episodes = {episodeInfo(1, "One"), episodeInfo(2, "Two")};
    // Each row makes one channel per number, and the expected titles follow the channels' order. A
    // number the information lacks, or no information at all, gives "Episode N". A repeated number
    // matches the same information twice. A missing number reads as Episode 0.
    const struct {
        const char* name;
        std::vector<std::optional<std::int64_t>> channels;
        std::optional<TvShowSeasonInfo> season;
        std::vector<QString> expected;
    } rows[] = {
        {"episodes 3 to 5 show episodes 3 to 5", {3, 4, 5}, season, {"3. E3", "4. E4", "5. E5"}},
        {"whatever the backend's order", {1, 6}, season, {"1. E1", "6. E6"}},
        {"numbers the information lacks", {2, 7}, shortSeason, {"2. Two", "Episode 7"}},
        {"no information", {1, 2}, std::nullopt, {"Episode 1", "Episode 2"}},
        {"the same number twice", {2, 2}, shortSeason, {"2. Two", "2. Two"}},
        {"no number", {std::nullopt}, shortSeason, {"Episode 0"}},
    };
    for (const auto& row : rows) {
        std::vector<Channel> channels;
        for (const auto& number : row.channels) {
            channels.push_back(episodeChannel(1, number));
        }
        const auto result = EpisodeRows::of(channels, row.season);
        EXPECT_EQ(titles(result), row.expected) << row.name;
        // Every result row also carries its own channel under "channel", at the channel's index,
        // whether or not information matched it.
        for (std::size_t index = 0; index < channels.size(); ++index) {
            EXPECT_EQ(result[static_cast<int>(index)].toMap().value("channel").value<Channel>(),
                      channels[index])
                << row.name;
        }
    }
}

TEST(EpisodeRows, AMatchedRowCarriesItsEpisodesOverviewAndStill) {
    TvShowSeasonInfo season;
    season.episodes = {episodeInfo(4, "Four"), episodeInfo(3, "Three")};
    // Episode 4's overview is cleared, so its row must show an empty string. Episode 3's row still
    // gets its own overview and still, although episode 3 comes second in the information.
    season.episodes[0].overview.reset();
    const auto rows = EpisodeRows::of({episodeChannel(1, 3), episodeChannel(1, 4)}, season);
    ASSERT_EQ(rows.size(), 2);
    const auto three = rows[0].toMap();
    EXPECT_TRUE(three.value("hasInfo").toBool());
    EXPECT_EQ(three.value("overview").toString(), "Three overview");
    EXPECT_EQ(three.value("stillUrl").toString(), "https://i.example/Three.jpg");
    EXPECT_EQ(rows[1].toMap().value("overview").toString(), "");
}

// Cast cards carry the name, the character and the image; crew cards carry the name, the job and
// the image. A missing image reads as "". A person in both cast and crew gives two cards, and
// empty credits give an empty list.
TEST(CreditsItems, CastFirstThenCrewEachInTheBackendsOrder) {
    Credits credits;
    credits.cast = {Cast{1, "Maren Castell", "Ruth Calloway", std::nullopt},
                    Cast{2, "Tobiah Wrenfield", "Edmund", "x"}};
    credits.crew = {Crew{3, "Corwin Ashby", "Director", "https://p/9.jpg"},
                    Crew{1, "Maren Castell", "Producer", {}}};
    const auto cards = CreditsItems::of(credits);
    const std::vector<std::vector<QString>> expected{{"Maren Castell", "Ruth Calloway", ""},
                                                     {"Tobiah Wrenfield", "Edmund", "x"},
                                                     {"Corwin Ashby", "Director", "https://p/9.jpg"},
                                                     {"Maren Castell", "Producer", ""}};
    ASSERT_EQ(cards.size(), 4);
    for (int index = 0; index < 4; ++index) {
        const auto card = cards[index].toMap();
        EXPECT_EQ(
            (std::vector<QString>{card.value("firstLine").toString(), card.value("secondLine").toString(),
                                  card.value("imageUrl").toString()}),
            expected[static_cast<std::size_t>(index)]);
    }
    EXPECT_TRUE(CreditsItems::of(Credits{}).isEmpty());
}

// testsupport::application() provides the Qt application this QObject model needs. An empty model
// selects -1 and ignores page changes; setting items selects group 0.
TEST(HorizontalGalleryModel, GroupsPagesAndTheirEdgeCases) {
    testsupport::application();
    HorizontalGalleryModel gallery;
    EXPECT_EQ(gallery.selectedIndex(), -1);
    EXPECT_TRUE(gallery.pages().isEmpty());
    gallery.setCurrentPage(3); // nothing to page through
    EXPECT_EQ(gallery.currentPage(), 0);

    // detailGroups makes a Posters group from the first list and a Backdrop group from the second,
    // even when the second list is empty. That is why selecting index 1 below works while it has
    // no pages.
    gallery.setItems(GalleryItem::detailGroups({"https://i/p1.jpg"}, {}));
    EXPECT_EQ(gallery.selectedIndex(), 0);
    EXPECT_EQ(gallery.selectedName(), "Posters");
    EXPECT_EQ(gallery.selectedSymbol(), "photo");
    EXPECT_EQ(gallery.pages(), QStringList{"https://i/p1.jpg"});
    // Page 5 is clamped to the last page, which for one picture is 0.
    gallery.setCurrentPage(5);
    EXPECT_EQ(gallery.currentPage(), 0);

    QSignalSpy selections(&gallery, &HorizontalGalleryModel::selectionChanged);
    // Selecting the current group again emits nothing, and the out-of-range indexes 2 and -1 are
    // ignored, leaving 1. So selectionChanged fires exactly once across these four calls.
    gallery.setSelectedIndex(0); // the selected group again
    EXPECT_EQ(selections.count(), 0);
    gallery.setSelectedIndex(1);
    EXPECT_EQ(gallery.selectedName(), "Backdrop");
    EXPECT_EQ(gallery.selectedSymbol(), "photo.on.rectangle.angled");
    EXPECT_TRUE(gallery.pages().isEmpty());
    gallery.setSelectedIndex(2);
    gallery.setSelectedIndex(-1);
    EXPECT_EQ(gallery.selectedIndex(), 1);
    EXPECT_EQ(selections.count(), 1);

    // Emptying the items brings the selection back to -1, with an empty name and no pages.
    gallery.setItems({});
    EXPECT_EQ(gallery.selectedIndex(), -1);
    EXPECT_TRUE(gallery.selectedName().isEmpty());
    EXPECT_TRUE(gallery.pages().isEmpty());
}

// After paging to 2 in Posters, choosing Backdrop resets the page to 0. Page 9 is then clamped to
// 1, the last of Backdrop's two pictures.
TEST(HorizontalGalleryModel, ChoosingAnotherGroupStartsAtItsFirstPage) {
    testsupport::application();
    HorizontalGalleryModel gallery;
    gallery.setItems(GalleryItem::detailGroups({"a", "b", "c"}, {"d", "e"}));
    gallery.setCurrentPage(2);
    EXPECT_EQ(gallery.currentPage(), 2);
    gallery.setSelectedIndex(1);
    EXPECT_EQ(gallery.currentPage(), 0);
    EXPECT_EQ(gallery.pages(), (QStringList{"d", "e"}));
    gallery.setCurrentPage(9);
    EXPECT_EQ(gallery.currentPage(), 1);
}

} // namespace
