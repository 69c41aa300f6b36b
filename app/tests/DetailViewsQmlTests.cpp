// The film and series screens offscreen over the real stores, a loopback backend and a database.
#include "app/Stores/RecommendationStore.hpp"
#include "app/Views/ScreenReporter.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"
#include "support/QmlScene.hpp"

#include <QDir>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using namespace movieinfotests;
using platform::http::testing::ScriptedAnswer;
using testsupport::QmlScene;
using TVKDB::ChannelType;

// Portraits and pages without addresses: no picture download is left running when a test ends.
constexpr const char* kPlainCredits = R"({"cast":[{"id":1,"name":"Al Pacino","character":"Vincent Hanna"}],
  "crew":[{"id":9,"name":"Michael Mann","job":"Director"}]})";

const char* scene = R"qml(
import QtQuick
import Taloven

Item {
    id: root
    property var channel
    property string screen
    property var actions: []

    Loader {
        anchors.fill: parent
        active: root.channel !== undefined
        sourceComponent: root.screen === "film" ? film : serie
    }
    Component {
        id: film
        VodChannelDetailView {
            channel: root.channel
            onActionRequested: (channel, action) => root.actions = root.actions.concat([action])
        }
    }
    Component {
        id: serie
        TvSerieDetailView {
            channel: root.channel
            onActionRequested: (channel, action) => root.actions = root.actions.concat([action])
        }
    }
}
)qml";

class DetailViewsQml : public MovieInfoStoreFixture {
protected:
    DetailViewsQml() {
        AppStores stores;
        stores.movieInfoStore = store.get();
        stores.recommStore = &recommendations;
        qml = std::make_unique<QmlScene>(stores, QSize(640, 900));
        qml->environment().setScreenReporter(&reporter);
    }

    bool show(const char* screen, const Channel& channel) {
        if (!qml->load(scene)) {
            return false;
        }
        qml->root()->setProperty("screen", screen);
        qml->root()->setProperty("channel", QVariant::fromValue(channel));
        return true;
    }

    bool visible(const char* name) const {
        auto* item = qml->find(name);
        return item && item->isVisible();
    }

    std::vector<QQuickItem*> all(QQuickItem* item, const QString& name) const {
        std::vector<QQuickItem*> found;
        if (item->objectName() == name && item->isVisible()) {
            found.push_back(item);
        }
        for (auto* child : item->childItems()) {
            const auto more = all(child, name);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }

    std::vector<QQuickItem*> all(const QString& name) const { return all(qml->window().contentItem(), name); }

    void keepPicture(const QString& name) {
        const auto image = qml->window().grabWindow();
        ASSERT_FALSE(image.isNull());
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
    }

    RecommendationStore recommendations{*database};
    ScreenReporter reporter{log, errorReporter};
    std::unique_ptr<QmlScene> qml;
};

TEST_F(DetailViewsQml, AFilmShowsItsInformationCreditsAndFilmsOfItsSection) {
    const auto section = addSection("Alpha");
    const auto heat = Channel::fromDao(addChannel(section, "Heat", ChannelType::vod, 0));
    addChannel(section, "Ronin", ChannelType::vod, 1);
    server.enqueue(ScriptedAnswer::json(200, R"({"id":949,"popularity":1,"runtime":170,"title":"Heat",
      "overview":"<b>Not bold</b>","voteAverage":7.9,"voteCount":1,"genres":["Crime"],"imdbId":"tt0113277",
      "imageUrls":["not an address"],"videoUrls":["https://v/t"]})"));
    server.enqueue(ScriptedAnswer::json(200, kPlainCredits));
    server.setFallback(ScriptedAnswer::json(404, R"({"message":"no poster"})"));
    ASSERT_TRUE(show("film", heat));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("detailContent"); }));
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return all("posterCell").size() + all("firstLine").size() >= 2; }));
    EXPECT_EQ(qml->find("detailTitle")->property("text").toString(), "Heat");
    EXPECT_EQ(qml->find("overview")->property("text").toString(), "<b>Not bold</b>");
    EXPECT_EQ(qml->find("overview")->property("textFormat").toInt(), Qt::PlainText);
    for (const auto* button :
         {"playButton", "favouriteButton", "imdbButton", "trailerButton", "galleryButton"}) {
        EXPECT_TRUE(visible(button)) << button;
    }
    EXPECT_EQ(all("firstLine").size(), 2u) << "one card for the cast, one for the crew";
    EXPECT_TRUE(visible("recommendations"));
    EXPECT_EQ(qml->find("barTitle")->property("text").toString(), "");
    keepPicture("film.png");

    auto* favourite = qml->find("favouriteButton");
    EXPECT_EQ(favourite->property("symbol").toString(), "star.fill");
    QMetaObject::invokeMethod(favourite, "clicked");
    EXPECT_EQ(favourite->property("symbol").toString(), "star.slash.fill");
    QMetaObject::invokeMethod(qml->find("playButton"), "clicked");
    EXPECT_EQ(qml->root()->property("actions").toStringList(), (QStringList{"favourite", "play"}));

    QMetaObject::invokeMethod(qml->find("galleryButton"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return qml->find("galleryPages") != nullptr; }));
    EXPECT_EQ(qml->find("galleryPages")->property("count").toInt(), 1);
    EXPECT_FALSE(visible("galleryPageIndicator")) << "one page needs no indicator";
    keepPicture("film-gallery.png");
}

TEST_F(DetailViewsQml, AnUnknownFilmShowsContentNotFoundWithItsNameAsTheBarTitle) {
    const auto heat = film("Heat");
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"unknown"})"));
    ASSERT_TRUE(show("film", heat));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("detailContent"); }));
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return qml->find("barTitle")->property("text").toString() == "Heat"; }));
    EXPECT_EQ(qml->find("overview")->property("text").toString(), "Content not found");
    EXPECT_TRUE(visible("playButton"));
    EXPECT_FALSE(visible("imdbButton") || visible("trailerButton") || visible("galleryButton"));
    EXPECT_FALSE(visible("recommendations"));
}

TEST_F(DetailViewsQml, ASeriesListsTheEpisodesOfItsFirstSeasonAndPlaysOne) {
    const auto section = addSection("Alpha");
    const auto first = Channel::fromDao(addChannel(section, "Dark", ChannelType::tvSerie, 0, 1, 3));
    addChannel(section, "Dark", ChannelType::tvSerie, 1, 1, 4);
    addChannel(section, "Dark", ChannelType::tvSerie, 2, 2, 1);
    server.enqueue(ScriptedAnswer::json(200, kShow));
    server.enqueue(ScriptedAnswer::json(200, kSeason)); // episodes 3 and 1
    server.enqueue(ScriptedAnswer::json(200, kPlainCredits));
    ASSERT_TRUE(show("serie", first));
    ASSERT_TRUE(QmlScene::processUntil([&] { return all("episodeRow").size() == 2; }));
    std::vector<QString> titles;
    for (auto* row : all("episodeTitle")) {
        titles.push_back(row->property("text").toString());
    }
    EXPECT_EQ(titles, (std::vector<QString>{"3. Three", "Episode 4"}));
    EXPECT_TRUE(visible("seasonMenu"));
    EXPECT_TRUE(qml->find("seasonMenu")->property("text").toString().startsWith("SEASON 1"));
    EXPECT_FALSE(visible("galleryButton"));
    keepPicture("serie.png");

    QMetaObject::invokeMethod(all("episodeRow")[1], "clicked");
    EXPECT_EQ(qml->root()->property("actions").toStringList(), QStringList{"play"});
}

} // namespace
