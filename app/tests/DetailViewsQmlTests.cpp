// The film and series screens offscreen over the real stores, a loopback backend and a database.
#include "app/Stores/RecommendationStore.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"
#include "support/FocusMarks.hpp"
#include "support/QmlScene.hpp"

#include <QDir>
#include <QImage>
#include <QLineF>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// Links in the statically built QML module, so "import Taloven" in the scenes below resolves
// without loading a plugin at run time.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using namespace movieinfotests;
using platform::http::testing::ScriptedAnswer;
using testsupport::QmlScene;
using TVKDB::ChannelType;

// Portraits and pages without addresses: no picture download is left running when a test ends.
constexpr const char* kPlainCredits =
    R"({"cast":[{"id":1,"name":"Maren Castell","character":"Ruth Calloway"}],
  "crew":[{"id":9,"name":"Corwin Ashby","job":"Director"}]})";

// The host scene. The Loader builds a screen only once channel is set and picks the component from
// screen, which is why show() sets screen first; setting channel first would build the series
// screen. actions collects each requested action in order, opened keeps the last channel opened,
// backs counts back requests, and dark switches the Material theme.
const char* scene = R"qml(
import QtQuick
import QtQuick.Controls.Material
import Taloven

Item {
    id: root
    property var channel
    property string screen
    property var actions: []
    property var opened
    property int backs: 0
    property bool dark: false
    Material.theme: dark ? Material.Dark : Material.Light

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
            onOpenChannel: channel => root.opened = channel
            onBackRequested: root.backs += 1
        }
    }
    Component {
        id: serie
        TvSerieDetailView {
            channel: root.channel
            onActionRequested: (channel, action) => root.actions = root.actions.concat([action])
            onBackRequested: root.backs += 1
        }
    }
}
)qml";

// Builds on MovieInfoStoreFixture and uses its store, database, loopback server, log,
// errorReporter and m_root. qml is declared last, so it is destroyed first, before the reporter
// and recommendation store that the scene uses.
class DetailViewsQml : public MovieInfoStoreFixture {
protected:
    // The scene gets the fixture's movie-info store and this fixture's recommendation store,
    // renders at 640×900, and reports screens through reporter.
    DetailViewsQml() {
        AppStores stores;
        stores.movieInfoStore = store.get();
        stores.recommStore = &recommendations;
        qml = std::make_unique<QmlScene>(stores, QSize(640, 900));
        qml->environment().setScreenReporter(&reporter);
    }

    // The film's screen with the backend's full information and six people, and no posters.
    bool showFullFilm(const Channel& film);

    // Loads the scene on every call, so one test can show several screens in turn. It returns
    // false when the QML does not load, and the caller then ASSERTs.
    bool show(const char* screen, const Channel& channel) {
        if (!qml->load(scene)) {
            return false;
        }
        qml->root()->setProperty("screen", screen);
        qml->root()->setProperty("channel", QVariant::fromValue(channel));
        return true;
    }

    // False both when no item has that name and when the item is hidden.
    bool visible(const char* name) const {
        auto* item = qml->find(name);
        return item && item->isVisible();
    }

    // Walks the tree depth first and collects visible items with that object name in tree order. A
    // hidden item is skipped, but its children are still searched, so a visible child inside a
    // hidden parent can still be collected.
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

    // Starts the search at the window's content item.
    std::vector<QQuickItem*> all(const QString& name) const { return all(qml->window().contentItem(), name); }

