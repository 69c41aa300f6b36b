// The channel list and the section channels offscreen: their QML over the real stores on the seeded
// database, and the list's delegates staying few while 50,000 films scroll by.
#include "ChannelsViewFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Channels/ChannelsViewModel.hpp"
#include "app/Views/Channels/CombinedChannelsViewModel.hpp"
#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"
#include "support/QmlScene.hpp"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace storestests {
namespace {

using testsupport::QmlScene;
using TVKDB::ChannelType;

void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
    if (item->objectName() == name) {
        found.push_back(item);
    }
    for (auto* child : item->childItems()) {
        collect(child, name, found);
    }
}

// The items of that name that are shown (the list keeps reusable delegates hidden).
std::vector<QQuickItem*> all(QQuickItem* root, const QString& name) {
    std::vector<QQuickItem*> found;
    collect(root, name, found);
    std::erase_if(found, [](QQuickItem* item) { return !item->isVisible(); });
    return found;
}

// A list page inside a stack, fed by a binding and a filter the test holds.
const char* channelsScene = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    property alias view: view
    property alias stack: stack
    GroupedChannelsBinding { id: binding; objectName: "binding" }
    ChannelTypeFilter { id: filter; objectName: "filter" }
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Page {
            header: ToolBar { ChannelsViewToolbar { anchors.right: parent.right; viewModel: view.viewModel } }
            ChannelsView {
                id: view
                anchors.fill: parent
                channelsViewType: "%1"
                groupedChannels: binding
                channelType: filter
                navigationStack: stack
            }
        }
    }
}
)qml";

class ChannelsViewQml : public ChannelsViewFixture {
protected:
    ChannelsViewQml() {
        AppStores stores;
        stores.channelsStore = &channelsStore;
        stores.authStore = &authStore;
        stores.programmesStore = &programmesStore;
        stores.channelImageStore = &imageStore;
        scene = std::make_unique<QmlScene>(stores, QSize(480, 640));
        scene->environment().setScreenReporter(&screenReporter);
    }

    void load(const char* viewType) {
        ASSERT_TRUE(scene->load(QString::fromLatin1(channelsScene).arg(viewType)));
        binding = qobject_cast<GroupedChannelsBinding*>(scene->findObject("binding"));
        filter = qobject_cast<ChannelTypeFilter*>(scene->findObject("filter"));
        view = scene->root()->property("view").value<QQuickItem*>();
        ASSERT_TRUE(binding && filter && view);
        viewModel = view->property("viewModel").value<ChannelsViewModel*>();
        list = view->property("list").value<QQuickItem*>();
        ASSERT_TRUE(viewModel && list);
    }
    std::vector<QString> headers() const {
        std::vector<QString> texts;
        for (auto* header : all(list, "channelsSectionHeader")) {
            if (header->isVisible()) {
                texts.push_back(header->property("text").toString());
            }
        }
        return texts;
    }
    static bool click(QQuickItem* item) {
        if (!item) {
            return false;
        }
        QMetaObject::invokeMethod(item, "clicked");
        return true;
    }
    void settle() { QTest::qWait(30); }

    ProgrammesStore programmesStore{*database};
    ChannelImageStore imageStore{(m_root.path() + "/caches").toStdString()};
    std::unique_ptr<QmlScene> scene;
    GroupedChannelsBinding* binding = nullptr;
    ChannelTypeFilter* filter = nullptr;
    QQuickItem* view = nullptr;
    QQuickItem* list = nullptr;
    ChannelsViewModel* viewModel = nullptr;
};

