/*
 * Tests RendererDiscoverer on a scripted discovery and a scripted player. start() takes the
 * discoverer only when it is offered under the exact name and can be made. Announcements and
 * withdrawals keep a set of renderer objects. cast() looks a renderer up by name and hands it to
 * the player through a proxy, and uncast() asks the player for no renderer. Log lines go through a
 * reporter captured by RendererLogCapture. RendererMenuTest puts the player screen, its overlay
 * and the renderer menu over one discoverer and checks the rows and the casting banner.
 */
#include "RendererLogCapture.hpp"
#include "app/RendererDiscoverer.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "app/Views/Player/RendererMenuModel.hpp"
#include "platform/media/ScriptedRendererDiscovery.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "support/TestApplication.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::media::RendererItem;
using platform::media::ScriptedRendererDiscovery;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerProxy;

namespace {

// The name every test starts with. The start test shows the match is case-sensitive.
const QString discovererName = QStringLiteral("avahi_renderer");

// A discoverer started on the scripted discovery, a proxy driving the scripted player.
class RendererDiscovererTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // reporter is set before start() so its lines are captured, then log.take() drops them so each
    // test begins with an empty log.
    void SetUp() override {
        testsupport::application();
        auto scripted = std::make_unique<ScriptedRendererDiscovery>(QStringList{discovererName});
        discovery = scripted.get();
        discoverer.setReporter(log.reporter());
        discoverer.start(std::move(scripted), discovererName);
        // Connects the scripted player to the proxy, so cast() and uncast() reach it and its
        // configured answer decides success.
        player.attach(&proxy);
        log.take();
    }

    QStringList names() const {
        QStringList result;
        for (const auto& item : discoverer.rendererItems())
            result.append(item.name());
        return result;
    }
    // Asserts the cast worked, then clears the player's calls and the log, so a test sees only
    // what comes after.
    void castTo(const RendererItem& item) {
        discoverer.cast(item.name(), &proxy);
        ASSERT_EQ(discoverer.currentRenderer(), item);
        player.clearCalls();
        log.take();
    }

    // Declared before `discoverer`, so it is destroyed after it and the reporter outlives
    // everything the discoverer might log. `player` is destroyed before `proxy`.
    RendererLogCapture log;
    RendererDiscoverer discoverer;
    ScriptedRendererDiscovery* discovery = nullptr;
    StreamPlayerProxy proxy;
    ScriptedStreamPlayer player;
    // The announcement test shows flag 1 adds an audio line and flag 2 a video line, so 3 means
    // both and 2 means video only.
    RendererItem kitchen = RendererItem::scripted(QStringLiteral("Kitchen"), 3);
    RendererItem lounge = RendererItem::scripted(QStringLiteral("Lounge"), 2);
};

// Success needs the exact name in the offered list and a discovery that can make it. Only then is
// rendererDiscovererChanged emitted, once. A list without the name, or with it in other case, logs
// "cannot find". A discovery that cannot create logs "cannot instantiate".
TEST(RendererDiscovererStart, TakesTheConfiguredDiscovererOrLogsWhyNot) {
    testsupport::application();
    struct Case {
        const char* label;
        QStringList offered;
        bool canCreate;
        bool discovering;
        QStringList logged;
    };
    const Case cases[] = {
        {"offered and made", {QStringLiteral("other"), discovererName}, true, true, {}},
        {"no list", {}, true, false, {QStringLiteral("error cannot find discoverer for avahi_renderer")}},
        {"name differs in case",
         {QStringLiteral("Avahi_renderer")},
         true,
         false,
         {QStringLiteral("error cannot find discoverer for avahi_renderer")}},
        {"cannot be made",
         {discovererName},
         false,
         false,
         {QStringLiteral("error cannot instantiate render discoverer")}},
    };
    // Each case gets a fresh log and discoverer, so nothing logged or emitted carries over.
    for (const auto& testCase : cases) {
        RendererLogCapture log;
        RendererDiscoverer discoverer;
        QSignalSpy changes(&discoverer, &RendererDiscoverer::rendererDiscovererChanged);
        auto scripted = std::make_unique<ScriptedRendererDiscovery>(testCase.offered, testCase.canCreate);
        auto* discovery = scripted.get();
        discoverer.setReporter(log.reporter());
        discoverer.start(std::move(scripted), discovererName);
        EXPECT_EQ(discoverer.isDiscovering(), testCase.discovering) << testCase.label;
        EXPECT_EQ(changes.count(), testCase.discovering ? 1 : 0) << testCase.label;
        EXPECT_EQ(log.take(), testCase.logged) << testCase.label;
        if (testCase.discovering) {
            EXPECT_TRUE(discovery->isStarted()) << testCase.label;
            EXPECT_EQ(discovery->createdName(), discovererName) << testCase.label;
        }
        EXPECT_FALSE(discoverer.isCasting());
        EXPECT_FALSE(discoverer.hasRenderers());
    }
}