    // The object name of the item that takes the keys.
    QString focused() {
        // An empty string means nothing has active focus.
        auto* item = qml->window().activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&qml->window(), key, modifiers);
    }
    // Tab until that control takes the keys; the number of presses, or -1 after 20.
    int tabTo(const QString& name) {
        // Returns at the first press that lands on the name. The limit of 20 makes a control that
        // Tab never reaches fail instead of looping, and tests also compare the returned count,
        // such as 4 presses from favourite to the first portrait.
        for (int presses = 1; presses <= 20; ++presses) {
            press(Qt::Key_Tab);
            if (focused() == name) {
                return presses;
            }
        }
        return -1;
    }
    // Whether the item lies wholly inside the visible part of that scroller.
    static bool inView(QQuickItem* item, QQuickItem* scroller) {
        // Maps the item's own rectangle into the scroller's coordinates and requires all four
        // edges to lie between 0 and the scroller's size.
        const auto area = item->mapRectToItem(scroller, QRectF(0, 0, item->width(), item->height()));
        return area.top() >= 0 && area.left() >= 0 && area.bottom() <= scroller->height() &&
               area.right() <= scroller->width();
    }
    // Pairs each button's name with its contentItem's implicitHeight, as in "playButton 18", so a
    // mismatch names the button.
    static std::vector<QString> symbolSizes(const std::vector<QQuickItem*>& buttons) {
        std::vector<QString> sizes;
        for (auto* button : buttons) {
            sizes.push_back(
                button->objectName() + " " +
                QString::number(button->property("contentItem").value<QQuickItem*>()->implicitHeight()));
        }
        return sizes;
    }

    // The focus marks shown in the window.
    std::vector<QQuickItem*> marks() const { return testsupport::shownFramesIn(qml->window().contentItem()); }
    // Empty when one mark shows, around the control that has the keys, drawn whole in the accent
    // colour; otherwise what is wrong.
    std::string markMismatch() {
        // Needs exactly one shown mark and a focused item. The mark counts as around the control
        // when either rectangle contains the other's centre, which covers a frame drawn either
        // inside or outside the control.
        const auto shown = marks();
        auto* focused = qml->window().activeFocusItem();
        if (shown.size() != 1 || !focused) {
            return std::to_string(shown.size()) + " marks";
        }
        auto* mark = shown.front();
        const auto area = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
        const auto control = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()));
        if (!control.contains(area.center()) && !area.contains(control.center())) {
            return "the mark is away from " + focused->objectName().toStdString();
        }
        // Grabs the rendered window and takes the accent from the mark's border colour, so the
        // check holds in both the light and the dark theme.
        const auto image = qml->window().grabWindow();
        const auto accent = mark->property("border").value<QObject*>()->property("color").value<QColor>();
        // The middle of the top and the bottom side, one pixel inside the frame's outer edge.
        for (const QPoint side : {QPoint(int(area.center().x()), int(area.top()) + 1),
                                  QPoint(int(area.center().x()), int(area.bottom()) - 1)}) {
            // A summed channel difference over 48, for example 20+20+10=50, counts as not drawn in
            // the accent.
            const QColor drawn(image.pixel(side));
            // The edge of a round mark is smoothed.
            if (std::abs(drawn.red() - accent.red()) + std::abs(drawn.green() - accent.green()) +
                    std::abs(drawn.blue() - accent.blue()) >
                48) {
                // Names the focused control, the colour found and its position.
                return focused->objectName().toStdString() + ": " +
                       QColor(image.pixel(side)).name().toStdString() + " at " + std::to_string(side.x()) +
                       "," + std::to_string(side.y());
            }
        }
        // An empty string means every check passed; the tests compare it to "".
        return {};
    }

    // Saves the window picture to TALOVEN_SCREENSHOT_DIR when it is set, otherwise to the
    // fixture's m_root folder. An ASSERT here only leaves this helper, not the test.
    void keepPicture(const QString& name) {
        const auto image = qml->window().grabWindow();
        ASSERT_FALSE(image.isNull());
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
    }

    // Built on the fixture's database, so channels added in a section show as recommendations.
    RecommendationStore recommendations{*database};
    ScreenReporter reporter{log, errorReporter};
    std::unique_ptr<QmlScene> qml;
};

// A section with two films, so Glass Orchard shows as a recommendation. Information and credits
// are queued in turn, and every further request, such as a picture download, gets a 404. The
// second wait needs at least two cards or poster cells before reading the texts.
TEST_F(DetailViewsQml, AFilmShowsItsInformationCreditsAndFilmsOfItsSection) {
    const auto section = addSection("Alpha");
    const auto meridian = Channel::fromDao(addChannel(section, "Copper Meridian", ChannelType::vod, 0));
    addChannel(section, "Glass Orchard", ChannelType::vod, 1);
    server.enqueue(
        ScriptedAnswer::json(200, R"({"id":4101,"popularity":1,"runtime":170,"title":"Copper Meridian",
      "overview":"<b>Not bold</b>","voteAverage":7.9,"voteCount":1,"genres":["Crime"],"imdbId":"tt0000000",
      "imageUrls":["not an address"],"videoUrls":["https://v/t"]})"));
    server.enqueue(ScriptedAnswer::json(200, kPlainCredits));
    server.setFallback(ScriptedAnswer::json(404, R"({"message":"no poster"})"));
    ASSERT_TRUE(show("film", meridian));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("detailContent"); }));
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return all("posterCell").size() + all("firstLine").size() >= 2; }));
    EXPECT_EQ(qml->find("detailTitle")->property("text").toString(), "Copper Meridian");
    // The overview's tags are shown as literal text: the text property keeps them and the format
    // is PlainText.
    EXPECT_EQ(qml->find("overview")->property("text").toString(), "<b>Not bold</b>");
    EXPECT_EQ(qml->find("overview")->property("textFormat").toInt(), Qt::PlainText);
    for (const auto* button :
         {"playButton", "favouriteButton", "imdbButton", "trailerButton", "galleryButton"}) {
        EXPECT_TRUE(visible(button)) << button;
    }
    EXPECT_EQ(all("firstLine").size(), 2u) << "one card for the cast, one for the crew";
    EXPECT_TRUE(visible("recommendations"));
    // The bar title stays empty when the backend knows the film; compare the unknown-film test.
    EXPECT_EQ(qml->find("barTitle")->property("text").toString(), "");
    keepPicture("film.png");

    auto* favourite = qml->find("favouriteButton");
    // The favourite symbol switches on click, and the actions list records favourite before play,
    // in click order.
    EXPECT_EQ(favourite->property("symbol").toString(), "star.fill");
    QMetaObject::invokeMethod(favourite, "clicked");
    EXPECT_EQ(favourite->property("symbol").toString(), "star.slash.fill");
    QMetaObject::invokeMethod(qml->find("playButton"), "clicked");
    EXPECT_EQ(qml->root()->property("actions").toStringList(), (QStringList{"favourite", "play"}));

    // A single image URL, even one that is not an address, still gives one gallery page, and one
    // page shows no indicator.
    QMetaObject::invokeMethod(qml->find("galleryButton"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return qml->find("galleryPages") != nullptr; }));
    EXPECT_EQ(qml->find("galleryPages")->property("count").toInt(), 1);
    EXPECT_FALSE(visible("galleryPageIndicator")) << "one page needs no indicator";
    keepPicture("film-gallery.png");
}