TEST_F(ChannelsViewQml, ShowsTheSectionsWithTheGuideButtonAndTheFilter) {
    load("combined");
    auto* guideButton = scene->find("channelsGuideButton");
    auto* filterButton = scene->find("channelsFilterButton");
    ASSERT_TRUE(guideButton && filterButton);
    EXPECT_FALSE(guideButton->isVisible()) << "no live section yet";
    EXPECT_TRUE(filterButton->isVisible()) << "the filter stays";

    binding->setValue(run(channelsStore.getChannels(RecordConversion::uuid(news), std::nullopt)));
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "liveRow").size() == 2; }));
    settle();
    EXPECT_EQ(headers(), (std::vector<QString>{"Live", "Movies", "Tv Series"}));
    EXPECT_TRUE(guideButton->isVisible());
    EXPECT_EQ(all(list, "posterCell").size(), 2u);

    // The filter's options write the caller's filter.
    click(filterButton);
    auto* movies = scene->find("channelsFilter_1");
    ASSERT_TRUE(QmlScene::processUntil([&] { return movies = scene->find("channelsFilter_1"); }));
    QMetaObject::invokeMethod(movies, "triggered");
    EXPECT_EQ(filter->value(), ChannelType::vod);

    // The guide opens full screen with the section's title.
    viewModel->setSectionName(QString("News"));
    click(guideButton);
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return scene->find("dailyChannelProgrammeGuideView") != nullptr; }));
    EXPECT_EQ(viewModel->epgChannels()->size(), 2u);
    // The guide gets them, not the `viewModel` of its own that shadows the list's.
    auto* guide = scene->find("dailyChannelProgrammeGuideView")
                      ->property("viewModel")
                      .value<DailyChannelProgrammeGuideViewModel*>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->channels().size(), 2u);
    EXPECT_EQ(guide->sectionName(), viewModel->guideTitle());
    EXPECT_FALSE(guide->sectionName().isEmpty());
}

TEST_F(ChannelsViewQml, TheHeaderOfTheSectionScrolledIntoStaysPinnedAtTheTop) {
    load("search");
    std::vector<Channel> live, films;
    for (int number = 0; number < 12; ++number) {
        live.push_back(listed(abcAlpha));
        live.back().id = QUuid::createUuid();
        films.push_back(listed(heat));
        films.back().id = QUuid::createUuid();
    }
    binding->setValue({{ChannelType::live, live}, {ChannelType::vod, films}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return !all(list, "liveRow").empty(); }));
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 14),
                              Q_ARG(int, 1)); // ListView.Beginning
    settle();
    const auto shown = all(list, "channelsSectionHeader");
    std::vector<std::pair<QString, qreal>> headers;
    for (auto* header : shown) {
        // The label sits in the header pane's content.
        const auto top = header->parentItem()->parentItem()->mapToItem(list, QPointF(0, 0)).y();
        if (top > -header->height() && top < list->height()) {
            headers.emplace_back(header->property("text").toString(), top);
        }
    }
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers[0].first, "Movies");
    EXPECT_DOUBLE_EQ(headers[0].second, 0.0) << "pinned at the list's top";
}

TEST_F(ChannelsViewQml, ALockedRowAsksAndARefusalShowsTheAlert) {
    load("combined");
    binding->setValue({{ChannelType::live, {listed(abcAlpha), listed(tabloid)}}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "liveRow").size() == 2; }));
    answer(false);
    click(all(list, "liveRow")[1]);
    ASSERT_TRUE(QmlScene::processUntil([&] {
        auto* alert = scene->findObject("lockedContentAlert");
        return alert && alert->property("visible").toBool();
    }));
    auto* alert = scene->findObject("lockedContentAlert");
    EXPECT_EQ(alert->property("title").toString(), "Locked content");
    EXPECT_EQ(alert->property("message").toString(), "This content cannot be played as it is locked.");
    EXPECT_EQ(prompts(), 1);
    QMetaObject::invokeMethod(alert, "accept");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !viewModel->showChannelIsLockedAlert(); }));
}

TEST_F(ChannelsViewQml, TheContextMenuRunsTheActionsOfTheChannelAsListed) {
    load("recents");
    binding->setValue(run(channelsStore.getRecents(std::nullopt, "")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "posterCell").size() == 1; }));
    auto* cell = all(list, "posterCell")[0];
    QMetaObject::invokeMethod(cell, "pressAndHold");
    auto* menu = scene->findObject("channelMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("visible").toBool(); }));
    std::vector<QString> texts;
    QQuickItem* remove = nullptr;
    ASSERT_TRUE(QmlScene::processUntil([&] {
        remove = scene->find("channelMenu_deleteRecent");
        return remove != nullptr;
    }));
    for (const auto* name : {"channelMenu_play", "channelMenu_favourite", "channelMenu_deleteRecent",
                             "channelMenu_lockUnlock"}) {
        auto* item = scene->find(name);
        ASSERT_TRUE(item) << name;
        texts.push_back(item->property("text").toString());
    }
    EXPECT_EQ(texts, (std::vector<QString>{"Play", "Remove from favourites", "Remove from recents", "Lock"}));
    QMetaObject::invokeMethod(remove, "triggered");
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "posterCell").empty(); }));
    EXPECT_EQ(headers(), std::vector<QString>{"Live"});
}