// Each line names this file and the operation that wrote it, and none goes to the crash reporter.
TEST(RendererDiscovererLog, EveryLineNamesItsOperation) {
    testsupport::application();
    RendererLogCapture log;
    RendererDiscoverer discoverer;
    discoverer.setReporter(log.reporter());
    auto scripted = std::make_unique<ScriptedRendererDiscovery>(QStringList{discovererName});
    auto* discovery = scripted.get();
    discoverer.start(std::move(scripted), discovererName);
    StreamPlayerProxy proxy;
    ScriptedStreamPlayer player;
    player.attach(&proxy);
    const auto kitchen = RendererItem::scripted(QStringLiteral("Kitchen"), 3);

    // Drains the captured records. It checks that each names the RendererDiscoverer file with a
    // positive line, and returns the function names in the order they were logged.
    const auto operations = [&] {
        std::vector<std::string> result;
        for (const auto& record : log.takeRecords()) {
            EXPECT_EQ(record.source.file, "RendererDiscoverer") << record.text;
            EXPECT_GT(record.source.line, 0) << record.text;
            result.push_back(record.source.function);
        }
        return result;
    };
    using Operations = std::vector<std::string>;
    discovery->announce(kitchen);
    // Kitchen has flags 3, so one announcement writes three lines (added, audio, video), all under
    // the added-item function.
    EXPECT_EQ(operations(), Operations(3, "rendererDiscovererItemAdded(_:item:)"));
    discoverer.cast(QStringLiteral("Nowhere"), &proxy);
    EXPECT_EQ(operations(), Operations{"cast(rendererName:proxy:)"});
    // With the player refusing, the cast logs its failure and the uncast logs its own failure, one
    // line each.
    player.setRendererAnswer(false);
    discoverer.cast(QStringLiteral("Kitchen"), &proxy);
    discoverer.uncast(&proxy);
    EXPECT_EQ(operations(), (Operations{"cast(rendererName:proxy:)", "uncast(in:)"}));
    player.setRendererAnswer(true);
    // The first accepted cast logs nothing. The second finds Kitchen already current and logs the
    // skip warning, so only one line is expected.
    discoverer.cast(QStringLiteral("Kitchen"), &proxy);
    discoverer.cast(QStringLiteral("Kitchen"), &proxy);
    EXPECT_EQ(operations(), Operations{"cast(rendererName:proxy:)"});
    discovery->withdraw(kitchen);
    EXPECT_EQ(operations(), Operations{"rendererDiscovererItemDeleted(_:item:)"});

    // Both failing starts, one with no offered name and one that cannot be made, log under init().
    RendererDiscoverer without;
    without.setReporter(log.reporter());
    without.start(std::make_unique<ScriptedRendererDiscovery>(QStringList{}), discovererName);
    RendererDiscoverer unmade;
    unmade.setReporter(log.reporter());
    unmade.start(std::make_unique<ScriptedRendererDiscovery>(QStringList{discovererName}, false),
                 discovererName);
    EXPECT_EQ(operations(), (Operations{"init()", "init()"}));
    EXPECT_EQ(log.crashReports(), 0u);
}

