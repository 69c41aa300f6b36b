/*
 * Sets up the daily programme guide screen offscreen for its tests, over a real programmes store
 * that reads the fixture's database and an in-memory calendar double. The constructor seeds one
 * half-hour programme, "Later Today", that starts an hour from now on channel "abc". It clears
 * every channel's logo URL and builds the scene from the stores, the screen reporter and the
 * calendar; each test then loads the guide itself. insertHourlyDay swaps that programme for
 * hour-long ones covering today, and showHourlyDay loads the guide for hourlyChannel and waits for
 * its first cells. collect and cellTitles walk the window's item tree by object name to see which
 * programme cells exist at that moment.
 */
#pragma once

// The daily guide offscreen over the real programmes store and the calendar's double, for the
// screen's tests.
#include "ChannelsViewFixture.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Guide/DailyChannelProgrammeGuideViewModel.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/calendar/MemoryCalendar.hpp"
#include "support/QmlScene.hpp"

#include <QDate>
#include <QDateTime>
#include <QQuickItem>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace storestests {

// Declared ahead because showHourlyDay waits on it, and its definition comes after the class.
inline QStringList cellTitles(testsupport::QmlScene& scene);

class GuideViewQml : public ChannelsViewFixture {
protected:
    GuideViewQml() {
        // An hour ahead keeps the programme in the future while the test runs; late in the evening
        // this time falls on tomorrow's date.
        const auto start = QDateTime::currentDateTime().addSecs(3600);
        // The end is the start plus 1800 seconds, so the programme lasts half an hour.
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), "abc", "Later Today",
                                      TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch())),
                                      TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch() + 1800)),
                                      false, "A summary", std::nullopt, std::nullopt);
        appDatabase->write([&](platform::sql::Database& c) {
            TVKDB::ProgrammeDao::insertBatch({row}, c);
            // Runs in the same write as the insert, so no channel row keeps a logo URL.
            c.execute("UPDATE DbChannel SET LogoUrl=NULL");
        });
        // The stores are handed over by pointer: programmes, imageStore and calendar are declared
        // before scene, so they are destroyed after it.
        AppStores stores;
        stores.programmesStore = &programmes;
        stores.channelsStore = &channelsStore;
        stores.channelImageStore = &imageStore;
        scene = std::make_unique<testsupport::QmlScene>(stores, QSize(800, 600));
        scene->environment().setScreenReporter(&screenReporter);
        scene->environment().setCalendar(&calendar);
    }

    // Hourly programmes over the whole of today for the channel "abc" (hourlyChannel()).
    void insertHourlyDay() {
        // The loop runs from midnight to the next day's midnight in 3600-second steps, and each
        // title is its start time, e.g. "00:00", "01:00" … "23:00"; on a day when the clocks
        // change the count differs from 24.
        const auto dayEnd = dayStart.date().addDays(1).startOfDay();
        for (auto start = dayStart; start < dayEnd; start = start.addSecs(3600)) {
            hourly.emplace_back(TVKDB::Uuid::random(), "abc", start.toString("HH:mm").toStdString(),
                                TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch())),
                                TVKDB::Date(std::chrono::seconds(start.toSecsSinceEpoch() + 3600)), false,
                                std::nullopt, std::nullopt, std::nullopt);
        }
        appDatabase->write([&](platform::sql::Database& c) {
            // Removes the constructor's "Later Today" row, so that only the hourly rows remain.
            c.execute("DELETE FROM DbProgramme");
            TVKDB::ProgrammeDao::insertBatch(hourly, c);
        });
    }

    // The channel whose indexableName "abc" matches the programme rows, without a logo.
    Channel hourlyChannel() const {
        Channel channel = model(abcAlpha);
        channel.indexableName = "abc";
        channel.logoURL.reset();
        return channel;
    }

    // A channel without programmes.
    Channel silentChannel(int number) const {
        // Copies hourlyChannel but gives it a fresh id and the indexableName "nothingN", which no
        // programme row carries.
        Channel channel = hourlyChannel();
        channel.id = QUuid::createUuid();
        channel.name = QStringLiteral("Silent %1").arg(number);
        channel.indexableName = QStringLiteral("nothing%1").arg(number);
        return channel;
    }

    // The hourly day of one channel, in the guide.
    void showHourlyDay() {
        insertHourlyDay();
        const Channel channel = hourlyChannel();
        // The QML starts with an empty channel list; the channel is set afterwards through the
        // root's property.
        ASSERT_TRUE(scene->load(
            "import Taloven\nDailyChannelProgrammeGuideView { sectionName: \"News\"; channels: [] }"));
        scene->root()->setProperty("channels", QVariantList{QVariant::fromValue(channel)});
        hourlyGuide = scene->root()->property("viewModel").value<DailyChannelProgrammeGuideViewModel*>();
        // Called by name through the meta-object, the way QML would call it.
        QMetaObject::invokeMethod(hourlyGuide, "loadProgrammes");
        // A failed ASSERT here returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(testsupport::QmlScene::processUntil([&] { return !cellTitles(*scene).isEmpty(); }));
        hourlyGrid = scene->find("guideGrid");
    }

    ProgrammesStore programmes{*database};
    ChannelImageStore imageStore{m_root.filePath("images").toStdString()};
    platform::calendar::MemoryCalendar calendar;
    std::unique_ptr<testsupport::QmlScene> scene;
    // Taken once at construction: local midnight of today, the origin for every hourly row and x
    // offset.
    const QDateTime dayStart = QDate::currentDate().startOfDay();
    // Filled by insertHourlyDay; tests read it to work out the cells they expect.
    std::vector<TVKDB::ProgrammeDao> hourly;
    // Both set by showHourlyDay and null until it runs.
    DailyChannelProgrammeGuideViewModel* hourlyGuide = nullptr;
    QQuickItem* hourlyGrid = nullptr;
};

// Depth-first and in child order, the item itself included; every match is appended, not just the
// first.
inline void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
    if (item->objectName() == name) {
        found.push_back(item);
    }
    for (auto* child : item->childItems()) {
        collect(child, name, found);
    }
}

// The titles of the programme cells made now.
inline QStringList cellTitles(testsupport::QmlScene& scene) {
    // Only cells that exist in the item tree at this moment are found, not every programme of the
    // model.
    std::vector<QQuickItem*> cells;
    collect(scene.window().contentItem(), QStringLiteral("programmeCell"), cells);
    QStringList titles;
    for (auto* cell : cells) {
        // Each cell's modelData is read as a map and its "title" entry is taken; a cell without
        // one gives an empty string.
        titles.append(cell->property("modelData").toMap().value("title").toString());
    }
    // Sorted, so results do not depend on the order of the item tree.
    titles.sort();
    return titles;
}

} // namespace storestests
