/*
 * Tests the updater's fetch phase from start to finish through the shared fixture. Each test puts
 * channels in a playlist section, queues backend answers in order and drives a run. It then checks
 * the requests the loopback server received, the stored programmes, the background-task record,
 * the posted notifications, the booked refresh and the updater's log lines. Failure paths cover an
 * HTTP error, a failed commit, a failed name query, rows a trigger refuses and a refused booking.
 * Parameterised suites check where the next refresh is booked around local midnight and clock
 * changes, and how the static slice helper cuts name lists.
 */
#include "ProgrammeUpdaterFixture.hpp"
#include "database/BatchInsertError.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/sql/DatabaseError.hpp"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using namespace updatertests;
using platform::http::testing::ScriptedAnswer;
using TVKDB::BackgroundTaskState;

// "ch0000" … in the query's own order is what the test compares, not this one.
std::vector<std::string> channelNames(int count) {
    // Dropping the leading digit of 10000 + index gives a four-digit, zero-padded suffix: index 7
    // gives "10007", then "0007", then "ch0007". Counts up to 10000 give distinct names whose text
    // order matches their index order.
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
        names.push_back("ch" + std::to_string(10000 + index).substr(1));
    }
    return names;
}

std::vector<std::string> channelsOf(const nlohmann::json& body) {
    // at() throws if the body has no "channels" key, so a request without one fails the test.
    return body.at("channels").get<std::vector<std::string>>();
}

class ProgrammeUpdaterFetch : public ProgrammeUpdaterFixture {};

TEST_F(ProgrammeUpdaterFetch, SendsTheNamesInSlicesOf500FromTheStartOfToday) {
    const auto section = addPlaylist();
    // 1001 names at the slice size of 500 need three requests: 500, 500 and 1.
    auto names = channelNames(1001);
    // The placeholder names never reach the backend.
    names.insert(names.end(), {"ext", "AVI"});
    addChannels(section, names);
    const auto expected = namesNeedingGuide();
    // Shows that the query leaves out the two placeholder names, so only the 1001 generated ones
    // are expected on the wire.
    ASSERT_EQ(expected.size(), 1001u);
    // One empty answer for each of the three slices.
    for (int slice = 0; slice < 3; ++slice) {
        backend.server.enqueue(ScriptedAnswer::json(200, "[]"));
    }

    // With no record stored yet and no launch context, the gate lets this run go on.
    run(false, false);

    const auto requests = backend.server.requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<std::string> sent;
    std::vector<std::size_t> sizes;
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/programme/channels");
        // The header carries the credential after "Basic " exactly as the backend context holds
        // it.
        EXPECT_EQ(request.header("Authorization"), "Basic " + backend.credentials.apiCredential);
        const auto body = nlohmann::json::parse(request.body);
        // 00:00 of 14 May in central European summer time.
        EXPECT_EQ(body.at("startDate"), "2024-05-13T22:00:00Z");
        // Only a start is sent, so the request has no upper bound.
        EXPECT_FALSE(body.contains("endDate"));
        const auto channels = channelsOf(body);
        sizes.push_back(channels.size());
        sent.insert(sent.end(), channels.begin(), channels.end());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{500, 500, 1}));
    // Joined in request order, the slices must equal the query's result in its own order, with
    // nothing dropped, repeated or reordered.
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(record()->backgroundTaskState, BackgroundTaskState::idle);
}

TEST_F(ProgrammeUpdaterFetch, NoNameNeedsAGuideSoNothingIsSentAndTheRunCompletes) {
    const auto section = addPlaylist();
    addChannels(section, {"bbc1", "ext", "avi"});
    // bbc1's next programme has not started yet.
    addProgrammes({{"bbc1", clock.addSecs(600), clock.addSecs(4200)}});
    // After the 60-second advance, the programme still starts 540 s in the future, and the record
    // must carry the advanced time.
    clock = clock.addSecs(60);

    run(true, false);

    EXPECT_EQ(backend.server.requestCount(), 0u);
    const auto stored = record();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->backgroundTaskState, BackgroundTaskState::idle);
    EXPECT_EQ(stored->lastModifiedDate, recordDate(clock));
    // With notify set, the start and end notifications are both posted even though nothing was
    // fetched.
    EXPECT_EQ(center.added().size(), 2u);
    EXPECT_TRUE(booking());
    EXPECT_EQ(lines().back(), "info: programme updater completed");
}