// Each flag value is announced and then withdrawn, so the next announcement of the same name
// counts as new and logs its capability lines again.
TEST_F(RendererDiscovererTest, AnnouncementsLogTheRendererAndItsCapabilities) {
    struct Case {
        int flags;
        QStringList logged;
    };
    const Case cases[] = {
        {0, {QStringLiteral("debug rendererDiscovererItemAdded: TV")}},
        {1,
         {QStringLiteral("debug rendererDiscovererItemAdded: TV"),
          QStringLiteral("debug rendererDiscovererItemAdded TV can render audio")}},
        {2,
         {QStringLiteral("debug rendererDiscovererItemAdded: TV"),
          QStringLiteral("debug rendererDiscovererItemAdded TV can render video")}},
        {3,
         {QStringLiteral("debug rendererDiscovererItemAdded: TV"),
          QStringLiteral("debug rendererDiscovererItemAdded TV can render audio"),
          QStringLiteral("debug rendererDiscovererItemAdded TV can render video")}},
    };
    for (const auto& testCase : cases) {
        const auto item = RendererItem::scripted(QStringLiteral("TV"), testCase.flags);
        discovery->announce(item);
        EXPECT_EQ(log.take(), testCase.logged) << testCase.flags;
        discovery->withdraw(item);
        EXPECT_EQ(log.take(), QStringList{QStringLiteral("debug rendererDiscovererItemDeleted: TV")});
    }
}

// Membership goes by renderer object, not name. A repeated announcement of one object neither adds
// a row nor emits. A second withdrawal of an object already gone does nothing.
TEST_F(RendererDiscovererTest, TheSetFollowsAnnouncementsByRendererObject) {
    struct Step {
        bool add;
        RendererItem item;
        QStringList names;
        bool changed;
    };
    // Two renderers of one name are two members; the same object announced twice is one.
    const auto otherKitchen = RendererItem::scripted(QStringLiteral("Kitchen"), 1);
    const Step steps[] = {
        {true, kitchen, {QStringLiteral("Kitchen")}, true},
        {true, kitchen, {QStringLiteral("Kitchen")}, false},
        {true, otherKitchen, {QStringLiteral("Kitchen"), QStringLiteral("Kitchen")}, true},
        {true,
         lounge,
         {QStringLiteral("Kitchen"), QStringLiteral("Kitchen"), QStringLiteral("Lounge")},
         true},
        {false, kitchen, {QStringLiteral("Kitchen"), QStringLiteral("Lounge")}, true},
        {false, kitchen, {QStringLiteral("Kitchen"), QStringLiteral("Lounge")}, false},
        {false, otherKitchen, {QStringLiteral("Lounge")}, true},
    };
    int index = 0;
    for (const auto& step : steps) {
        QSignalSpy changes(&discoverer, &RendererDiscoverer::rendererItemsChanged);
        step.add ? discovery->announce(step.item) : discovery->withdraw(step.item);
        EXPECT_EQ(names(), step.names) << "step " << index;
        EXPECT_EQ(changes.count(), step.changed ? 1 : 0) << "step " << index;
        ++index;
    }
    // The remaining member is the announced object itself.
    EXPECT_EQ(discoverer.rendererItems().front(), lounge);
}