// A 404 for the information shows "Content not found" and puts the channel's name in the bar
// title. Play stays visible, while the IMDb, trailer and gallery buttons and the recommendations
// are hidden.
TEST_F(DetailViewsQml, AnUnknownFilmShowsContentNotFoundWithItsNameAsTheBarTitle) {
    const auto meridian = film("Copper Meridian");
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"unknown"})"));
    ASSERT_TRUE(show("film", meridian));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("detailContent"); }));
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return qml->find("barTitle")->property("text").toString() == "Copper Meridian"; }));
    EXPECT_EQ(qml->find("overview")->property("text").toString(), "Content not found");
    EXPECT_TRUE(visible("playButton"));
    EXPECT_FALSE(visible("imdbButton") || visible("trailerButton") || visible("galleryButton"));
    EXPECT_FALSE(visible("recommendations"));
}

// Season 1 holds episodes 3 and 4 and season 2 holds episode 1; only season 1 gets rows. Episode 3
// matches the season's information ("3. Three") and episode 4 falls back to "Episode 4". The
// season's episode 1 has no channel in season 1, so it gets no row.
TEST_F(DetailViewsQml, ASeriesListsTheEpisodesOfItsFirstSeasonAndPlaysOne) {
    const auto section = addSection("Alpha");
    const auto first = Channel::fromDao(addChannel(section, "Hollow Tide", ChannelType::tvSerie, 0, 1, 3));
    addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1, 1, 4);
    addChannel(section, "Hollow Tide", ChannelType::tvSerie, 2, 2, 1);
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

    // Clicking the second row still requests play, although that episode had no information.
    QMetaObject::invokeMethod(all("episodeRow")[1], "clicked");
    EXPECT_EQ(qml->root()->property("actions").toStringList(), QStringList{"play"});
}

// The season menu is as wide as its longest entry, which it shows whole.
TEST_F(DetailViewsQml, TheSeasonMenuShowsEachSeasonWhole) {
    // Season 1 has two episodes and season 2 has twelve, so the longest option is "SEASON 2 (12
    // EPISODES)".
    const auto section = addSection("Alpha");
    const auto first = Channel::fromDao(addChannel(section, "Hollow Tide", ChannelType::tvSerie, 0, 1, 1));
    addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1, 1, 2);
    for (int episode = 1; episode <= 12; ++episode) {
        addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1 + episode, 2, episode);
    }
    server.enqueue(ScriptedAnswer::json(200, kShow));
    server.enqueue(ScriptedAnswer::json(200, kSeason));
    server.enqueue(ScriptedAnswer::json(200, kPlainCredits));
    ASSERT_TRUE(show("serie", first));
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return visible("seasonMenu") && all("episodeRow").size() == 2; }));
    // Clicked, the button opens its menu.
    auto* button = qml->find("seasonMenu");
    // One rendered frame sets the button's geometry before the click at its centre. The menu is
    // found among the button's children by class name and opened by a real click, not by an
    // invoked signal.
    ASSERT_TRUE(qml->renderFrame());
    QObject* menu = nullptr;
    for (auto* child : button->findChildren<QObject*>()) {
        if (child->inherits("QQuickMenu")) {
            menu = child;
        }
    }
    ASSERT_TRUE(menu);
    QTest::mouseClick(&qml->window(), Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
    ASSERT_EQ(all("seasonOption").size(), 2u);
    std::vector<QString> texts;
    for (auto* option : all("seasonOption")) {
        texts.push_back(option->property("text").toString());
        // No option is narrower than its content asks for, and each lies wholly inside the window.
        EXPECT_GE(option->width(), option->implicitWidth())
            << option->property("text").toString().toStdString();
        const auto area = option->mapRectToScene(QRectF(0, 0, option->width(), option->height()));
        EXPECT_TRUE(QRectF(0, 0, qml->window().width(), qml->window().height()).contains(area));
    }
    EXPECT_EQ(texts, (std::vector<QString>{"SEASON 1 (2 EPISODES)", "SEASON 2 (12 EPISODES)"}));
    keepPicture("serie-season-menu.png");
}

// Six people: more cards than a 640-point row shows at once.
constexpr const char* kSixCredits = R"({"cast":[{"id":1,"name":"Maren Castell","character":"Ruth Calloway"},
  {"id":2,"name":"Tobiah Wrenfield","character":"Edmund Varga"},{"id":3,"name":"Ilsa Drummond","character":"Nico Fair"},
  {"id":4,"name":"Oren Paley","character":"The Clerk"},{"id":5,"name":"Agnes Holloway","character":"Mrs Pike"}],
  "crew":[{"id":9,"name":"Corwin Ashby","job":"Director"}]})";