TEST_F(ProgrammeUpdaterFetch, StoresWhatComesBackAndGoesOnAfterAnEmptySlice) {
    const auto section = addPlaylist();
    // 501 names make two slices; the last name is alone in the second one.
    addChannels(section, channelNames(501));
    const auto names = namesNeedingGuide();
    backend.server.enqueue(ScriptedAnswer::json(200, "[]"));
    // The first slice gets an empty list and the second gets one programme, so an empty answer
    // must not stop the later slice.
    backend.server.enqueue(ScriptedAnswer::json(
        200, R"([{"indexableName":")" + names.back() +
                 R"(","startDate":"2024-05-14T07:30:00Z","endDate":"2024-05-14T08:30:00Z","title":"Morning",)"
                 R"("subtitle":"Episode 1","summary":"The day ahead"}])"));

    run(false, false);

    ASSERT_EQ(backend.server.requestCount(), 2u);
    const auto stored = read([name = names.back()](platform::sql::Database& connection) {
        // At 08:00 the 07:30–08:30 programme is the current one for that name.
        return TVKDB::ProgrammeDao::current(name, connection, recordDate(utc(2024, 5, 14, 8, 0)));
    });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "Morning");
    EXPECT_EQ(stored->subtitle, "Episode 1");
    EXPECT_EQ(stored->summary, "The day ahead");
    // The answer has no language, so none is stored, and the programme starts as not favourite.
    EXPECT_EQ(stored->language, std::nullopt);
    EXPECT_FALSE(stored->isFavourite);
    EXPECT_EQ(stored->startDate, recordDate(utc(2024, 5, 14, 7, 30)));
    EXPECT_EQ(stored->endDate, recordDate(utc(2024, 5, 14, 8, 30)));
}

TEST_F(ProgrammeUpdaterFetch, AFailedRequestEndsTheRunWithTheRecordInError) {
    const auto section = addPlaylist();
    addChannels(section, channelNames(1001));
    const auto names = namesNeedingGuide();
    // Starts after the next run, so that run no longer asks for this name.
    backend.server.enqueue(ScriptedAnswer::json(
        200, guideAnswer({{names.front(), clock.addSecs(7200), clock.addSecs(10800), "First"}})));
    // The second slice fails with 500, so the third queued answer is never requested.
    backend.server.enqueue(ScriptedAnswer::json(500, R"({"message":"guide unavailable"})"));
    backend.server.enqueue(ScriptedAnswer::json(200, "[]"));
    clock = clock.addSecs(30);

    EXPECT_THROW(run(true, false), platform::http::HttpError);

    EXPECT_EQ(backend.server.requestCount(), 2u);
    // The first slice's programme stays stored even though a later slice failed.
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"First"}));
    const auto stored = record();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->backgroundTaskState, BackgroundTaskState::error);
    EXPECT_EQ(stored->lastModifiedDate, recordDate(clock));
    ASSERT_EQ(center.added().size(), 1u);
    EXPECT_EQ(center.added()[0].content.body, ProgrammeUpdater::startBody);
    // The failed run books no refresh, posts only its start notification and reports nothing to
    // the crash reporter.
    EXPECT_FALSE(booking());
    const auto logged = lines();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "info: programme updater completed"), 0);
    EXPECT_TRUE(crashReporter.captured().empty());

    // The failed day is tried again by the next run.
    backend.server.setFallback(ScriptedAnswer::json(200, "[]"));
    clock = clock.addSecs(3600);
    // The record is in error, so this launch-context run passes the gate within the same day.
    run(false, true);
    const auto requests = backend.server.requests();
    // Two earlier requests plus 1000 remaining names in two slices of 500.
    ASSERT_EQ(requests.size(), 4u);
    auto retried = channelsOf(nlohmann::json::parse(requests[2].body));
    const auto rest = channelsOf(nlohmann::json::parse(requests[3].body));
    retried.insert(retried.end(), rest.begin(), rest.end());
    std::sort(retried.begin(), retried.end());
    auto others = std::vector<std::string>(names.begin() + 1, names.end());
    std::sort(others.begin(), others.end());
    // Compared after sorting, the retry must cover every name except the first one, which already
    // has a future programme.
    EXPECT_EQ(retried, others);
    EXPECT_EQ(record()->backgroundTaskState, BackgroundTaskState::idle);
}

