// The sections screen offscreen over the seeded database: rows, overlays, the filter picker, the
// pick of a section and the lock action.
#include "SectionsViewFixture.hpp"
#include "support/FocusMarks.hpp"
#include "support/QmlScene.hpp"

#include <QDir>
#include <QFont>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Imports the statically linked QML plugin, so the scene's "import Taloven" resolves to the app's
// module.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace storestests {
namespace {

// The root item stands in for the split view: it feeds playlist, selection and filter into the
// screen and records what the screen sends back. pickedFilter starts at -2, outside the filter
// values -1 to 2, so any pick shows.
const char* scene = R"qml(
import QtQuick
import Taloven

Item {
    id: root
    property var playlist
    property var picked
    property int filter: -1
    property int pickedFilter: -2
    property var gate: []

    SectionsView {
        objectName: "screen"
        anchors.fill: parent
        playlist: root.playlist
        selectedSection: root.picked
        channelType: root.filter
        onSectionPicked: section => root.picked = section
        onChannelTypePicked: type => { root.pickedFilter = type; root.filter = type }
        onGateAnswered: (id, locked) => root.gate = [id, locked]
    }
}
)qml";

class SectionsViewTest : public SectionsViewFixture {
protected:
    // The scene gets the fixture's stores, and its environment gets the recording screen reporter,
    // so QML errors land in the fixture's log.
    SectionsViewTest() {
        AppStores stores;
        stores.sectionStore = &sectionsStore;
        stores.authStore = &authStore;
        qml = std::make_unique<testsupport::QmlScene>(stores, QSize(420, 560));
        qml->environment().setScreenReporter(&screenReporter);
    }

    // The playlist is set only after the scene loads, so the screen sees it through its binding as
    // a change.
    bool show(const Playlist& playlist) {
        if (!qml->load(scene)) {
            return false;
        }
        qml->root()->setProperty("playlist", QVariant::fromValue(playlist));
        return true;
    }
    // Reaches the view-model through the screen's viewModel property, so tests can read
    // selectedIndex without a C++ handle.
    QObject* viewModel() const { return qml->find("screen")->property("viewModel").value<QObject*>(); }
    QQuickItem* list() const { return qml->find("sectionsList"); }
    int rowCount() const { return list()->property("count").toInt(); }
    // An item the scene does not contain counts as hidden.
    bool visible(const char* name) const {
        auto* item = qml->find(name);
        return item && item->isVisible();
    }
    // The texts of a row's labels, in order.
    static QStringList texts(QQuickItem* item) {
        QStringList result;
        if (item->isVisible() && item->property("text").isValid() && item->inherits("QQuickText")) {
            result << item->property("text").toString();
        }
        for (auto* child : item->childItems()) {
            result << texts(child);
        }
        return result;
    }
    void keepPicture(const QString& name) {
        const auto image = qml->window().grabWindow();
        ASSERT_FALSE(image.isNull());
        // TALOVEN_SCREENSHOT_DIR chooses where pictures go; without it they land in the fixture's
        // root folder.
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&qml->window(), key, modifiers);
    }
    // The rows whose focus mark shows.
    std::vector<QQuickItem*> markedRows() const {
        std::vector<QQuickItem*> rows;
        for (auto* frame : testsupport::shownFramesIn(list())) {
            if (frame->objectName() == "sectionRowFocusFrame") {
                rows.push_back(frame->parentItem()->parentItem());
            }
        }
        return rows;
    }
    // The name of the one row marked, when it lies inside the list's visible part.
    std::string marked() const {
        const auto rows = markedRows();
        if (rows.size() != 1) {
            return std::to_string(rows.size()) + " marks";
        }
        // Maps the row's rectangle into list coordinates, so 0 and the list's height bound the
        // visible part.
        const auto area = rows[0]->mapRectToItem(list(), QRectF(0, 0, rows[0]->width(), rows[0]->height()));
        if (area.top() < 0 || area.bottom() > list()->height()) {
            return "out of view";
        }
        return texts(rows[0]).value(0).toStdString();
    }

    std::unique_ptr<testsupport::QmlScene> qml;
};