// A film known to the backend, with every button, six people and two films in its section.
constexpr const char* kFullFilm = R"({"id":4101,"popularity":1,"runtime":118,"title":"Copper Meridian",
  "overview":"A crew of patient safecrackers plans one last job.","voteAverage":7.1,"voteCount":1,
  "genres":["Crime"],"imdbId":"tt0000000","imageUrls":["not an address"],"videoUrls":["https://v/t"]})";

// Queues the film's information, then six credits, then a 404 for every other request, such as
// posters, before showing the film screen.
bool DetailViewsQml::showFullFilm(const Channel& film) {
    server.enqueue(ScriptedAnswer::json(200, kFullFilm));
    server.enqueue(ScriptedAnswer::json(200, kSixCredits));
    server.setFallback(ScriptedAnswer::json(404, R"({"message":"no poster"})"));
    return show("film", film);
}

// Waits for all six portraits. The row's entry animation must start from a positive offset and end
// with the row where its parent places it. No scroll bar or scroll indicator may be among the
// row's children.
TEST_F(DetailViewsQml, CreditCardsArePlainButtonsWithAShadowInARowWithoutIndicatorThatMovesInFromTheBottom) {
    const auto film =
        Channel::fromDao(addChannel(addSection("Alpha"), "Copper Meridian", ChannelType::vod, 0));
    ASSERT_TRUE(showFullFilm(film));
    ASSERT_TRUE(QmlScene::processUntil([&] { return all("portrait").size() == 6; }));

    auto* row = qml->find("creditsRow");
    ASSERT_NE(row, nullptr);
    auto* entry = row->findChild<QObject*>("creditsEntry");
    ASSERT_NE(entry, nullptr) << "the row moves in";
    EXPECT_GT(entry->property("from").toReal(), 0.0) << "from below its place";
    ASSERT_TRUE(QmlScene::processUntil([&] { return !entry->property("running").toBool(); }));
    // Compares the row's scene position with where its parent puts it, so no offset is left over
    // from the animation.
    EXPECT_EQ(row->mapToScene({0, 0}), row->parentItem()->mapToScene(row->position())) << "and ends in it";
    std::vector<QQuickItem*> bars;
    for (auto* child : row->findChildren<QQuickItem*>()) {
        if (child->inherits("QQuickScrollBar") || child->inherits("QQuickScrollIndicator")) {
            bars.push_back(child);
        }
    }
    EXPECT_TRUE(bars.empty()) << "no scroll indicator";
    keepPicture("film-credits.png");

    auto* portrait = all("portrait")[0];
    EXPECT_TRUE(portrait->inherits("QQuickAbstractButton"));
    auto* shadow = all("portraitShadow")[0];
    // The shadow glows 4 wide in black at about a third opacity, covers the portrait exactly, and
    // has a corner radius of half the portrait's width plus the 4-pixel glow, so it is round.
    EXPECT_EQ(shadow->property("glowRadius").toReal(), 4.0);
    EXPECT_NEAR(shadow->property("color").value<QColor>().alphaF(), 0.33, 0.01);
    EXPECT_EQ(shadow->property("color").value<QColor>().rgb(), qRgb(0, 0, 0));
    // Round and centred on the portrait: no offset.
    EXPECT_EQ(shadow->mapRectToItem(portrait, QRectF(0, 0, shadow->width(), shadow->height())),
              QRectF(0, 0, portrait->width(), portrait->height()));
    EXPECT_EQ(shadow->property("cornerRadius").toReal(), portrait->width() / 2 + 4);

    // Pressed, the portrait dims; released, it is back and nothing happened.
    const auto centre = portrait->mapToScene({portrait->width() / 2, portrait->height() / 2}).toPoint();
    // Pressing dims the portrait and releasing restores full opacity; a portrait click requests no
    // action.
    QTest::mousePress(&qml->window(), Qt::LeftButton, {}, centre);
    EXPECT_LT(portrait->opacity(), 1.0);
    QTest::mouseRelease(&qml->window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(portrait->opacity(), 1.0);
    EXPECT_TRUE(qml->root()->property("actions").toStringList().isEmpty());
}

// Loads CreditsView on its own. An empty address and one that is not an address both give a
// person.fill symbol covering the whole 100×100 portrait.
TEST_F(DetailViewsQml, APortraitWithoutAPictureFitsThePersonSymbolToTheWholePortrait) {
    // No address, and one that is not an address: both show the placeholder.
    ASSERT_TRUE(qml->load(R"qml(
import QtQuick.Controls.Material
import Taloven
CreditsView {
    property bool dark: false
    Material.theme: dark ? Material.Dark : Material.Light
    credits: [{firstLine: "Maren Castell", secondLine: "Ruth Calloway", imageUrl: ""},
              {firstLine: "Corwin Ashby", secondLine: "Director", imageUrl: "not an address"}]
}
)qml"));
    const auto portraits = all("portrait");
    const auto symbols = all("portraitSymbol");
    ASSERT_EQ(portraits.size(), 2u);
    ASSERT_EQ(symbols.size(), 2u);
    for (size_t i = 0; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(symbols[i]->property("name").toString(), "person.fill");
        EXPECT_EQ(
            symbols[i]->mapRectToItem(portraits[i], QRectF(0, 0, symbols[i]->width(), symbols[i]->height())),
            QRectF(0, 0, 100, 100));
        EXPECT_EQ(portraits[i]->size(), QSizeF(100, 100));
    }
    // Waits for the entry animation to end so the grabbed picture has the portraits in their final
    // place.
    auto* entry = qml->find("creditsRow")->findChild<QObject*>("creditsEntry");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !entry->property("running").toBool(); }));
    keepPicture("credits-placeholders.png");

    // The figure drawn, not only its item, fills the portrait: as tall or as wide as it, inside its
    // circle.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        qml->root()->setProperty("dark", dark);
        ASSERT_TRUE(qml->renderFrame());
        const auto picture = qml->window().grabWindow();
        for (size_t i = 0; i < symbols.size(); ++i) {
            SCOPED_TRACE(i);
            // Scans the portrait plus 4 pixels on each side and keeps pixels within 12 of the
            // symbol's colour. The bounding box of those pixels must reach 96 of 100 on its longer
            // side and stay inside the portrait. Any ink more than 50.5 from the centre (radius 50
            // plus half a pixel) counts as outside the circle; a pixel near a corner of the
            // square, about 67 away, would count.
            const auto ink = symbols[i]->property("color").value<QColor>();
            const auto area = portraits[i]->mapRectToScene(QRectF(0, 0, 100, 100));
            QRect drawn;
            int outside = 0;
            for (int y = int(area.top()) - 4; y < int(area.bottom()) + 4; ++y) {
                for (int x = int(area.left()) - 4; x < int(area.right()) + 4; ++x) {
                    const QColor seen(picture.pixel(x, y));
                    if (std::abs(seen.red() - ink.red()) + std::abs(seen.green() - ink.green()) +
                            std::abs(seen.blue() - ink.blue()) >
                        12) {
                        continue;
                    }
                    drawn = drawn.united(QRect(x, y, 1, 1));
                    if (QLineF(area.center(), QPointF(x + 0.5, y + 0.5)).length() > 50.5) {
                        ++outside;
                    }
                }
            }
            EXPECT_GE(std::max(drawn.width(), drawn.height()), 96)
                << "the figure is " << drawn.width() << " × " << drawn.height();
            EXPECT_TRUE(area.toAlignedRect().contains(drawn));
            EXPECT_EQ(outside, 0) << "pixels of the figure outside the round portrait";
        }
    }
}