TEST_F(ChannelsViewQml, APosterOpensItsDetailScreenOnTheStack) {
    load("search");
    binding->setValue({{ChannelType::vod, {listed(heat)}}, {ChannelType::tvSerie, {listed(dark[0])}}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "posterCell").size() == 2; }));
    click(all(list, "posterCell")[1]);
    auto* stack = scene->root()->property("stack").value<QQuickItem*>();
    ASSERT_TRUE(QmlScene::processUntil([&] { return stack->property("depth").toInt() == 2; }));
    auto* detail = scene->find("tvSerieDetailView");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property("channel").value<Channel>(), listed(dark[0]));
}

TEST_F(ChannelsViewQml, ScrollingFiftyThousandFilmsKeepsTheDelegatesFew) {
    load("search");
    std::vector<Channel> films;
    films.reserve(50000);
    for (int number = 0; number < 50000; ++number) {
        Channel film;
        film.id = QUuid::createUuid();
        film.name = QStringLiteral("Film %1").arg(number);
        film.channelType = ChannelType::vod;
        films.push_back(std::move(film));
    }
    binding->setValue({{ChannelType::vod, std::move(films)}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return !all(list, "posterCell").empty(); }));

    const auto contentHeight = list->property("contentHeight").toReal();
    ASSERT_GT(contentHeight, 1e6);
    std::size_t created = 0;
    std::size_t mostAlive = 0;
    constexpr int jumps = 120;
    for (int jump = 1; jump <= jumps; ++jump) {
        if (jump == jumps) {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
        } else {
            list->setProperty("contentY", contentHeight * jump / jumps);
        }
        QCoreApplication::processEvents();
        std::vector<QQuickItem*> cells;
        collect(list, "posterCell", cells);
        std::size_t alive = 0;
        for (auto* cell : cells) {
            if (!cell->property("counted").isValid()) {
                cell->setProperty("counted", true);
                ++created;
            }
            alive += cell->isVisible() ? 1 : 0;
        }
        mostAlive = std::max(mostAlive, cells.size());
    }
    // The last row is made and in view.
    const auto lastRow = list->property("count").toInt() - 1;
    ASSERT_TRUE(QmlScene::processUntil([&] {
        QQuickItem* last = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, lastRow));
        const auto contentY = list->property("contentY").toReal();
        return last && last->y() + last->height() > contentY && last->y() < contentY + list->height();
    }));
    // 2 columns at this width; a screenful is a handful of rows.
    EXPECT_LE(mostAlive, 60u);
    EXPECT_LE(created, std::size_t(jumps) * 30) << "of 50,000 films";
    std::cout << "[ channel list ] 50,000 films: at most " << mostAlive << " cells alive, " << created
              << " made over " << jumps << " jumps\n";
}

const char* combinedScene = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

Item {
    property alias page: page
    ChannelTypeFilter { id: filter; objectName: "filter" }
    StackView {
        anchors.fill: parent
        initialItem: CombinedChannelsView {
            id: page
            section: sceneSection
            channelType: filter
        }
    }
}
)qml";

class CombinedChannelsViewQml : public ChannelsViewQml {
protected:
    bool loadSection(const Section& section) {
        // The test hands the section to the scene as the split browser would.
        scene->engine().rootContext()->setContextProperty("sceneSection", QVariant::fromValue(section));
        if (!scene->load(combinedScene)) {
            return false;
        }
        page = scene->root()->property("page").value<QQuickItem*>();
        viewModel = page ? page->property("viewModel").value<CombinedChannelsViewModel*>() : nullptr;
        return viewModel != nullptr;
    }
    Section section(const TVKDB::Uuid& id, const char* name, bool isLocked = false) const {
        Section value;
        value.id = RecordConversion::uuid(id);
        value.name = name;
        value.isLocked = isLocked;
        return value;
    }
    bool shows(const char* name) const {
        auto* item = scene->find(name);
        return item && item->isVisible();
    }