// Each case builds its own discoverer and log but shares the fixture's proxy and player. Casting
// to the current name is skipped without a player call, even after that renderer was withdrawn.
// Other names must match an announced renderer exactly. A refused cast keeps whatever was current
// before.
TEST_F(RendererDiscovererTest, CastDecisions) {
    struct Case {
        const char* label;
        // Before: the renderers announced, casting to one (or not), the proxy's answer.
        bool castingToKitchen;
        bool kitchenWithdrawn;
        bool accepted;
        QString target;
        QStringList calls;
        QStringList logged;
        QString currentAfter;
    };
    const Case cases[] = {
        {"from the device",
         false,
         false,
         true,
         QStringLiteral("Lounge"),
         {QStringLiteral("renderer")},
         {},
         QStringLiteral("Lounge")},
        {"to another renderer",
         true,
         false,
         true,
         QStringLiteral("Lounge"),
         {QStringLiteral("renderer")},
         {},
         QStringLiteral("Lounge")},
        {"to the current one",
         true,
         false,
         true,
         QStringLiteral("Kitchen"),
         {},
         {QStringLiteral("warning already casting to Kitchen - skipping")},
         QStringLiteral("Kitchen")},
        {"to the current one, withdrawn meanwhile",
         true,
         true,
         true,
         QStringLiteral("Kitchen"),
         {},
         {QStringLiteral("warning already casting to Kitchen - skipping")},
         QStringLiteral("Kitchen")},
        {"to a withdrawn name",
         false,
         true,
         true,
         QStringLiteral("Kitchen"),
         {},
         {QStringLiteral("error cannot cast: renderer Kitchen not found")},
         QString()},
        {"to an unknown name",
         false,
         false,
         true,
         QStringLiteral("Attic"),
         {},
         {QStringLiteral("error cannot cast: renderer Attic not found")},
         QString()},
        {"to a name differing in case",
         false,
         false,
         true,
         QStringLiteral("lounge"),
         {},
         {QStringLiteral("error cannot cast: renderer lounge not found")},
         QString()},
        {"refused by the player",
         false,
         false,
         false,
         QStringLiteral("Lounge"),
         {QStringLiteral("renderer")},
         {QStringLiteral("error failed to set the player renderer")},
         QString()},
        {"refused while casting",
         true,
         false,
         false,
         QStringLiteral("Lounge"),
         {QStringLiteral("renderer")},
         {QStringLiteral("error failed to set the player renderer")},
         QStringLiteral("Kitchen")},
    };
    // The player accepts during setup so the optional cast to Kitchen succeeds. Only then is the
    // case's answer set, and the setup calls and log are cleared.
    for (const auto& testCase : cases) {
        RendererLogCapture caseLog;
        RendererDiscoverer subject;
        auto scripted = std::make_unique<ScriptedRendererDiscovery>(QStringList{discovererName});
        auto* script = scripted.get();
        subject.setReporter(caseLog.reporter());
        subject.start(std::move(scripted), discovererName);
        script->announce(kitchen);
        script->announce(lounge);
        player.setRendererAnswer(true);
        if (testCase.castingToKitchen)
            subject.cast(QStringLiteral("Kitchen"), &proxy);
        if (testCase.kitchenWithdrawn)
            script->withdraw(kitchen);
        player.clearCalls();
        player.setRendererAnswer(testCase.accepted);
        caseLog.take();

        subject.cast(testCase.target, &proxy);
        EXPECT_EQ(player.calls(), testCase.calls) << testCase.label;
        EXPECT_EQ(caseLog.take(), testCase.logged) << testCase.label;
        EXPECT_EQ(subject.currentRendererName(), testCase.currentAfter) << testCase.label;
        // Casting holds exactly while a current renderer name is set, for every case.
        EXPECT_EQ(subject.isCasting(), !testCase.currentAfter.isEmpty()) << testCase.label;
    }
}

// The proxy passes the renderer's handle to the player. A successful cast emits each of the two
// signals once.
TEST_F(RendererDiscovererTest, CastHandsTheFoundRendererToThePlayer) {
    discovery->announce(kitchen);
    QSignalSpy casting(&discoverer, &RendererDiscoverer::isCastingChanged);
    QSignalSpy current(&discoverer, &RendererDiscoverer::currentRendererChanged);
    discoverer.cast(QStringLiteral("Kitchen"), &proxy);
    ASSERT_EQ(player.rendererItems().size(), 1);
    EXPECT_EQ(player.rendererItems().front(), kitchen.handle());
    EXPECT_EQ(casting.count(), 1);
    EXPECT_EQ(current.count(), 1);
}