// A 520-high window, so the content must scroll to reach the lower rows and the focus checks also
// test scrolling into view.
TEST_F(DetailViewsQml, TheFilmScreenSizesItsSymbolsAndIsUsableFromTheKeyboard) {
    qml->window().resize(640, 520);
    const auto section = addSection("Alpha");
    const auto film = Channel::fromDao(addChannel(section, "Copper Meridian", ChannelType::vod, 0));
    addChannel(section, "Glass Orchard", ChannelType::vod, 1);
    ASSERT_TRUE(showFullFilm(film));
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return all("portrait").size() == 6 && all("recommendedPoster").size() == 2; }));

    // Play and gallery are drawn 18 high, the others at the style's own size; IMDb in 30 × 30.
    std::vector<QQuickItem*> buttons;
    for (const auto* name :
         {"playButton", "favouriteButton", "imdbButton", "trailerButton", "galleryButton"}) {
        buttons.push_back(qml->find(name));
    }
    // Play and gallery are 18 high, favourite and trailer 24, and IMDb 30.
    EXPECT_EQ(symbolSizes(buttons),
              (std::vector<QString>{"playButton 18", "favouriteButton 24", "imdbButton 30",
                                    "trailerButton 24", "galleryButton 18"}));

    auto* entry = qml->find("creditsRow")->findChild<QObject*>("creditsEntry");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !entry->property("running").toBool(); }));

    // Where the screen puts the keys when it shows: Down scrolls, the first Tab goes to play, and
    // Shift+Tab to the back button.
    qml->window().requestActivate();
    auto* content = qml->find("detailContent");
    // keyStart is where the keys land when the screen shows. Down must scroll the content and then
    // come to rest, after which Tab goes to play with play in view. From keyStart again, Shift+Tab
    // reaches the back button.
    qml->find("keyStart")->forceActiveFocus();
    press(Qt::Key_Down);
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return content->property("contentY").toReal() > 0 && !content->property("moving").toBool(); }));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "playButton");
    EXPECT_TRUE(inView(qml->find("playButton"), content));
    qml->find("keyStart")->forceActiveFocus();
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "backButton");

    // The arrows move along the button row; Return presses.
    ASSERT_GT(tabTo("playButton"), 0);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "favouriteButton");
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "imdbButton");
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), "favouriteButton");
    press(Qt::Key_Return);
    EXPECT_EQ(qml->find("favouriteButton")->property("symbol").toString(), "star.slash.fill");
    EXPECT_EQ(qml->root()->property("actions").toStringList(), QStringList{"favourite"});

    // The credits are one Tab stop; the arrows walk along the cards and scroll the row.
    EXPECT_EQ(tabTo("portrait"), 4) << "after IMDb, trailer and gallery";
    // Five Right presses reach the sixth card, scroll the row (contentX above 0) and keep that
    // card in view; Left goes back to the fifth.
    auto* row = qml->find("creditsRow");
    const auto cards = all("portrait");
    EXPECT_EQ(qml->window().activeFocusItem(), cards[0]);
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Right);
    }
    EXPECT_EQ(qml->window().activeFocusItem(), cards[5]);
    EXPECT_GT(row->property("contentX").toReal(), 0.0);
    EXPECT_TRUE(inView(cards[5], row));
    press(Qt::Key_Left);
    EXPECT_EQ(qml->window().activeFocusItem(), cards[4]);
    keepPicture("film-keyboard-credits.png");

    // Next the recommended posters, scrolled into view; Shift+Tab goes back to the card last chosen
    // in the row.
    EXPECT_EQ(tabTo("recommendedPoster"), 1);
    const auto posters = all("recommendedPoster");
    EXPECT_EQ(qml->window().activeFocusItem(), posters[0]);
    EXPECT_TRUE(inView(posters[0], qml->find("detailContent")));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(qml->window().activeFocusItem(), cards[4]);
    // Back on the posters, Right moves to the second one and Return opens Glass Orchard in the
    // host's opened property.
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    EXPECT_EQ(qml->window().activeFocusItem(), posters[1]);
    EXPECT_TRUE(inView(posters[1], qml->find("detailContent")));
    press(Qt::Key_Return);
    EXPECT_EQ(qml->root()->property("opened").value<Channel>().name, "Glass Orchard");
    keepPicture("film-keyboard.png");

    // The posters are one Tab stop: the one chosen last.
    press(Qt::Key_Tab);
    // Tab leaves both posters. Shift+Tab returns to the poster chosen last, and one more goes to
    // the card chosen last.
    EXPECT_NE(qml->window().activeFocusItem(), posters[0]);
    EXPECT_NE(qml->window().activeFocusItem(), posters[1]);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(qml->window().activeFocusItem(), posters[1]);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(qml->window().activeFocusItem(), cards[4]);
}