TEST_F(SectionsViewTest, ShowsTheSectionsWithTheirCountsAndLocksUnderThePlaylistsName) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
    EXPECT_EQ(qml->find("sectionsTitle")->property("text").toString(), "Alpha");
    const QList<QStringList> expected{
        {"News", "4 channels"}, {"Movies", "3 channels"}, {"Series", "7 channels"}};
    for (int row = 0; row < 3; ++row) {
        auto* item = qml->find("sectionRow_" + QString::number(row));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(texts(item), expected[row]);
        auto* lock =
            qml->find("sectionRow_" + QString::number(row))->findChild<QQuickItem*>("sectionLockSymbol");
        ASSERT_NE(lock, nullptr);
        // Only Series, row 2, is seeded locked, so only its lock symbol shows.
        EXPECT_EQ(lock->isVisible(), row == 2);
    }
    for (const char* overlay : {"sectionsLockedView", "sectionsBusyIndicator",
                                "sectionsSearchUnavailableView", "sectionsEmptyView"}) {
        EXPECT_FALSE(visible(overlay)) << overlay;
    }
    keepPicture("sections-view.png");

    // A click picks the section: the split view's selection gets the row's value, and the row
    // shows as selected.
    auto* row = qml->find("sectionRow_1");
    // (40, 20) in row coordinates lands inside the row's label area.
    QTest::mouseClick(&qml->window(), Qt::LeftButton, {}, row->mapToScene({40, 20}).toPoint());
    ASSERT_TRUE(qml->processUntil([&] { return qml->root()->property("picked").isValid(); }));
    EXPECT_EQ(qml->root()->property("picked").value<Section>().name, "Movies");
    EXPECT_EQ(viewModel()->property("selectedIndex").toInt(), 1);
}

TEST_F(SectionsViewTest, TheFilterPickerWritesTheSharedFilterAndNarrowsTheList) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
    // Invoking clicked opens the filter menu, which creates the sectionsFilter_ entries.
    qml->find("sectionsFilterButton")
        ->metaObject()
        ->invokeMethod(qml->find("sectionsFilterButton"), "clicked");
    auto* films = qml->find("sectionsFilter_1");
    ASSERT_NE(films, nullptr);
    QMetaObject::invokeMethod(films, "triggered");
    // onChannelTypePicked writes both pickedFilter and root.filter, and root.filter feeds back
    // into channelType as the shared filter.
    EXPECT_EQ(qml->root()->property("pickedFilter").toInt(), 1);
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 2; }));
    EXPECT_EQ(texts(qml->find("sectionRow_0")), (QStringList{"News", "1 channel"}));

    // The filter written from the other column applies here too; an empty listing shows its symbol.
    qml->root()->setProperty("playlist", QVariant::fromValue(betaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return visible("sectionsEmptyView"); }));
    EXPECT_EQ(qml->find("sectionsEmptyView")->property("symbol").toString(), "film");
    EXPECT_EQ(qml->find("sectionsEmptyView")->property("title").toString(), "No sections");
    EXPECT_EQ(qml->find("sectionsEmptyView")->property("description").toString(),
              "Add a playlist and lets start streaming!");
    // Setting the filter from outside, as the other column would, lists beta's two live sections.
    qml->root()->setProperty("filter", 0);
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 2; }));
    EXPECT_FALSE(visible("sectionsEmptyView"));
}

TEST_F(SectionsViewTest, ASearchWithoutMatchShowsTheSearchPlaceholder) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
    // Setting text on the field drives the search as typing would.
    qml->find("sectionsSearchField")->setProperty("text", "zzz");
    ASSERT_TRUE(qml->processUntil([&] { return visible("sectionsSearchUnavailableView"); }));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(visible("sectionsEmptyView"));
    keepPicture("sections-view-search-empty.png");
    qml->find("sectionsSearchField")->setProperty("text", "");
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
}

TEST_F(SectionsViewTest, ARefusedLockedPlaylistShowsOnlyTheLockedView) {
    authenticator->automaticAnswer = false;
    // The refused locked playlist must show the locked view, no rows, and a gate answer [id,
    // true].
    ASSERT_TRUE(show(playlistValue(beta, "Beta", true)));
    ASSERT_TRUE(qml->processUntil([&] { return visible("sectionsLockedView"); }));
    auto* locked = qml->find("sectionsLockedView");
    EXPECT_EQ(locked->property("title").toString(), "Playlist locked");
    EXPECT_EQ(locked->property("symbol").toString(), "lock");
    EXPECT_EQ(locked->property("description").toString(),
              "You are not able to see this playlist, is locked.");
    EXPECT_EQ(rowCount(), 0);
    const auto gate = qml->root()->property("gate").toList();
    ASSERT_EQ(gate.size(), 2);
    EXPECT_TRUE(gate[1].toBool());
    keepPicture("sections-view-locked.png");
}