TEST_F(ProgrammeUpdaterFetch, RowsThatFailToInsertAreReportedAndTheRunEndsIdle) {
    const auto section = addPlaylist();
    addChannels(section, {"bbc1"});
    write([](platform::sql::Database& connection) {
        // The trigger aborts only rows titled 'Refused', so one row of the batch fails and the
        // others are unaffected.
        connection.execute("CREATE TRIGGER RefuseProgramme BEFORE INSERT ON DbProgramme "
                           "WHEN NEW.Title = 'Refused' BEGIN SELECT RAISE(ABORT, 'refused programme'); END");
    });
    backend.server.enqueue(ScriptedAnswer::json(
        200, guideAnswer({{"bbc1", clock, clock.addSecs(1800), "Kept"},
                          {"bbc1", clock.addSecs(1800), clock.addSecs(3600), "Refused"},
                          {"bbc1", clock.addSecs(3600), clock.addSecs(5400), "Also kept"}})));

    run(false, false);

    // The rows on either side of the refused one stay stored, so a failed row does not roll back
    // the slice.
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"Kept", "Also kept"}));
    const auto captured = crashReporter.captured();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].type, "TVKDB::BatchInsertError");
    const auto logged = lines();
    const auto saving = std::find_if(logged.begin(), logged.end(), [](const std::string& line) {
        // rfind with position 0 matches only at the start, so this acts as a starts-with test.
        return line.rfind("error: saving programmes: ", 0) == 0;
    });
    ASSERT_NE(saving, logged.end());
    // The logged text and the crash report carry the same description, which includes the
    // trigger's message.
    EXPECT_EQ(*saving, "error: saving programmes: " + captured[0].description);
    EXPECT_NE(saving->find("refused programme"), std::string::npos);
    // A refused row is reported but does not fail the run: the record ends idle, the refresh is
    // booked and completion is logged.
    EXPECT_EQ(record()->backgroundTaskState, BackgroundTaskState::idle);
    EXPECT_TRUE(booking());
    EXPECT_EQ(logged.back(), "info: programme updater completed");
}

TEST_F(ProgrammeUpdaterFetch, ASliceWhoseWriteFailsEndsTheRunInError) {
    const auto section = addPlaylist();
    addChannels(section, {"bbc1"});
    // Every inserted programme leaves a deferred foreign-key violation, so the slice's commit fails.
    write([](platform::sql::Database& connection) {
        connection.execute("CREATE TABLE GuideAudit (PlaylistId TEXT REFERENCES DbPlaylist(Id) "
                           "DEFERRABLE INITIALLY DEFERRED)");
        connection.execute("CREATE TRIGGER AuditProgramme AFTER INSERT ON DbProgramme "
                           "BEGIN INSERT INTO GuideAudit VALUES ('no such playlist'); END");
    });
    backend.server.enqueue(ScriptedAnswer::json(200, guideAnswer({{"bbc1", clock, clock.addSecs(1800)}})));

    // A failed commit propagates as a database error, not as a reported batch-insert error.
    EXPECT_THROW(run(true, false), platform::sql::DatabaseError);

    // Nothing from the failed slice remains stored.
    EXPECT_TRUE(storedTitles().empty());
    EXPECT_TRUE(crashReporter.captured().empty());
    EXPECT_EQ(record()->backgroundTaskState, BackgroundTaskState::error);
    EXPECT_EQ(center.added().size(), 1u);
    EXPECT_FALSE(booking());
}