// Opens the gallery, then its group button, and waits for two options. The names are collected
// first and then the symbols, so the expected list holds both names followed by both symbols.
TEST_F(DetailViewsQml, TheGalleryMenuShowsEachGroupWithItsSymbol) {
    const auto film =
        Channel::fromDao(addChannel(addSection("Alpha"), "Copper Meridian", ChannelType::vod, 0));
    ASSERT_TRUE(showFullFilm(film));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("galleryButton"); }));
    QMetaObject::invokeMethod(qml->find("galleryButton"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("galleryGroups"); }));
    QMetaObject::invokeMethod(qml->find("galleryGroups"), "clicked");
    ASSERT_TRUE(QmlScene::processUntil([&] { return all("galleryGroupOption").size() == 2; }));
    std::vector<QString> options;
    for (auto* option : all("galleryGroupOption")) {
        options.push_back(option->property("text").toString());
    }
    for (auto* symbol : all("galleryGroupSymbol")) {
        options.push_back(symbol->property("name").toString());
    }
    EXPECT_EQ(options, (std::vector<QString>{"Posters", "Backdrop", "photo", "photo.on.rectangle.angled"}));
    auto* sheet = qml->find("gallerySheet") ? nullptr : qml->root()->findChild<QObject*>("gallerySheet");
    auto* menu = qml->find("galleryGroups")->findChild<QObject*>("galleryGroupMenu");
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return menu->property("opened").toBool() && (!sheet || sheet->property("opened").toBool()); }));
    keepPicture("film-gallery-menu.png");
}

// The gallery only shows pictures: on the film's and the series' screens a press outside its card
// closes it, as the swipe down does; a press on the card leaves it open.
class DetailViewsGallery : public DetailViewsQml, public ::testing::WithParamInterface<std::string> {};

