// The live channel row's state on a real seeded database, and its logo fetcher.
#include "StoresFixture.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "app/Views/Channels/Live/LiveChannelListItemModel.hpp"
#include "app/Views/Channels/Live/LiveChannelLogoFetcher.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <atomic>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using storestests::referenceDate;
using storestests::StoresFixture;
using TVKDB::Date;

class LiveChannelListItemTest : public StoresFixture {
protected:
    // Adds the capturing sink to the log center so tests can inspect what the row logged, and sets
    // the default locale to C so that formatted start times do not depend on the machine's locale.
    LiveChannelListItemTest() {
        log.addSink(sink);
        QLocale::setDefault(QLocale::c());
    }

    // Inserts one programme for an indexable channel name in its own database write; the remaining
    // DAO fields are fixed (false, empty string, two nullopts), so only the name, title and time
    // span vary between tests.
    void add(const std::string& name, const std::string& title, Date start, Date end) {
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), name, title, start, end, false, "", std::nullopt,
                                      std::nullopt);
        appDatabase->write([&](platform::sql::Database& c) { TVKDB::ProgrammeDao::insertBatch({row}, c); });
    }

    // Builds a row wired to the fixture's reporter and store and gives it the channel last;
    // withProgrammes false is how a row is told not to look up programmes at all, and locked goes
    // into the fixture's channel model.
    std::unique_ptr<LiveChannelListItemModel> row(const TVKDB::ChannelDao& record, bool withProgrammes = true,
                                                  bool locked = false) {
        auto model = std::make_unique<LiveChannelListItemModel>();
        model->setReporter(&reporter);
        model->setStore(&store);
        model->setChannel(this->model(record, locked));
        model->setWithProgrammes(withProgrammes);
        return model;
    }

    // Counts calls to the store's clock, which the tests use as the count of store reads: one load
    // that finds nothing cached costs two, one for the current programme and one for the next.
    std::atomic<int> reads{0};
    // When set, the clock throws, so the store's read fails; its text becomes both the logged
    // message's tail and the crash report's description.
    std::atomic<bool> failing{false};
    // The store's notion of the present, read at each call, so a test can move time forward after
    // a load.
    Date now = referenceDate();
    // Captures this, so the clock sees the current values of reads, failing and now at every call
    // rather than copies taken at construction.
    ProgrammesStore store{*database, [this] {
                              ++reads;
                              if (failing) {
                                  throw std::runtime_error("disk I/O error");
                              }
                              return now;
                          }};
    // Members are initialised in declaration order, so log and crashReporter must stay above
    // errorReporter, and errorReporter above reporter, which each take references to the ones
    // before them.
    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    ScreenReporter reporter{log, errorReporter};
};

// A row without programmes reads nothing even though a programme is on air for another channel,
// yet it still takes its name and lock flag from the channel and leaves both lines empty.
TEST_F(LiveChannelListItemTest, ARowWithoutProgrammesReadsNothing) {
    add("abc.news", "Headlines", referenceDate() - 10min, referenceDate() + 20min);
    auto model = row(tabloid, false, true);
    run(model->loadTask());
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(model->name(), "Tabloid TV");
    EXPECT_TRUE(model->isLocked());
    EXPECT_EQ(model->currentProgrammeLine(), "");
    EXPECT_EQ(model->nextProgrammeLine(), "");
}

// Empty results are not kept, so each load of a channel with no guide data costs two reads again:
// 2 after the first load, 4 after the second.
TEST_F(LiveChannelListItemTest, AChannelWithoutGuideDataIsReadAgainEachTime) {
    auto model = row(abcAlpha);
    run(model->loadTask());
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(model->currentProgramme());
    EXPECT_FALSE(model->nextProgramme());
    EXPECT_FALSE(model->isLocked());
    run(model->loadTask());
    EXPECT_EQ(reads, 4);
}

TEST_F(LiveChannelListItemTest, WithNothingOnAirOnlyTheNextLineShows) {
    // Stored in upper case, yet the test expects it as abcAlpha's next programme; the earlier
    // start (+30 min) wins over Late Show (+2 h).
    add("ABC.NEWS", "Evening News", referenceDate() + 30min, referenceDate() + 90min);
    add("abc.news", "Late Show", referenceDate() + 2h, referenceDate() + 3h);
    auto model = row(abcAlpha);
    run(model->loadTask());
    EXPECT_EQ(model->currentProgrammeLine(), "");
    ASSERT_TRUE(model->nextProgramme());
    EXPECT_EQ(model->nextProgramme()->title, "Evening News");
    // The next line is shortTime of the start, one space, then the title.
    EXPECT_EQ(model->nextProgrammeLine(),
              LiveChannelListItemModel::shortTime(model->nextProgramme()->startDate) + " Evening News");
}