// A proxy with no player attached cannot set the renderer. The cast fails as a refusal would and
// leaves no current renderer.
TEST_F(RendererDiscovererTest, CastWithoutAPlayerAttachedFails) {
    discovery->announce(kitchen);
    StreamPlayerProxy detached;
    discoverer.cast(QStringLiteral("Kitchen"), &detached);
    EXPECT_EQ(log.take().last(), QStringLiteral("error failed to set the player renderer"));
    EXPECT_FALSE(discoverer.isCasting());
    EXPECT_FALSE(discoverer.hasCurrentRenderer());
}

// uncast() always asks the player for no renderer, even when not casting. Only a refusal logs, and
// it keeps the casting state as it was.
TEST_F(RendererDiscovererTest, UncastDecisions) {
    struct Case {
        const char* label;
        bool casting;
        bool accepted;
        QStringList logged;
        bool castingAfter;
    };
    const Case cases[] = {
        {"while casting", true, true, {}, false},
        {"on the device already", false, true, {}, false},
        {"refused while casting",
         true,
         false,
         {QStringLiteral("error failed to unset the player renderer")},
         true},
        {"refused on the device",
         false,
         false,
         {QStringLiteral("error failed to unset the player renderer")},
         false},
    };
    // Reuses the fixture's discoverer. Kitchen is announced again each round, which the set test
    // shows is ignored when it is already a member.
    for (const auto& testCase : cases) {
        discovery->announce(kitchen);
        player.setRendererAnswer(true);
        if (testCase.casting)
            castTo(kitchen);
        player.clearCalls();
        player.setRendererAnswer(testCase.accepted);
        log.take();

        discoverer.uncast(&proxy);
        EXPECT_EQ(player.calls(), QStringList{QStringLiteral("renderer none")}) << testCase.label;
        EXPECT_EQ(log.take(), testCase.logged) << testCase.label;
        EXPECT_EQ(discoverer.isCasting(), testCase.castingAfter) << testCase.label;
        EXPECT_EQ(discoverer.hasCurrentRenderer(), testCase.castingAfter) << testCase.label;
        // Back to the device for the next case.
        player.setRendererAnswer(true);
        // Leaves the player on the device with the answer accepted, so the next case's state does
        // not depend on this one.
        discoverer.uncast(&proxy);
    }
}

// Withdrawing the current renderer empties the set but keeps it current and casting until uncast()
// is called.
TEST_F(RendererDiscovererTest, TheCurrentRendererWithdrawnKeepsTheCastingState) {
    discovery->announce(kitchen);
    castTo(kitchen);
    discovery->withdraw(kitchen);
    EXPECT_FALSE(discoverer.hasRenderers());
    EXPECT_TRUE(discoverer.isCasting());
    EXPECT_EQ(discoverer.currentRenderer(), kitchen);
    discoverer.uncast(&proxy);
    EXPECT_FALSE(discoverer.isCasting());
    EXPECT_FALSE(discoverer.hasCurrentRenderer());
}

// The player screen's banner and the overlay's menu over the same discoverer.
class RendererMenuTest : public RendererDiscovererTest {
protected:
    // Chains menu to overlay to screen to discoverer. The scripted player is attached again, now
    // to the screen's proxy, so menu picks reach it.
    void SetUp() override {
        RendererDiscovererTest::SetUp();
        screen.setRendererDiscoverer(&discoverer);
        overlay.setPlayer(&screen);
        menu.setViewModel(&overlay);
        player.attach(screen.proxy());
    }