// The film uses showFullFilm. The series gets a show with one image URL and no videos, and a 404
// for everything else. The gallery is opened by a real click at its button's centre.
TEST_P(DetailViewsGallery, APressOutsideItsCardClosesIt) {
    const auto section = addSection("Alpha");
    if (GetParam() == "film") {
        ASSERT_TRUE(
            showFullFilm(Channel::fromDao(addChannel(section, "Copper Meridian", ChannelType::vod, 0))));
    } else {
        server.enqueue(
            ScriptedAnswer::json(200, R"({"id":8802,"originalName":"Hollow Tide","numberOfSeasons":1,
          "name":"Hollow Tide","popularity":1,"voteAverage":8,"voteCount":1,"originCountries":[],"genres":[],
          "imageUrls":["not an address"],"videoUrls":[]})"));
        server.setFallback(ScriptedAnswer::json(404, R"({"message":"none"})"));
        ASSERT_TRUE(show(
            "serie", Channel::fromDao(addChannel(section, "Hollow Tide", ChannelType::tvSerie, 0, 1, 1))));
    }
    const auto clickAt = [&](QPointF point) {
        QTest::mouseClick(&qml->window(), Qt::LeftButton, {}, point.toPoint());
    };
    const auto centre = [](QQuickItem* item) {
        return item->mapToScene({item->width() / 2, item->height() / 2});
    };
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("galleryButton"); }));
    clickAt(centre(qml->find("galleryButton")));
    auto* sheet = qml->findObject("gallerySheet");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return sheet->property("opened").toBool() && visible("galleryPages"); }));

    // A click on the pictures leaves the sheet open once the events are processed.
    clickAt(centre(qml->find("galleryPages")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->property("opened").toBool()) << "a press on the card";

    // Halfway between the window's edge and the card's.
    const QRectF card(sheet->property("x").toReal(), sheet->property("y").toReal(),
                      sheet->property("width").toReal(), sheet->property("height").toReal());
    // Needs a margin of more than 8 so that the click halfway between the window's edge and the
    // card lands outside it; a card at x=20 is clicked at x=10.
    ASSERT_GT(card.left(), 8);
    clickAt(QPointF(card.left() / 2, card.center().y()));
    // Waits for visible to turn false, not only opened, so the close has finished before the pages
    // are checked.
    EXPECT_TRUE(QmlScene::processUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_FALSE(visible("galleryPages"));
}

// The gallery pages by the keys: Left and Right a picture, Home and End the first and the last; a
// key that pages nowhere goes on to what holds the gallery.
TEST(HorizontalGalleryKeys, TheKeysPageThroughThePictures) {
    // A scene of its own, without the fixture. The gallery has four pictures, and the parent's
    // Keys.onPressed counts each key that the gallery does not take.
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"qml(
import QtQuick
import Taloven

Item {
    property int passedOn: 0

    Keys.onPressed: event => passedOn += 1

    HorizontalGalleryView {
        objectName: "gallery"
        anchors.fill: parent
        items: [{"imageURLs": ["not an address", "b", "c", "d"], "menuName": "Posters", "menuSystemImage": "photo"}]
    }
}
)qml"));
    auto* pages = scene.find("galleryPages");
    ASSERT_NE(pages, nullptr);
    scene.find("gallery")->forceActiveFocus(Qt::TabFocusReason);
    // Each case starts from the page the previous case left. Right goes from 0 to 1 to 2, Left
    // back to 1, End to 3. Right on the last page stays at 3 and passes the key on. Home goes to
    // 0, Left on the first page passes on, and PageDown moves to 1.
    const struct {
        Qt::Key key;
        int page;
        bool passedOn;
    } cases[]{
        {Qt::Key_Right, 1, false}, {Qt::Key_Right, 2, false},    {Qt::Key_Left, 1, false},
        {Qt::Key_End, 3, false},   {Qt::Key_Right, 3, true},     {Qt::Key_Home, 0, false},
        {Qt::Key_Left, 0, true},   {Qt::Key_PageDown, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // passedOn keeps counting, so each case checks only its own increase.
        const auto before = scene.root()->property("passedOn").toInt();
        QTest::keyClick(&scene.window(), c.key);
        EXPECT_EQ(pages->property("currentIndex").toInt(), c.page);
        EXPECT_EQ(scene.root()->property("passedOn").toInt() - before, c.passedOn ? 1 : 0);
    }
}

// The generator uses the parameter as the test name, giving "film" and "serie".
INSTANTIATE_TEST_SUITE_P(Screens, DetailViewsGallery, ::testing::Values("film", "serie"),
                         [](const auto& info) { return info.param; });

TEST_F(DetailViewsQml, TheSeriesScreenDrawsItsSymbolsAtTheirOwnSizeAndIsUsableFromTheKeyboard) {
    const auto section = addSection("Alpha");
    const auto first = Channel::fromDao(addChannel(section, "Hollow Tide", ChannelType::tvSerie, 0, 1, 1));
    addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1, 1, 2);
    // The season answers 404, so both database episodes show as fallback rows. The trailer shows
    // because videoUrls has an address. On this screen all three symbols are 24 high.
    server.enqueue(ScriptedAnswer::json(200, R"({"id":8802,"originalName":"Hollow Tide","numberOfSeasons":1,
      "name":"Hollow Tide","popularity":1,"voteAverage":8,"voteCount":1,"originCountries":[],"genres":[],
      "imageUrls":["not an address"],"videoUrls":["https://v/t"]})"));
    server.enqueue(ScriptedAnswer::json(404, R"({"message":"no season"})"));
    ASSERT_TRUE(show("serie", first));
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return all("episodeRow").size() == 2 && visible("trailerButton"); }));

    EXPECT_EQ(
        symbolSizes({qml->find("favouriteButton"), qml->find("galleryButton"), qml->find("trailerButton")}),
        (std::vector<QString>{"favouriteButton 24", "galleryButton 24", "trailerButton 24"}));

    qml->window().requestActivate();
    ASSERT_GT(tabTo("favouriteButton"), 0);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "galleryButton");
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "trailerButton");
    // Down from the season menu walks into the rows, and two presses of Up go back to the menu.
    // Tab from the menu enters the first row, and Return requests play.
    ASSERT_GT(tabTo("seasonMenu"), 0);
    const auto rows = all("episodeRow");
    press(Qt::Key_Down);
    EXPECT_EQ(qml->window().activeFocusItem(), rows[0]);
    press(Qt::Key_Down);
    EXPECT_EQ(qml->window().activeFocusItem(), rows[1]);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "seasonMenu");
    press(Qt::Key_Tab);
    EXPECT_EQ(qml->window().activeFocusItem(), rows[0]) << "then the episodes";
    press(Qt::Key_Return);
    EXPECT_EQ(qml->root()->property("actions").toStringList(), QStringList{"play"});

    // The episodes are one Tab stop: the episode chosen last, after the season menu.
    press(Qt::Key_Down);
    EXPECT_EQ(qml->window().activeFocusItem(), rows[1]);
    press(Qt::Key_Tab);
    EXPECT_NE(qml->window().activeFocusItem(), rows[0]);
    EXPECT_NE(qml->window().activeFocusItem(), rows[1]);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(qml->window().activeFocusItem(), rows[1]);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "seasonMenu");
}