TEST_F(ProgrammeUpdaterFetch, AFailedNameQueryEndsTheRunInError) {
    addPlaylist();
    // With the channel table gone, the query for names needing a guide throws.
    write([](platform::sql::Database& connection) { connection.execute("DROP TABLE DbChannel"); });

    EXPECT_THROW(run(false, false), platform::sql::DatabaseError);

    // The run fails before any request is sent, yet the record is already written as errored with
    // the run's time.
    EXPECT_EQ(backend.server.requestCount(), 0u);
    const auto stored = record();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->backgroundTaskState, BackgroundTaskState::error);
    EXPECT_EQ(stored->lastModifiedDate, recordDate(clock));
}

TEST_F(ProgrammeUpdaterFetch, BothNotificationsOfEveryRunCarryTheRecordsId) {
    addPlaylist();

    // Three runs on three local days each pass the gate. Only the first two notify, so four
    // notifications are expected: start and end for each of them.
    run(true, false);
    clock = clock.addDays(1);
    run(true, true);
    clock = clock.addDays(1);
    run(false, true);

    const auto stored = record();
    ASSERT_TRUE(stored);
    const auto identifier = QString::fromStdString(stored->id.uppercaseString());
    // The identifier taken from the record's uppercase string must contain no lowercase letters.
    EXPECT_EQ(identifier, identifier.toUpper());
    const auto& added = center.added();
    ASSERT_EQ(added.size(), 4u);
    for (std::size_t index = 0; index < added.size(); ++index) {
        EXPECT_EQ(added[index].identifier, identifier);
        EXPECT_EQ(added[index].content.title, "Programme Updater");
        // Even positions hold start notifications and odd positions hold end notifications.
        EXPECT_EQ(added[index].content.body, index % 2 == 0 ? "Updating local programme guide."
                                                            : "Local programme guide update completed.");
        EXPECT_EQ(added[index].trigger.interval, std::chrono::milliseconds(1000));
        EXPECT_FALSE(added[index].trigger.repeats);
    }
}

TEST_F(ProgrammeUpdaterFetch, ACompleteRunLogsItsStepsInOrder) {
    addPlaylist();

    run(false, false);

    // The clean-up cut-off is two days before 08:00 UTC on 14 May. The booking is at 22:00 UTC,
    // which is local midnight of the next day.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "info: cleaning programmes older than 2024-05-12 08:00:00 +0000",
                           "info: running programme updater",
                           "info: scheduling next background programme update for: 2024-05-14 22:00:00 +0000",
                           "info: programme updater completed",
                       }));
    log.flush();
    // Every record in the sink is checked, not only the filtered lines: the scheduling line comes
    // from the booking function and every other line from run.
    for (const auto& entry : sink->records()) {
        EXPECT_EQ(entry.source.function,
                  entry.text.rfind("scheduling", 0) == 0 ? "scheduleAppRefresh()" : "run(notify:context:)");
    }
}

// One booking case: the name used as the test suffix, the clock, and the earliest begin date
// expected for the booking.
struct BookingCase {
    const char* name;
    QDateTime now;
    QDateTime booked;
};

class ProgrammeUpdaterBooking : public ProgrammeUpdaterFixture,
                                public ::testing::WithParamInterface<BookingCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammeUpdaterBooking,
    ::testing::Values(BookingCase{"Morning", utc(2024, 5, 14, 8, 0), utc(2024, 5, 14, 22, 0)},
                      BookingCase{"JustAfterMidnight", utc(2024, 5, 13, 22, 0), utc(2024, 5, 14, 22, 0)},
                      BookingCase{"LastSecondOfTheDay", utc(2024, 5, 14, 21, 59, 59),
                                  utc(2024, 5, 14, 22, 0)},
                      // The next day is 23 hours long; its midnight is still in winter time.
                      BookingCase{"EveOfSummerTime", utc(2024, 3, 30, 22, 30), utc(2024, 3, 30, 23, 0)},
                      BookingCase{"FirstDayOfSummerTime", utc(2024, 3, 31, 8, 0), utc(2024, 3, 31, 22, 0)},
                      BookingCase{"NewYearsEve", utc(2024, 12, 31, 12, 0), utc(2024, 12, 31, 23, 0)}),
    [](const ::testing::TestParamInfo<BookingCase>& info) { return std::string(info.param.name); });