    QQuickItem* page = nullptr;
    CombinedChannelsViewModel* viewModel = nullptr;
};

TEST_F(CombinedChannelsViewQml, AnOpenSectionShowsItsChannelsUnderItsName) {
    ASSERT_TRUE(loadSection(section(news, "News")));
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return viewModel->placeholder() == CombinedChannelsPlaceholder::none; }));
    EXPECT_EQ(scene->find("combinedChannelsTitle")->property("text").toString(), "News");
    EXPECT_TRUE(shows("combinedChannelsList"));
    EXPECT_FALSE(shows("combinedChannelsPlaceholder"));
    EXPECT_FALSE(shows("combinedChannelsBusy"));

    auto* search = scene->find("combinedChannelsSearch");
    search->setProperty("text", "zzz");
    QMetaObject::invokeMethod(search, "textEdited");
    ASSERT_TRUE(QmlScene::processUntil([&] { return shows("combinedChannelsSearchPlaceholder"); }));
    EXPECT_FALSE(shows("combinedChannelsPlaceholder"));
}

// The screen's own `section` property is in reach of the list's section headers: a reused header
// must still say the section it heads.
TEST_F(CombinedChannelsViewQml, EachFilterShowsTheHeaderOfItsType) {
    ASSERT_TRUE(loadSection(section(news, "News")));
    auto* list = scene->find("channelsList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(QmlScene::processUntil([&] { return list->property("count").toInt() > 0; }));
    auto* filter = qobject_cast<ChannelTypeFilter*>(scene->findObject("filter"));
    ASSERT_TRUE(filter);
    // Top to bottom: the list keeps reused headers anywhere among its children.
    const auto shownHeaders = [&] {
        std::vector<std::pair<qreal, std::string>> placed;
        for (auto* header : all(list, "channelsSectionHeader")) {
            placed.emplace_back(header->mapToItem(list, QPointF(0, 0)).y(),
                                header->property("text").toString().toStdString());
        }
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> texts;
        for (auto& [top, text] : placed) {
            texts.push_back(std::move(text));
        }
        return texts;
    };
    for (const auto& [rawValue, titles] :
         {std::pair{1, std::vector<std::string>{"Movies"}},
          std::pair{2, std::vector<std::string>{"Tv Series"}}, std::pair{0, std::vector<std::string>{"Live"}},
          std::pair{-1, std::vector<std::string>{"Live", "Movies", "Tv Series"}},
          std::pair{1, std::vector<std::string>{"Movies"}}}) {
        SCOPED_TRACE(rawValue);
        filter->setRawValue(rawValue);
        QmlScene::processUntil([&] { return shownHeaders() == titles; });
        EXPECT_EQ(shownHeaders(), titles);
    }
}

TEST_F(CombinedChannelsViewQml, ARefusedLockedSectionShowsTheLockedPlaceholderAlone) {
    answer(false);
    ASSERT_TRUE(loadSection(section(series, "Series", true)));
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->isLocked(); }));
    ASSERT_TRUE(QmlScene::processUntil([&] { return shows("combinedChannelsPlaceholder"); }));
    auto* placeholder = scene->find("combinedChannelsPlaceholder");
    EXPECT_EQ(placeholder->property("title").toString(), "Section locked");
    EXPECT_EQ(placeholder->property("description").toString(),
              "You are not able to see this section, is locked.");
    EXPECT_EQ(placeholder->property("symbol").toString(), "lock");
    EXPECT_FALSE(shows("combinedChannelsList"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->runningTasks() == 0; }));
    EXPECT_EQ(prompts(), 1) << "one gate for the appearance";
    EXPECT_TRUE(viewModel->isLocked());
}

TEST_F(CombinedChannelsViewQml, AnEmptySectionSaysSo) {
    ASSERT_TRUE(loadSection(section(empty, "Empty")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->runningTasks() == 0; }));
    ASSERT_TRUE(shows("combinedChannelsPlaceholder"));
    EXPECT_EQ(scene->find("combinedChannelsPlaceholder")->property("title").toString(), "No channels");
}

} // namespace
} // namespace storestests
