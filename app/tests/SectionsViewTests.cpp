// The sections screen offscreen over the seeded database: rows, overlays, the filter picker, the
// pick of a section and the lock action.
#include "SectionsViewFixture.hpp"
#include "support/QmlScene.hpp"

#include <QDir>
#include <QFont>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace storestests {
namespace {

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
    SectionsViewTest() {
        AppStores stores;
        stores.sectionStore = &sectionsStore;
        stores.authStore = &authStore;
        qml = std::make_unique<testsupport::QmlScene>(stores, QSize(420, 560));
        qml->environment().setScreenReporter(&screenReporter);
    }

    bool show(const Playlist& playlist) {
        if (!qml->load(scene)) {
            return false;
        }
        qml->root()->setProperty("playlist", QVariant::fromValue(playlist));
        return true;
    }
    QObject* viewModel() const { return qml->find("screen")->property("viewModel").value<QObject*>(); }
    QQuickItem* list() const { return qml->find("sectionsList"); }
    int rowCount() const { return list()->property("count").toInt(); }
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
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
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
    QTest::mouseClick(&qml->window(), Qt::LeftButton, {}, row->mapToScene({40, 20}).toPoint());
    ASSERT_TRUE(qml->processUntil([&] { return qml->root()->property("picked").isValid(); }));
    EXPECT_EQ(qml->root()->property("picked").value<Section>().name, "Movies");
    EXPECT_EQ(viewModel()->property("selectedIndex").toInt(), 1);
}

TEST_F(SectionsViewTest, TheFilterPickerWritesTheSharedFilterAndNarrowsTheList) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
    qml->find("sectionsFilterButton")
        ->metaObject()
        ->invokeMethod(qml->find("sectionsFilterButton"), "clicked");
    auto* films = qml->find("sectionsFilter_1");
    ASSERT_NE(films, nullptr);
    QMetaObject::invokeMethod(films, "triggered");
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
    qml->root()->setProperty("filter", 0);
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 2; }));
    EXPECT_FALSE(visible("sectionsEmptyView"));
}

TEST_F(SectionsViewTest, ASearchWithoutMatchShowsTheSearchPlaceholder) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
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
    QTest::mouseClick(&qml->window(), Qt::RightButton, {}, row->mapToScene({40, 20}).toPoint());
    QQuickItem* action = nullptr;
    ASSERT_TRUE(
        qml->processUntil([&] { return (action = qml->find("sectionLockAction")) && action->isVisible(); }));
    EXPECT_EQ(action->property("text").toString(), "Lock");
    QMetaObject::invokeMethod(action, "triggered");
    ASSERT_TRUE(
        qml->processUntil([&] { return row->findChild<QQuickItem*>("sectionLockSymbol")->isVisible(); }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbLockedItem WHERE EntityUrn LIKE 'Urn:Section:%'"), 2);
}

TEST_F(SectionsViewTest, TheKeyboardMovesFromTheSearchFieldThroughTheRowsAndPicks) {
    ASSERT_TRUE(show(alphaPlaylist));
    ASSERT_TRUE(qml->processUntil([&] { return rowCount() == 3; }));
    auto* search = qml->find("sectionsSearchField");
    search->forceActiveFocus();
    ASSERT_TRUE(qml->processUntil([&] { return search->hasActiveFocus(); }));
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

TEST_F(SectionsViewTest, TheGroupHeaderShowsItsTextUpperCasedAsPlainText) {
    ASSERT_TRUE(qml->load(R"qml(
import QtQuick
import Taloven

SectionHeaderView { objectName: "header"; width: 300; text: "Tv <b>Series</b>" }
)qml"));
    auto* header = qml->find("header");
    ASSERT_NE(header, nullptr);
    QQuickItem* label = nullptr;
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