TEST_P(ProgrammeUpdaterBooking, BooksTheStartOfTheNextLocalDay) {
    clock = GetParam().now;

    // Called directly without a run, it must book the refresh and log exactly one line.
    updater->scheduleAppRefresh();

    const auto booked = booking();
    ASSERT_TRUE(booked);
    EXPECT_EQ(*booked, GetParam().booked);
    EXPECT_EQ(lines(), (std::vector<std::string>{"info: scheduling next background programme update for: " +
                                                 ProgrammeUpdater::describe(GetParam().booked)}));
}

TEST_F(ProgrammeUpdaterFetch, ARefusedBookingFailsTheRunAfterTheRecordIsIdle) {
    addPlaylist();
    // This scheduler never has the refresh task registered, so the booking request fails.
    platform::tasks::InProcessTaskScheduler unregistered{[this] {
        return clock;
    }};
    updater = std::make_unique<ProgrammeUpdater>(
        *database, service, notifications,
        ProgrammeUpdater::Facilities{log, reporter, unregistered, workers, runs, [this] {
                                         return clock;
                                     }});

    // The failure comes after the record is set idle and the end notification is posted, but
    // before completion is logged.
    EXPECT_THROW(run(true, false), platform::tasks::BackgroundTaskSchedulerError);

    EXPECT_EQ(record()->backgroundTaskState, BackgroundTaskState::idle);
    ASSERT_EQ(center.added().size(), 2u);
    EXPECT_EQ(center.added()[1].content.body, ProgrammeUpdater::endBody);
    const auto logged = lines();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "info: programme updater completed"), 0);
    // Destroyed here, while the local scheduler it was given still exists, rather than later with
    // the fixture.
    updater.reset();
}

struct SliceCase {
    std::size_t names;
    std::vector<std::size_t> sizes;
};

// The slice helper is static, so these cases need no fixture.
class ProgrammeUpdaterSlices : public ::testing::TestWithParam<SliceCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, ProgrammeUpdaterSlices,
                         ::testing::Values(SliceCase{0, {}}, SliceCase{1, {1}}, SliceCase{500, {500}},
                                           SliceCase{501, {500, 1}}, SliceCase{1000, {500, 500}},
                                           SliceCase{1001, {500, 500, 1}}),
                         [](const auto& info) { return std::to_string(info.param.names) + "Names"; });

TEST_P(ProgrammeUpdaterSlices, CutsConsecutiveSlicesInOrder) {
    const auto names = channelNames(static_cast<int>(GetParam().names));
    // Zero names give no slices. Otherwise the size sequence is full slices of the slice size
    // followed by any remainder, and joining the slices must give back the input unchanged.
    const auto slices = ProgrammeUpdater::slices(names, ProgrammeUpdater::sliceSize);
    std::vector<std::size_t> sizes;
    std::vector<std::string> joined;
    for (const auto& slice : slices) {
        sizes.push_back(slice.size());
        joined.insert(joined.end(), slice.begin(), slice.end());
    }
    EXPECT_EQ(sizes, GetParam().sizes);
    EXPECT_EQ(joined, names);
}

TEST(ProgrammeUpdaterSliceSize, ASizeOfZeroCutsOneNameASliceInsteadOfLoopingForEver) {
    // A slice size of zero is treated as one name per slice.
    const auto slices = ProgrammeUpdater::slices({"a", "b"}, 0);
    EXPECT_EQ(slices, (std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
}

} // namespace
