// The daily guide, the programme details and the event editor offscreen, over the real programmes
// store and the calendar's double: rows, a tap that opens the details, and a reminder saved.
#include "ChannelsViewFixture.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/calendar/MemoryCalendar.hpp"
#include "support/QmlScene.hpp"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace storestests {
namespace {

using testsupport::QmlScene;

class GuideViewQml : public ChannelsViewFixture {
protected:
    GuideViewQml() {
        const auto start = QDateTime::currentDateTime().addSecs(3600);
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), "abc", "Later Today",
                                      TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch())),
                                      TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch() + 1800)), false,
                                      "A summary", std::nullopt, std::nullopt);
        appDatabase->write([&](platform::sql::Database& c) {
            TVKDB::ProgrammeDao::insertBatch({row}, c);
            c.execute("UPDATE DbChannel SET LogoUrl=NULL");
        });
        AppStores stores;
        stores.programmesStore = &programmes;
        stores.channelsStore = &channelsStore;
        stores.channelImageStore = &imageStore;
        scene = std::make_unique<QmlScene>(stores, QSize(800, 600));
        scene->environment().setScreenReporter(&screenReporter);
        scene->environment().setCalendar(&calendar);
    }

    ProgrammesStore programmes{*database};
    ChannelImageStore imageStore{m_root.filePath("images").toStdString()};
    platform::calendar::MemoryCalendar calendar;
    std::unique_ptr<QmlScene> scene;
};

TEST_F(GuideViewQml, RowsOpenTheDetailsWhoseReminderIsSavedThroughTheEditor) {
    if (QDateTime::currentDateTime().addSecs(3600).date() != QDate::currentDate()) {
        GTEST_SKIP() << "no programme of today starts after now this late in the day";
    }
    Channel channel = model(abcAlpha);
    channel.indexableName = "abc";
    channel.logoURL.reset();
    Channel silent = channel;
    silent.id = QUuid::createUuid();
    silent.indexableName = "nothing";
    ASSERT_TRUE(scene->load("import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"News\"; channels: [] }"));
    scene->root()->setProperty("channels", QVariantList{QVariant::fromValue(channel), QVariant::fromValue(silent)});
    auto* viewModel = scene->findObject("guideGrid");
    ASSERT_NE(viewModel, nullptr);
    QMetaObject::invokeMethod(scene->root()->property("viewModel").value<QObject*>(), "loadProgrammes");
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene->find("programmeCell") != nullptr; }));
    EXPECT_NE(scene->find("guideRuler"), nullptr);
    EXPECT_NE(scene->find("guideChannelCell"), nullptr);
    QMetaObject::invokeMethod(scene->find("programmeCell"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return scene->find("programmeDetailView") != nullptr; }));
    auto* title = scene->find("programmeTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), "Later Today");
    auto* button = scene->find("addReminderButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] {
        auto* save = scene->find("eventSaveButton");
        return save && save->isVisible();
    }));
    QMetaObject::invokeMethod(scene->find("eventSaveButton"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return calendar.stored.size() == 1; }));
    EXPECT_EQ(calendar.stored[0].title, channel.name + ": Later Today");
    auto* alert = scene->findObject("reminderCreatedAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(QmlScene::processUntil([&] { return alert->property("visible").toBool(); }));
}

} // namespace
} // namespace storestests
