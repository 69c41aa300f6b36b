// The menus that choose one option of several (the channel and section type filters, the series'
// season menu and the gallery's group menu) offscreen, chosen with the mouse as a user does.
#include "ChannelsViewFixture.hpp"
#include "app/Async/AsyncBackend.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/Stores/SectionsStore.hpp"
#include "backend/APIServiceMapping.hpp"
#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "backend/RemoteMovieService.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/http/tests/support/RecordingSleeper.hpp"
#include "support/QmlScene.hpp"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <gtest/gtest.h>

// Imports the statically linked QML module so that the scenes' "import Taloven" resolves to the
// registered types.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace storestests {
namespace {

using platform::http::testing::ScriptedAnswer;
using testsupport::QmlScene;
using TVKDB::ChannelType;

// One screen at a time, given the test's playlist, series episode and filters.
const char* scene = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    id: root
    property var playlist
    property var episode
    property int sectionsFilter: -1

    GroupedChannelsBinding { id: binding; objectName: "binding" }
    ChannelTypeFilter { id: filter; objectName: "filter" }

    %1
}
)qml";

// The channels list sits inside a StackView, and its toolbar's filter button is bound to the
// list's own view model. The grouped channels and the type filter are the root's objects named
// "binding" and "filter", which the test later reads by name.
const char* channelsScreen = R"qml(
StackView {
    id: stack
    anchors.fill: parent
    initialItem: Page {
        header: ToolBar { ChannelsViewToolbar { anchors.right: parent.right; viewModel: view.viewModel } }
        ChannelsView {
            id: view
            anchors.fill: parent
            channelsViewType: "combined"
            groupedChannels: binding
            channelType: filter
            navigationStack: stack
        }
    }
}
)qml";

// The sections list reads its type filter from the root's sectionsFilter, which starts at -1, and
// writes each picked type back there. The test reads the choice from the root property rather than
// from the view.
const char* sectionsScreen = R"qml(
SectionsView {
    anchors.fill: parent
    playlist: root.playlist
    channelType: root.sectionsFilter
    onChannelTypePicked: type => root.sectionsFilter = type
}
)qml";

// Made once the episode is given: the screen loads on completion.
const char* serieScreen = R"qml(
Loader {
    anchors.fill: parent
    active: root.episode !== undefined
    sourceComponent: TvSerieDetailView {
        objectName: "serieScreen"
        channel: root.episode
    }
}
)qml";

// Two groups with empty image lists give the group menu exactly two options, Posters and Backdrop.
// The test reads the button's text to tell which one is chosen.
const char* galleryScreen = R"qml(
HorizontalGalleryView {
    anchors.fill: parent
    items: [{imageURLs: [], menuName: "Posters", menuSystemImage: "photo"},
            {imageURLs: [], menuName: "Backdrop", menuSystemImage: "photo.on.rectangle.angled"}]
}
)qml";

// The seeded database with the channels, sections, authentication and film information stores, the
// information's backend on a loopback server.
class ChoiceMenusQml : public ChannelsViewFixture {
protected:
    // The one queued answer serves the first request to the loopback server, and every later
    // request gets the 404 fallback. The stores are then handed to the QML scene and the screen
    // reporter is set on its environment, all before any screen is loaded.
    ChoiceMenusQml() {
        // Hollow Tide's second season, so that its menu has two options.
        addChannel(series, "Hollow Tide", ChannelType::tvSerie, 8, "avi", 2, 1);
        // numberOfSeasons is 2 here, which is what gives the season menu a second option at
        // position 1 for the test to pick.
        server.enqueue(ScriptedAnswer::json(200, R"({"id":8802,"originalName":"Hollow Tide",
          "numberOfSeasons":2,"name":"Hollow Tide","voteAverage":8,"voteCount":1,"originCountries":[]})"));
        server.setFallback(ScriptedAnswer::json(404, R"({"message":"nothing here"})"));
        AppStores stores;
        stores.channelsStore = &channelsStore;
        stores.sectionStore = &sectionsStore;
        stores.authStore = &authStore;
        stores.movieInfoStore = &movieInfoStore;
        qml = std::make_unique<QmlScene>(stores, QSize(640, 900));
        qml->environment().setScreenReporter(&screenReporter);
    }

    // Substitutes the screen into the %1 slot of the scene and loads it, then sets playlist and
    // episode on the root. Setting the episode after loading is what turns the series Loader
    // active, since its active binding waits for the episode to be defined.
    bool show(const char* screen) {
        if (!qml->load(QString::fromLatin1(scene).arg(QString::fromLatin1(screen)))) {
            return false;
        }
        qml->root()->setProperty("playlist", QVariant::fromValue(playlist(alpha)));
        qml->root()->setProperty("episode", QVariant::fromValue(model(hollowTide.front())));
        return true;
    }