    // Each row is its name prefixed with a check mark when checked or a space when not, so whole
    // menus compare as one list.
    QStringList rows() const {
        QStringList result;
        for (int row = 0; row < menu.rowCount(); ++row) {
            const auto index = menu.index(row);
            result.append((index.data(RendererMenuModel::checkedRole).toBool() ? u'✓' : u' ') +
                          index.data(RendererMenuModel::nameRole).toString());
        }
        return result;
    }

    PlayerViewModel screen;
    PlayerControlViewModel overlay;
    RendererMenuModel menu;
    // Checks the model's consistency on each change and stops the test at the first violation.
    QAbstractItemModelTester tester{&menu, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(RendererMenuTest, ShowsOnlyWhileRenderersAreKnown) {
    EXPECT_FALSE(overlay.showsRenderersMenu());
    discovery->announce(kitchen);
    EXPECT_TRUE(overlay.showsRenderersMenu());
    discovery->withdraw(kitchen);
    EXPECT_FALSE(overlay.showsRenderersMenu());
    EXPECT_EQ(menu.rowCount(), 0);
}

// Picking an unchecked row casts to it, moving from any current renderer. Picking the checked row
// uncasts, which the single "renderer none" call shows.
TEST_F(RendererMenuTest, PickingCastsMovesAndStops) {
    discovery->announce(kitchen);
    discovery->announce(lounge);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral(" Kitchen"), QStringLiteral(" Lounge")}));
    EXPECT_FALSE(menu.isCasting());
    EXPECT_FALSE(screen.showsCastingBanner());

    menu.pick(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("✓Kitchen"), QStringLiteral(" Lounge")}));
    EXPECT_TRUE(menu.isCasting());
    EXPECT_TRUE(screen.showsCastingBanner());
    EXPECT_EQ(screen.castingBannerText(), QStringLiteral("The player is currently casting to Kitchen"));

    menu.pick(1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral(" Kitchen"), QStringLiteral("✓Lounge")}));
    EXPECT_EQ(screen.castingBannerText(), QStringLiteral("The player is currently casting to Lounge"));

    player.clearCalls();
    menu.pick(1);
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("renderer none")});
    EXPECT_EQ(rows(), (QStringList{QStringLiteral(" Kitchen"), QStringLiteral(" Lounge")}));
    EXPECT_FALSE(menu.isCasting());
    EXPECT_FALSE(screen.showsCastingBanner());
}

// Both rows are checked while Kitchen is cast, because the check goes by name.
TEST_F(RendererMenuTest, RenderersOfOneNameAreBothChecked) {
    const auto otherKitchen = RendererItem::scripted(QStringLiteral("Kitchen"), 3);
    discovery->announce(kitchen);
    discovery->announce(otherKitchen);
    // Casting goes by name: the first renderer of that name becomes the current one.
    menu.pick(1);
    EXPECT_EQ(discoverer.currentRenderer(), kitchen);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("✓Kitchen"), QStringLiteral("✓Kitchen")}));
    // The other object of that name casts, and meets the already-casting check.
    player.clearCalls();
    log.take();
    // The second Kitchen row casts by name too, finds Kitchen already current, and makes no player
    // call.
    menu.pick(1);
    EXPECT_EQ(player.calls(), QStringList{});
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("warning already casting to Kitchen - skipping")});
    // The current object stops casting.
    menu.pick(0);
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("renderer none")});
    EXPECT_EQ(rows(), (QStringList{QStringLiteral(" Kitchen"), QStringLiteral(" Kitchen")}));
}

// With the current renderer withdrawn the menu has no rows, yet casting and its banner stay until
// an uncast.
TEST_F(RendererMenuTest, TheCurrentRendererWithdrawnLeavesTheBanner) {
    discovery->announce(kitchen);
    menu.pick(0);
    discovery->withdraw(kitchen);
    EXPECT_EQ(menu.rowCount(), 0);
    EXPECT_TRUE(screen.showsCastingBanner());
    EXPECT_TRUE(menu.isCasting());
}

} // namespace