TEST_F(SectionsViewTest, TheRowMenuLocksTheSection) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
    authenticator->automaticAnswer = true;
    // Right click opens the row's menu with the row's action.
    auto* row = qml->find("sectionRow_0");
    // A right click opens the row's menu; processUntil then waits for its action to appear.
    QTest::mouseClick(&qml->window(), Qt::RightButton, {}, row->mapToScene({40, 20}).toPoint());
    QQuickItem* action = nullptr;
    ASSERT_TRUE(
        qml->processUntil([&] { return (action = qml->find("sectionLockAction")) && action->isVisible(); }));
    EXPECT_EQ(action->property("text").toString(), "Lock");
    QMetaObject::invokeMethod(action, "triggered");
    ASSERT_TRUE(
        qml->processUntil([&] { return row->findChild<QQuickItem*>("sectionLockSymbol")->isVisible(); }));
    // Two section locks: Series from the seed and News from this action.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbLockedItem WHERE EntityUrn LIKE 'Urn:Section:%'"), 2);
}

TEST_F(SectionsViewTest, TheKeyboardMovesFromTheSearchFieldThroughTheRowsAndPicks) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
    auto* search = qml->find("sectionsSearchField");
    search->forceActiveFocus();
    ASSERT_TRUE(qml->processUntil([&] { return search->hasActiveFocus(); }));
    // Two Down presses from the field end on Movies, row 1, which Return then picks.
    QTest::keyClick(&qml->window(), Qt::Key_Down);
    QTest::keyClick(&qml->window(), Qt::Key_Down);
    QTest::keyClick(&qml->window(), Qt::Key_Return);
    ASSERT_TRUE(qml->processUntil([&] { return qml->root()->property("picked").isValid(); }));
    EXPECT_EQ(qml->root()->property("picked").value<Section>().name, "Movies");
    // Escape empties the search field.
    search->setProperty("text", "zzz");
    search->forceActiveFocus();
    QTest::keyClick(&qml->window(), Qt::Key_Escape);
    EXPECT_EQ(search->property("text").toString(), "");
}