    // Clicks the centre of the item, mapped into scene coordinates and sent through the window as
    // a user's mouse would, so the click goes through Qt's event delivery rather than the item's
    // handlers directly.
    void click(QQuickItem* item) {
        QTest::mouseClick(&qml->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The menu that the button opens, declared inside it.
    static QObject* menuOf(QQuickItem* button) {
        // findChildren searches all descendants, not only direct children. The first object whose
        // class inherits QQuickMenu is returned, and nullptr when the button holds none.
        for (auto* child : button->findChildren<QObject*>()) {
            if (child->inherits("QQuickMenu")) {
                return child;
            }
        }
        return nullptr;
    }

    static std::vector<QQuickItem*> options(QObject* menu) {
        std::vector<QQuickItem*> items;
        // Asks the menu for each position through its itemAt method, invoked by name. A position
        // with no item is stored as nullptr.
        for (int index = 0; index < menu->property("count").toInt(); ++index) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
            items.push_back(item);
        }
        return items;
    }

    // The positions of the options that carry the mark.
    static std::vector<int> marked(QObject* menu) {
        // Every checked position is collected, not just the first, so the expectation catches two
        // options marked at once as well as none.
        std::vector<int> positions;
        const auto items = options(menu);
        for (int index = 0; index < int(items.size()); ++index) {
            if (items[index]->property("checked").toBool()) {
                positions.push_back(index);
            }
        }
        return positions;
    }

    // Members are built in declaration order, so the client and service below exist before
    // movieInfoStore is constructed from them.
    SectionsStore sectionsStore{*database};
    platform::http::testing::LoopbackServer server;
    // The recording sleeper takes the place of real waits, so any delay the HTTP client asks for
    // costs the test no time.
    platform::http::HttpClient client{platform::http::HttpClient::Configuration{
        .sleeper = std::make_shared<platform::http::testing::RecordingSleeper>()}};
    std::shared_ptr<const TVKAPI::MovieService> service = std::make_shared<TVKAPI::RemoteMovieService>(
        std::make_shared<TVKAPI::APIServiceMapping>(
            TVKAPI::LocalServiceEnvironmentMapping(server.baseUrl(), server.baseUrl() + "/desk")),
        TVKAPI::Credentials{"YXBpOnRlc3Q=", ""}, client);
    // The backend and the service are shared pointers handed to movieInfoStore, which needs both
    // at construction.
    std::shared_ptr<AsyncBackend> backend = std::make_shared<AsyncBackend>(2);
    MovieInfoStore movieInfoStore{*database, service,      backend, (m_root.path() + "/caches").toStdString(),
                                  log,       errorReporter};
    // Declared last, so it is destroyed first, before the stores and the server it uses.
    std::unique_ptr<QmlScene> qml;
};

// One menu under test: the screen to load, the object name of its button, two positions to pick,
// and how to read the screen's own choice back as a menu position.
struct ChoiceMenuCase {
    const char* name;
    const char* screen;
    const char* button;
    // The option chosen at first, and another.
    int current;
    int other;
    // The position of the option the screen holds as chosen.
    std::function<int(QmlScene&)> chosen;
};

// Choosing the option that is already chosen, then again, then another and the first once more:
// each time the one option chosen, and only it, carries the mark.
TEST_F(ChoiceMenusQml, TheMarkFollowsTheChoiceWhenTheChosenOptionIsChosenAgain) {
    // Each chosen function maps the screen's state to a position. The filter values sit one below
    // the positions, so -1 is option 0. Seasons count from one, hence the minus one. The gallery
    // compares the button's text with the first group's name.
    const ChoiceMenuCase cases[] = {
        {"channel type filter", channelsScreen, "channelsFilterButton", 0, 2,
         [](QmlScene& qml) {
             return qml.findObject("filter")->property("rawValue").toInt() + 1;
         }},
        {"sections filter", sectionsScreen, "sectionsFilterButton", 0, 1,
         [](QmlScene& qml) {
             return qml.root()->property("sectionsFilter").toInt() + 1;
         }},
        {"season menu", serieScreen, "seasonMenu", 0, 1,
         [](QmlScene& qml) {
             const auto* viewModel = qml.find("serieScreen")->property("viewModel").value<QObject*>();
             return viewModel->property("selectedSeason").toInt() - 1;
         }},
        {"gallery group menu", galleryScreen, "galleryGroups", 0, 1,
         [](QmlScene& qml) {
             return qml.find("galleryGroups")->property("text").toString() == "Posters" ? 0 : 1;
         }},
    };
    for (const auto& menuCase : cases) {
        SCOPED_TRACE(menuCase.name);
        ASSERT_TRUE(show(menuCase.screen));
        QQuickItem* button = nullptr;
        // The button may appear only after the scene finishes loading, as with the series screen's
        // Loader. The test therefore waits until the button exists and is visible, keeping the
        // pointer for the clicks.
        ASSERT_TRUE(QmlScene::processUntil([&] {
            button = qml->find(QString::fromLatin1(menuCase.button));
            return button && button->isVisible();
        }));
        // Renders a frame before any click, so the positions mapped into the scene are those
        // actually drawn.
        ASSERT_TRUE(qml->renderFrame());
        auto* menu = menuOf(button);
        ASSERT_NE(menu, nullptr);
        // Checks the starting choice before any click, so a later mismatch comes from the clicks
        // and not from the initial state.
        ASSERT_EQ(menuCase.chosen(*qml), menuCase.current);
        // The picks current, current, other, current test choosing the already chosen option
        // twice, then switching away and back. After each pick, exactly that one option must carry
        // the mark.
        for (const int pick : {menuCase.current, menuCase.current, menuCase.other, menuCase.current}) {
            click(button);
            // Waits for the menu to be open before asking for its items. Then, after the click, it
            // waits for the menu to hide before reading the choice and the marks.
            ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
            const auto items = options(menu);
            ASSERT_GT(int(items.size()), pick);
            click(items[pick]);
            ASSERT_TRUE(QmlScene::processUntil([&] { return !menu->property("visible").toBool(); }));
            EXPECT_EQ(menuCase.chosen(*qml), pick);
            EXPECT_EQ(marked(menu), std::vector<int>{pick}) << "after choosing option " << pick;
        }
    }
}

} // namespace
} // namespace storestests