TEST_F(LiveChannelListItemTest, LoadedLinesStayAndAreNotReadAgain) {
    add("abc.news", "Morning", referenceDate() - 30min, referenceDate() + 30min);
    add("abc.news", "Noon", referenceDate() + 30min, referenceDate() + 90min);
    auto model = row(abcAlpha);
    run(model->loadTask());
    ASSERT_EQ(reads, 2);
    EXPECT_EQ(model->currentProgramme()->title, "Morning");
    EXPECT_EQ(model->nextProgramme()->title, "Noon");
    // The row keeps lines it has already loaded and does not look at the clock again, so
    // programmes that have ended stay shown.
    now += 2h; // both have ended
    run(model->loadTask());
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(model->currentProgramme()->title, "Morning");
    EXPECT_EQ(model->nextProgramme()->title, "Noon");
}

// A row on screen given another channel drops the lines it had and what was on the way for the first
// channel, and reads the other's.
TEST_F(LiveChannelListItemTest, ARowGivenAnotherChannelShowsThatChannelsLines) {
    add("abc.news", "Morning", referenceDate() - 30min, referenceDate() + 30min);
    add("tabloid.tv", "Gossip", referenceDate() - 5min, referenceDate() + 25min);
    add("tabloid.tv", "Scandal", referenceDate() + 25min, referenceDate() + 85min);
    auto model = row(abcAlpha);
    // load() returns before its reads finish, so the channel switch below lands while the ABC News
    // read is still pending.
    model->load(); // the read of ABC News is on its way
    model->setChannel(this->model(tabloid, true));
    EXPECT_EQ(model->currentProgrammeLine(), "") << "nothing of the channel before";
    // Keeps processing events until at least three reads have been counted and a next programme
    // has appeared; the switched row's two reads come on top of whatever the abandoned ABC News
    // read counted.
    testsupport::processUntil([&] { return reads >= 3 && model->nextProgramme(); });
    ASSERT_TRUE(model->currentProgramme());
    EXPECT_EQ(model->currentProgramme()->title, "Gossip");
    ASSERT_TRUE(model->nextProgramme());
    EXPECT_EQ(model->nextProgramme()->title, "Scandal");
    EXPECT_TRUE(model->isLocked());
    EXPECT_EQ(model->name(), "Tabloid TV");

    // The same channel with other facts reads nothing again.
    const auto before = reads.load();
    // Same channel with locked false: the lines stay, no read happens, and only the lock flag
    // follows the new model.
    auto unlocked = this->model(tabloid, false);
    model->setChannel(unlocked);
    run(model->loadTask());
    EXPECT_EQ(reads, before);
    EXPECT_FALSE(model->isLocked());
    EXPECT_EQ(model->currentProgramme()->title, "Gossip");
}

// What a row loaded outlives it in its list's memory: a row made again for the channel reads nothing
// it had, until the list stops listing the channel.
TEST_F(LiveChannelListItemTest, ARowMadeAgainReadsOnlyWhatTheListsMemoryLacks) {
    add("abc.news", "Morning", referenceDate() - 30min, referenceDate() + 30min);
    add("abc.news", "Noon", referenceDate() + 30min, referenceDate() + 90min);
    add("tabloid.tv", "Gossip", referenceDate() - 5min, referenceDate() + 25min);
    // One memory shared by every row made below; made() builds a fresh row, attaches the memory,
    // and loads it.
    LiveProgrammeMemory memory;
    const auto made = [&](const TVKDB::ChannelDao& record) {
        auto model = row(record);
        model->setMemory(&memory);
        run(model->loadTask());
        return model;
    };
    made(abcAlpha);
    made(tabloid);
    // abcAlpha costs 2 reads (Morning and Noon) and tabloid costs 2 (Gossip, then an empty next),
    // giving 4.
    EXPECT_EQ(reads, 4);
    auto again = made(abcAlpha);
    EXPECT_EQ(reads, 4) << "both lines remembered";
    EXPECT_EQ(again->currentProgramme()->title, "Morning");
    EXPECT_EQ(again->nextProgramme()->title, "Noon");
    made(tabloid);
    // Tabloid's current programme was remembered but its empty next was not, so only one read is
    // added: 4 + 1 = 5.
    EXPECT_EQ(reads, 5) << "only the missing next programme is read again";

    // Keeps only tabloid; abcAlpha's entries go, so its next row reads both lines again: 5 + 2 =
    // 7.
    memory.retain({this->model(tabloid).id});
    made(abcAlpha);
    EXPECT_EQ(reads, 7) << "a channel no longer listed is read afresh";
}