// The list from the keyboard: one Tab stop whose current row starts at the chosen section and is
// the row marked; the keys move it through a long list, Return picks it, the menu keys open its menu,
// and a search that leaves fewer rows keeps it on one of them.
TEST_F(SectionsViewTest, TheListIsOneTabStopWhoseCurrentRowIsTheChosenSection) {
    // Adds 40 sections to alpha named "Extra 00" to "Extra 39", zero-padded to two digits. Each
    // gets one live channel so it is listed, since sections without channels are not.
    for (int number = 0; number < 40; ++number) {
        const auto section = addSection(
            alpha, QStringLiteral("Extra %1").arg(number, 2, 10, QChar('0')).toStdString(), 3 + number);
        addChannel(section, "Channel", TVKDB::ChannelType::live, 0);
    }
    ASSERT_TRUE(show(alphaPlaylist));
    // 3 seeded sections plus 40 extras give 43 rows.
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 43; }));
    auto* movies = qml->find("sectionRow_1");
    // Clicking Movies makes it the chosen section, which the list's current row must start on.
    QTest::mouseClick(&qml->window(), Qt::LeftButton, {}, movies->mapToScene({40, 20}).toPoint());
    ASSERT_TRUE(qml->processUntil([&] { return viewModel()->property("selectedIndex").toInt() == 1; }));

    auto* search = qml->find("sectionsSearchField");
    search->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_TRUE(list()->hasActiveFocus());
    EXPECT_EQ(marked(), "Movies") << "the chosen section, not the first row";
    // The number of whole rows that fit in the list's height. Series is row 2 and Extra k is row 3
    // + k, so Page Down from Series lands on row 2 + page, which is Extra(page - 1). Page Up from
    // Extra 39, row 42, lands on Extra(39 - page).
    const auto page = int(list()->height() / (movies->height() + list()->property("spacing").toReal()));
    const auto extra = [](int number) {
        return QStringLiteral("Extra %1").arg(number, 2, 10, QChar('0')).toStdString();
    };
    const struct {
        const char* name;
        Qt::Key key;
        std::string marked;
    } steps[] = {
        {"Down", Qt::Key_Down, "Series"}, {"Page Down", Qt::Key_PageDown, extra(page - 1)},
        {"End", Qt::Key_End, "Extra 39"}, {"Page Up", Qt::Key_PageUp, extra(39 - page)},
        {"Home", Qt::Key_Home, "News"},   {"Up at the top", Qt::Key_Up, "News"},
        {"Down", Qt::Key_Down, "Movies"}, {"Down", Qt::Key_Down, "Series"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        press(step.key);
        EXPECT_EQ(marked(), step.marked);
    }
    // Moving the mark never changes the pick; Movies stays picked until Return.
    EXPECT_EQ(qml->root()->property("picked").value<Section>().name, "Movies") << "moving picks nothing";

    // Return picks the row marked.
    press(Qt::Key_Return);
    ASSERT_TRUE(qml->processUntil([&] { return viewModel()->property("selectedIndex").toInt() == 2; }));
    EXPECT_EQ(qml->root()->property("picked").value<Section>().name, "Series");
    EXPECT_EQ(marked(), "Series");

    // The menu keys open the row's menu at the row; Escape gives the keys back to the list.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(markedRows().size(), 1u);
        auto* row = markedRows().front();
        const auto rowArea = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        press(key, modifiers);
        QQuickItem* action = nullptr;
        ASSERT_TRUE(qml->processUntil(
            [&] { return (action = qml->find("sectionLockAction")) && action->isVisible(); }));
        EXPECT_EQ(action->property("text").toString(), "Unlock") << "the locked Series' menu";
        // The menu counts as at the row when its corner or its rectangle falls on the row's area.
        EXPECT_TRUE(
            rowArea.contains(action->mapToScene({0, 0})) ||
            rowArea.intersects(action->mapRectToScene(QRectF(0, 0, action->width(), action->height()))))
            << "at the row";
        press(Qt::Key_Escape);
        ASSERT_TRUE(qml->processUntil([&] { return !action->isVisible(); }));
        EXPECT_TRUE(list()->hasActiveFocus());
    }

    // A search that leaves fewer rows: the current row is one of them, never a row that is gone.
    press(Qt::Key_End);
    ASSERT_EQ(marked(), "Extra 39");
    // "Extra 0" leaves Extra 00 to 09, ten rows. The marked Extra 39 is gone, and the mark lands
    // on Extra 09.
    search->setProperty("text", "Extra 0");
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 10; }));
    EXPECT_TRUE(qml->processUntil([&] { return marked() == "Extra 09"; })) << marked();
    const auto current = list()->property("currentIndex").toInt();
    EXPECT_TRUE(current >= 0 && current < 10);

    // Tab leaves the list: its rows are no stops of their own.
    press(Qt::Key_Tab);
    EXPECT_FALSE(list()->hasActiveFocus());
    EXPECT_TRUE(markedRows().empty());
}

TEST_F(SectionsViewTest, TheGroupHeaderShowsItsTextUpperCasedAsPlainText) {
    // The header keeps markup as literal text: it is shown as PlainText, and upper case comes from
    // the font's capitalization, not from changing the string.
    ASSERT_TRUE(qml->load(R"qml(
import QtQuick
import Taloven

SectionHeaderView { objectName: "header"; width: 300; text: "Tv <b>Series</b>" }
)qml"));
    auto* header = qml->find("header");
    ASSERT_NE(header, nullptr);
    QQuickItem* label = nullptr;
    // Keeps the last Text child found, the header's label.
    for (auto* child : header->findChildren<QQuickItem*>()) {
        if (child->inherits("QQuickText")) {
            label = child;
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), "Tv <b>Series</b>");
    EXPECT_EQ(label->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(label->property("font").value<QFont>().capitalization(), QFont::AllUppercase);
    EXPECT_EQ(header->property("topPadding").toReal(), 8);
    EXPECT_EQ(header->property("bottomPadding").toReal(), 8);
}

} // namespace
} // namespace storestests