// Escape goes back from the film's and the series' screen, wherever the keys are on it.
TEST_F(DetailViewsQml, EscapeGoesBack) {
    // All answers are 404, so both screens show without information, yet play and favourite can
    // still be reached. Expecting 1 on every pass relies on show() loading a new root whose backs
    // starts at 0.
    const auto section = addSection("Alpha");
    const auto film = Channel::fromDao(addChannel(section, "Copper Meridian", ChannelType::vod, 0));
    const auto serie = Channel::fromDao(addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1, 1, 1));
    const struct {
        const char* screen;
        Channel channel;
        const char* control;
    } cases[] = {
        {"film", film, "playButton"}, {"film", film, "favouriteButton"}, {"serie", serie, "favouriteButton"}};
    server.setFallback(ScriptedAnswer::json(404, R"({"message":"unknown"})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.control);
        ASSERT_TRUE(show(c.screen, c.channel));
        ASSERT_TRUE(QmlScene::processUntil([&] { return visible("detailContent"); }));
        qml->window().requestActivate();
        ASSERT_GT(tabTo(c.control), 0);
        press(Qt::Key_Escape);
        EXPECT_EQ(qml->root()->property("backs").toInt(), 1);
    }
}

// Every control of the film's and the series' screens shows a clear mark when the keys reach it,
// in light and dark.
TEST_F(DetailViewsQml, EveryControlShowsItsFocusMarkInLightAndDark) {
    // Each pass adds its own section with two films, and the theme is switched after the screen is
    // shown. Every control is reached by Tab in the order listed, and its mark is checked once
    // scrolling has stopped.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const auto section = addSection(dark ? "Dark" : "Light");
        const auto film = Channel::fromDao(addChannel(section, "Copper Meridian", ChannelType::vod, 0));
        addChannel(section, "Glass Orchard", ChannelType::vod, 1);
        ASSERT_TRUE(showFullFilm(film));
        qml->root()->setProperty("dark", dark);
        ASSERT_TRUE(QmlScene::processUntil(
            [&] { return all("portrait").size() == 6 && all("recommendedPoster").size() == 2; }));
        auto* entry = qml->find("creditsRow")->findChild<QObject*>("creditsEntry");
        ASSERT_TRUE(QmlScene::processUntil([&] { return !entry->property("running").toBool(); }));
        qml->window().requestActivate();
        for (const auto* control : {"playButton", "favouriteButton", "imdbButton", "trailerButton",
                                    "galleryButton", "portrait", "recommendedPoster", "backButton"}) {
            SCOPED_TRACE(control);
            ASSERT_GT(tabTo(control), 0);
            // Waits for the content to stop moving so the mark's pixels are in place; the wait's
            // own result is not asserted.
            QmlScene::processUntil([&] { return !qml->find("detailContent")->property("moving").toBool(); });
            EXPECT_EQ(markMismatch(), "");
            // Only the favourite button, the portrait and the back button get pictures kept.
            if (std::string_view(control) == "favouriteButton" || std::string_view(control) == "portrait" ||
                std::string_view(control) == "backButton") {
                keepPicture(QStringLiteral("film-focus-%1-%2.png").arg(control, dark ? "dark" : "light"));
            }
        }
    }
    // The series' season menu and episodes.
    const auto section = addSection("Series");
    // The series screen's season menu and episode rows, checked in the light theme only, after the
    // film passes.
    const auto first = Channel::fromDao(addChannel(section, "Hollow Tide", ChannelType::tvSerie, 0, 1, 3));
    addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1, 1, 4);
    server.enqueue(ScriptedAnswer::json(200, kShow));
    server.enqueue(ScriptedAnswer::json(200, kSeason));
    server.enqueue(ScriptedAnswer::json(200, kPlainCredits));
    ASSERT_TRUE(show("serie", first));
    ASSERT_TRUE(QmlScene::processUntil([&] { return all("episodeRow").size() == 2; }));
    qml->window().requestActivate();
    for (const auto* control : {"seasonMenu", "episodeRow"}) {
        SCOPED_TRACE(control);
        ASSERT_GT(tabTo(control), 0);
        QmlScene::processUntil([&] { return !qml->find("detailContent")->property("moving").toBool(); });
        EXPECT_EQ(markMismatch(), "");
    }
    keepPicture("serie-focus-episode.png");
}

} // namespace