TEST_F(LiveChannelListItemTest, AFailedCurrentReadSkipsTheNextAndIsReported) {
    add("abc.news", "Noon", referenceDate() + 30min, referenceDate() + 90min);
    failing = true;
    auto model = row(abcAlpha);
    // The throw on the first read (the current programme) stops the load before the next programme
    // is read, so reads stays at 1.
    run(model->loadTask());
    EXPECT_EQ(reads, 1) << "the next programme is not read";
    EXPECT_FALSE(model->nextProgramme());
    log.flush();
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    EXPECT_EQ(records[0].text, "loading programmes for channel abc.news: disk I/O error");
    // The record's source names the view's body function and file, not this model, so that is
    // where a maintainer would look.
    EXPECT_EQ(records[0].source.function, "body");
    EXPECT_EQ(records[0].source.file, "Views/Channels/Live/LiveChannelListItemView");
    ASSERT_EQ(crashReporter.captured().size(), 1u);
    EXPECT_EQ(crashReporter.captured()[0].description, "disk I/O error");

    failing = false;
    // Nothing was kept from the failed load, so the next load reads again and now finds Noon.
    run(model->loadTask());
    EXPECT_EQ(model->nextProgramme()->title, "Noon") << "tried again on the next appearance";
}

// The line is the start time as hours:minutes in the C locale, with the 30 seconds dropped,
// followed by the title exactly as given (markup is not escaped); an absent programme gives an
// empty line.
TEST(LiveChannelListItemModel, AProgrammeLineIsItsStartTimeAndTitle) {
    QLocale::setDefault(QLocale::c());
    Programme programme;
    programme.title = "<b>News</b>";
    programme.startDate = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 30), Qt::LocalTime);
    EXPECT_EQ(LiveChannelListItemModel::lineOf(programme), "09:05 <b>News</b>");
    EXPECT_EQ(LiveChannelListItemModel::lineOf(std::nullopt), "");
}

// The environment lookup answers only the base-URL key. A playlist logo wins whatever the name.
// With no logo, only the exact lower-case name "ext" gives no address; "EXT" and "Ext" fall
// through to the backend picon address, whose indexableName query is percent-encoded in fully
// encoded form (& as %26, space as %20).
TEST(LiveChannelLogoFetcher, ThePlaylistsLogoThenNoneForExtThenTheBackendsPicture) {
    DefaultServices services([](std::string_view key) -> std::optional<std::string> {
        if (key == "TALOVEN_BASE_URL") {
            return "https://api.example.com";
        }
        return std::nullopt;
    });
    LiveChannelLogoFetcher fetcher;
    fetcher.setChannelService(services.channelService());
    const struct {
        const char* indexableName;
        const char* logo;
        const char* expected;
    } cases[] = {
        {"ext", "http://logos.example/local.png", "http://logos.example/local.png"},
        {"bbc.one", "http://logos.example/bbc.png", "http://logos.example/bbc.png"},
        {"ext", nullptr, nullptr},
        {"EXT", nullptr, "https://api.example.com/api/picon/channel?indexableName=EXT"},
        {"Ext", nullptr, "https://api.example.com/api/picon/channel?indexableName=Ext"},
        {"a&b c", nullptr, "https://api.example.com/api/picon/channel?indexableName=a%26b%20c"},
    };
    for (const auto& c : cases) {
        Channel channel;
        channel.indexableName = QString::fromLatin1(c.indexableName);
        if (c.logo) {
            channel.logoURL = QUrl(QString::fromLatin1(c.logo));
        }
        const auto address = testsupport::runTask(fetcher.fetch(channel));
        if (c.expected) {
            ASSERT_TRUE(address) << c.indexableName;
            EXPECT_EQ(address->toString(QUrl::FullyEncoded).toStdString(), c.expected);
        } else {
            EXPECT_FALSE(address) << c.indexableName;
        }
    }
}

} // namespace
