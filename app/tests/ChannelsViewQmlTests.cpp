// The channel list and the section channels offscreen: their QML over the real stores on the seeded
// database, and the list's delegates staying few while 50,000 films scroll by.
#include "ChannelsViewFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Channels/ChannelsViewModel.hpp"
#include "app/Views/Channels/CombinedChannelsViewModel.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/images/ImagePipeline.hpp"
#include "support/QmlScene.hpp"
#include "support/ReaderHold.hpp"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iostream>
#include <set>

// Drives the channel list and the section screen offscreen: a QmlScene is built over the fixture's
// stores, channels are fed in through a GroupedChannelsBinding and a ChannelTypeFilter, and the
// results are read back from the item tree by objectName, from pixels grabbed from the window and
// from the view models. ChannelsViewQml builds the scene in its constructor, and each test must
// then call load, loadSection or scene->load before it touches binding, filter, view, list or
// viewModel, which stay null until then. Each logo is a one-colour PNG served by a loopback server
// and fetched through the image pipeline, so a row can be matched to its own channel by colour and
// by programme line. HeldSectionLoadQml rebuilds the scene over a one-reader store that a
// ReaderHold stops at chosen queries.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace storestests {
namespace {

using namespace std::chrono_literals;
using testsupport::QmlScene;
using TVKDB::ChannelType;

// Depth-first walk over childItems that visits the item itself before its children and keeps
// hidden items too. The result is in tree order, not screen order.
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
    // Collects every match first, hidden ones included, and then drops the hidden ones. A name
    // that matches nothing gives an empty vector.
    std::vector<QQuickItem*> found;
    collect(root, name, found);
    std::erase_if(found, [](QQuickItem* item) { return !item->isVisible(); });
    return found;
}

// A list page inside a stack, fed by a binding and a filter the test holds.
const char* channelsScene = R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

Item {
    property alias view: view
    property alias stack: stack
    property bool dark: false
    Material.theme: dark ? Material.Dark : Material.Light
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

// Owns the stores and servers that the scene's QML reads. It also keeps, per channel, the logo
// colour and the programme line a row must show, so rowsMismatch can judge each row against its
// own channel.
class ChannelsViewQml : public ChannelsViewFixture {
protected:
    // The member stores are constructed before this body runs, so the AppStores pointers are valid
    // when the scene is made. The pipeline is the engine's network access manager factory, so the
    // logo URLs on the loopback server are fetched through it. The 480 by 640 size is the one the
    // keyboard tests rely on for two poster columns.
    ChannelsViewQml() {
        AppStores stores;
        stores.channelsStore = &channelsStore;
        stores.authStore = &authStore;
        stores.programmesStore = &programmesStore;
        stores.channelImageStore = &imageStore;
        scene = std::make_unique<QmlScene>(stores, QSize(480, 640));
        scene->environment().setScreenReporter(&screenReporter);
        scene->engine().setNetworkAccessManagerFactory(&pipeline);
    }

    // A live channel with a logo of its own colour on the picture server and, when `programme` is
    // given, that programme on air now (and another after it).
    Channel liveChannel(const QString& name, const QString& programme = {}) {
        Channel channel;
        channel.id = QUuid::createUuid();
        channel.name = name;
        channel.channelType = ChannelType::live;
        // The id makes the key unique for every channel, so colours and programmes never mix up
        // two channels with the same name.
        channel.indexableName = "row." + channel.id.toString(QUuid::WithoutBraces);
        channel.logoURL = logo(channel.indexableName, programme);
        // An empty programme is recorded too, so rowsMismatch expects an empty programme line for
        // this channel.
        programmes[channel.indexableName] = programme;
        return channel;
    }
    // The same for a channel of the database.
    void giveLogo(const TVKDB::ChannelDao& row, const QString& programme = {}) {
        // The store reads the logo URL from the LogoUrl column of DbChannel, so the served address
        // is written into the row whose Id matches. The rest matches liveChannel.
        const auto indexableName = QString::fromStdString(row.indexableName);
        const auto address = logo(indexableName, programme).toString().toStdString();
        appDatabase->write([&](platform::sql::Database& c) {
            c.execute("UPDATE DbChannel SET LogoUrl=? WHERE Id=?", {address, row.id});
        });
        programmes[indexableName] = programme;
    }
    QUrl logo(const QString& indexableName, const QString& programme) {
        // The number is the count of logos made so far. It gives each logo its own path and its
        // own hue and value. For example, the third logo has number 2, hue 2*47 = 94 and value 160
        // + 26 = 186, and it is served at /logos/2.png.
        const auto number = int(colours.size());
        const auto colour = QColor::fromHsv((number * 47) % 360, 200, 160 + (number * 13) % 90);
        colours[indexableName] = colour.rgb();
        // A flat 16 by 16 image, so any pixel, and the centre one at (8, 8) that rowsMismatch
        // samples, has the stored colour.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const auto path = "/logos/" + std::to_string(number) + ".png";
        // The lambda captures its own copy of the PNG bytes, so the route still answers after this
        // function's buffer is gone.
        pictures.route(path, [png = bytes.toStdString()](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        // Two programmes are inserted back to back: the given one started ten minutes ago and ends
        // in fifty, and "Later" runs for the hour after it. The given one is on air when the row
        // reads it.
        if (!programme.isEmpty()) {
            const auto now = TVKDB::ProgrammeDao::currentDate();
            const auto name = indexableName.toStdString();
            appDatabase->write([&](platform::sql::Database& c) {
                TVKDB::ProgrammeDao::insertBatch(
                    {TVKDB::ProgrammeDao(TVKDB::Uuid::random(), name, programme.toStdString(), now - 10min,
                                         now + 50min, false, "", std::nullopt, std::nullopt),
                     TVKDB::ProgrammeDao(TVKDB::Uuid::random(), name, "Later", now + 50min, now + 110min,
                                         false, "", std::nullopt, std::nullopt)},
                    c);
            });
        }
        return QUrl(QString::fromStdString(pictures.url(path)));
    }

    // The live rows shown, top to bottom.
    std::vector<QQuickItem*> liveRows(QQuickItem* in) const {
        // ListView places reused delegates anywhere among its children, so tree order says
        // nothing. The rows are sorted by the y of their origin mapped into `in`.
        auto rows = all(in, "liveRow");
        std::sort(rows.begin(), rows.end(), [in](QQuickItem* a, QQuickItem* b) {
            return a->mapToItem(in, QPointF()).y() < b->mapToItem(in, QPointF()).y();
        });
        return rows;
    }
    // Empty when every live row shown has its channel's name, logo and programme line, and (when
    // given) the rows are these channels in this order; otherwise what is wrong first.
    std::string rowsMismatch(QQuickItem* in, const std::optional<std::vector<QString>>& names) const {
        // Each row's channel is read from its contentItem's `channel` property, and that is the
        // truth the row's parts are checked against. The checks stop at the first row that is
        // wrong.
        const auto rows = liveRows(in);
        std::vector<QString> shown;
        for (auto* row : rows) {
            const auto channel =
                row->property("contentItem").value<QQuickItem*>()->property("channel").value<Channel>();
            shown.push_back(channel.name);
            // Finds the first descendant of that name, hidden or shown.
            const auto part = [row](const char* name) {
                std::vector<QQuickItem*> found;
                collect(row, name, found);
                return found.empty() ? nullptr : found.front();
            };
            const auto what = channel.name.toStdString() + ": ";
            if (part("liveChannelName")->property("text").toString() != channel.name) {
                return what + "the name of " +
                       part("liveChannelName")->property("text").toString().toStdString();
            }
            // Only channels made by liveChannel or giveLogo have a colour. For them the logo and
            // the programme line are checked as well.
            const auto colour = colours.find(channel.indexableName);
            if (colour == colours.end()) {
                continue; // a channel of the seed, without a picture of its own
            }
            const auto image = part("liveChannelLogo")->property("image").value<QImage>();
            // The logo's centre pixel must be exactly the recorded QRgb. Both sides are opaque
            // RGB, so a logo left over from another channel, which has another hue, fails here.
            if (image.isNull() || image.pixel(8, 8) != colour->second) {
                return what + (image.isNull() ? "no logo" : "the logo of another channel");
            }
            // Every caller of logo records a programme entry beside the colour, possibly empty, so
            // this lookup finds one.
            const auto expected = programmes.at(channel.indexableName);
            const auto line = part("liveChannelCurrentProgramme")->property("text").toString();
            // With no programme the line must be empty. Otherwise it must end in a space and the
            // title, as in "... Torah Talk". What comes before that space is not checked.
            if (expected.isEmpty() ? !line.isEmpty() : !line.endsWith(" " + expected)) {
                return what + "the programme line \"" + line.toStdString() + "\"";
            }
        }
        // The order is compared only when names are given. For example, a mismatch reports "rows:
        // [Adesso TV] [Aish TV]".
        if (names && shown != *names) {
            std::string text = "rows:";
            for (const auto& name : shown) {
                text += " [" + name.toStdString() + "]";
            }
            return text;
        }
        return {};
    }
    // Waits until the rows show these channels (or whichever they are), each as its own.
    void expectRows(QQuickItem* in, const std::optional<std::vector<QString>>& names) {
        // The wait's result is ignored on purpose. If it times out, the EXPECT reports the first
        // thing still wrong instead of a bare false.
        QmlScene::processUntil([&] { return rowsMismatch(in, names).empty(); });
        EXPECT_EQ(rowsMismatch(in, names), "");
    }
    void type(QQuickItem* field, const QString& keys) {
        // Keys are sent to the window, so the field must have active focus first. toLatin1 limits
        // the keys to Latin-1 characters.
        field->forceActiveFocus();
        for (const QChar key : keys) {
            QTest::keyClick(&scene->window(), key.toLatin1());
        }
    }
    void erase(QQuickItem* field, int count) {
        field->forceActiveFocus();
        for (int key = 0; key < count; ++key) {
            QTest::keyClick(&scene->window(), Qt::Key_Backspace);
        }
    }

    void load(const char* viewType) {
        // The view type is put into the scene text before it loads. A failed ASSERT returns from
        // this void function early, and the pointers stay null.
        ASSERT_TRUE(scene->load(QString::fromLatin1(channelsScene).arg(viewType)));
        binding = qobject_cast<GroupedChannelsBinding*>(scene->findObject("binding"));
        filter = qobject_cast<ChannelTypeFilter*>(scene->findObject("filter"));
        // The view is reached through the root's `view` alias. The list is the view's `list`
        // property, and the view model is its `viewModel` property.
        view = scene->root()->property("view").value<QQuickItem*>();
        ASSERT_TRUE(binding && filter && view);
        viewModel = view->property("viewModel").value<ChannelsViewModel*>();
        list = view->property("list").value<QQuickItem*>();
        ASSERT_TRUE(viewModel && list);
    }
    std::vector<QString> headers() const {
        std::vector<QString> texts;
        // The texts come in the tree order that collect walks, not sorted by position.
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
        // Emits the item's clicked signal through the meta-object instead of sending a mouse
        // press. A null item gives false and nothing is sent.
        QMetaObject::invokeMethod(item, "clicked");
        return true;
    }
    // A 30 ms wait that keeps processing events, so bindings, layout and delegate creation can
    // finish before anything is measured.
    void settle() { QTest::qWait(30); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&scene->window(), key, modifiers);
    }
    // `count` channels of that type named "<name> 0", "<name> 1" …
    static std::vector<Channel> numbered(ChannelType type, const QString& name, int count) {
        std::vector<Channel> channels;
        for (int number = 0; number < count; ++number) {
            Channel channel;
            channel.id = QUuid::createUuid();
            channel.name = QStringLiteral("%1 %2").arg(name).arg(number);
            channel.channelType = type;
            channels.push_back(std::move(channel));
        }
        return channels;
    }
    // The focus marks shown: the current cell's, while the list has the keys.
    std::vector<QQuickItem*> marks() const {
        // Live row frames come first, then poster frames, and only shown ones count. An empty
        // result means no cell is marked.
        auto shown = all(list, "liveRowFocusFrame");
        for (auto* mark : all(list, "posterFocusFrame")) {
            shown.push_back(mark);
        }
        return shown;
    }
    // The channel of the one cell marked.
    QString marked() const {
        const auto shown = marks();
        // Any count other than one comes back as text such as "0 marks", so a failing EXPECT_EQ
        // shows the count in place of a name.
        if (shown.size() != 1) {
            return QStringLiteral("%1 marks").arg(shown.size());
        }
        // On a live row, or on a poster's view.
        auto* mark = shown.front();
        // A poster frame's parent exposes the delegate as `item`, while a row frame's parent
        // exposes it as `contentItem`. Either way the channel is read from it.
        auto* content = mark->objectName() == "posterFocusFrame"
                            ? mark->parentItem()->property("item").value<QQuickItem*>()
                            : mark->parentItem()->property("contentItem").value<QQuickItem*>();
        return content->property("channel").value<Channel>().name;
    }
    // Empty when the one mark lies wholly in the list's visible part, below the pinned header.
    std::string markOutOfView() const {
        const auto shown = marks();
        if (shown.size() != 1) {
            return std::to_string(shown.size()) + " marks";
        }
        auto* mark = shown.front();
        // The frame's rectangle is mapped into list coordinates. The height of the first shown
        // section header stands for the pinned header. For example, with a 32 high header, a frame
        // whose top maps to 20 is reported as lying under it.
        const auto area = mark->mapRectToItem(list, QRectF(0, 0, mark->width(), mark->height()));
        const auto header = all(list, "channelsSectionHeader").front()->height();
        // The mark must lie wholly inside the list's width and height and below the header.
        if (area.top() < header || area.bottom() > list->height() || area.left() < 0 ||
            area.right() > list->width()) {
            return "the mark at " + std::to_string(area.top()) + "–" + std::to_string(area.bottom()) +
                   " of a list " + std::to_string(list->height()) + " high under a header " +
                   std::to_string(header) + " high";
        }
        return {};
    }
    // The list or its current row has the keys.
    bool listHasTheKeys() const { return list->hasActiveFocus(); }
    void keepPicture(const QString& name) {
        // A null grab fails the test before anything is saved.
        const auto image = scene->window().grabWindow();
        ASSERT_FALSE(image.isNull());
        // Pictures go to TALOVEN_SCREENSHOT_DIR when it is set, and into the test's root folder
        // otherwise.
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", m_root.path());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name)));
    }

    // Counts the programme reads: each read asks the clock once.
    std::atomic<int> programmeReads{0};
    // The clock counts each call and then answers with the system clock's time, so the store sees
    // real time while the test counts its reads.
    ProgrammesStore programmesStore{*database, [this] {
                                        ++programmeReads;
                                        return ProgrammesStore::systemClock()();
                                    }};
    // The image cache lives under the test's root folder.
    ChannelImageStore imageStore{(m_root.path() + "/caches").toStdString()};
    platform::http::testing::LoopbackServer pictures;
    // Fetched pictures are stored under the test's root folder.
    platform::images::ImagePipeline pipeline{m_root.path() + "/pictures"};
    // Keyed by indexable name: the opaque colour of that channel's logo.
    std::map<QString, QRgb> colours;
    // Keyed by indexable name: the title on air now, or empty for a channel without guide data.
    std::map<QString, QString> programmes;
    // Held through a pointer, so a derived fixture can destroy it and build another over other
    // stores.
    std::unique_ptr<QmlScene> scene;
    // These stay null until load finds them in the loaded scene.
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
    // Checked before the binding has any value, while the list is still empty.
    EXPECT_FALSE(guideButton->isVisible()) << "no live section yet";
    EXPECT_TRUE(filterButton->isVisible()) << "the filter stays";

    // The news section's channels from the store become the binding's value, as the screen would
    // get them.
    binding->setValue(run(channelsStore.getChannels(RecordConversion::uuid(news), std::nullopt)));
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "liveRow").size() == 2; }));
    settle();
    EXPECT_EQ(headers(), (std::vector<QString>{"Live", "Movies", "Tv Series"}));
    EXPECT_TRUE(guideButton->isVisible());
    // Both posters count, the film and the series, each under its own header.
    EXPECT_EQ(all(list, "posterCell").size(), 2u);

    // The filter's options write the caller's filter.
    click(filterButton);
    auto* movies = scene->find("channelsFilter_1");
    // The option is looked up again inside the wait until the menu has made it. The assignment
    // makes the lambda's result the pointer's truthiness.
    ASSERT_TRUE(QmlScene::processUntil([&] { return movies = scene->find("channelsFilter_1"); }));
    // Option 1 is Movies, so triggering it must write vod into the caller's filter.
    QMetaObject::invokeMethod(movies, "triggered");
    EXPECT_EQ(filter->value(), ChannelType::vod);

    // The guide opens full screen with the section's title.
    viewModel->setSectionName(QString("News"));
    click(guideButton);
    ASSERT_TRUE(
        QmlScene::processUntil([&] { return scene->find("dailyChannelProgrammeGuideView") != nullptr; }));
    // The guide gets the section's two live channels, not its posters.
    EXPECT_EQ(viewModel->epgChannels()->size(), 2u);
    // The guide itself got them, and the title.
    auto* guide = scene->find("dailyChannelProgrammeGuideView");
    EXPECT_EQ(guide->property("channels").toList().size(), 2);
    EXPECT_EQ(guide->property("sectionName").toString(), "News");
}

TEST_F(ChannelsViewQml, TheHeaderOfTheSectionScrolledIntoStaysPinnedAtTheTop) {
    load("search");
    std::vector<Channel> live, films;
    // Twelve copies of each channel with fresh ids, so the list sees 24 distinct channels and not
    // repeats of one.
    for (int number = 0; number < 12; ++number) {
        live.push_back(listed(abcAlpha));
        live.back().id = QUuid::createUuid();
        films.push_back(listed(meridian));
        films.back().id = QUuid::createUuid();
    }
    binding->setValue({{ChannelType::live, live}, {ChannelType::vod, films}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return !all(list, "liveRow").empty(); }));
    // The index is past the twelve live channels, so the list is scrolled into the films.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 14),
                              Q_ARG(int, 1)); // ListView.Beginning
    settle();
    const auto shown = all(list, "channelsSectionHeader");
    std::vector<std::pair<QString, qreal>> headers;
    for (auto* header : shown) {
        const auto top = header->mapToItem(list, QPointF(0, 0)).y();
        // Only headers at least partly inside the list's height are kept. A header pinned at the
        // top sits at 0 and passes.
        if (top > -header->height() && top < list->height()) {
            headers.emplace_back(header->property("text").toString(), top);
        }
    }
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers[0].first, "Movies");
    EXPECT_DOUBLE_EQ(headers[0].second, 0.0) << "pinned at the list's top";
}

// Each group is headed by the group header of the sections list: its title upper-cased in the caption
// size and the secondary colour on a bar, the width of the list.
TEST_F(ChannelsViewQml, EachGroupIsHeadedByTheGroupHeader) {
    load("search");
    binding->setValue({{ChannelType::live, {listed(abcAlpha)}}, {ChannelType::vod, {listed(meridian)}}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return headers().size() == 2; }));
    EXPECT_EQ(headers(), (std::vector<QString>{"Live", "Movies"}));
    for (auto* header : all(list, "channelsSectionHeader")) {
        // The header is a Pane as wide as the list, with a top padding of 8.
        EXPECT_TRUE(header->inherits("QQuickPane"));
        EXPECT_EQ(header->width(), list->width());
        EXPECT_EQ(header->property("topPadding").toReal(), 8);
        QQuickItem* label = nullptr;
        // The label is the last Text found among the header's descendants.
        for (auto* child : header->findChildren<QQuickItem*>()) {
            if (child->inherits("QQuickText")) {
                label = child;
            }
        }
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("text").toString(), header->property("text").toString());
        const auto font = label->property("font").value<QFont>();
        // The caption style: upper case at 12 pixels and not bold, checked on the label's font and
        // not on the header.
        EXPECT_EQ(font.capitalization(), QFont::AllUppercase);
        EXPECT_EQ(font.pixelSize(), 12);
        EXPECT_FALSE(font.bold());
    }
}

// Rows scrolled under the pinned header do not show through it: the bar is the page's colour
// wherever its label is not.
TEST_F(ChannelsViewQml, RowsScrolledUnderThePinnedHeaderDoNotShowThroughIt) {
    // The scene is loaded again for each theme, because dark is set on a fresh root before any
    // channel is shown.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        load("search");
        scene->root()->setProperty("dark", dark);
        std::vector<Channel> live;
        // Twenty copies of one channel with fresh ids, enough to scroll far under the header.
        for (int number = 0; number < 20; ++number) {
            live.push_back(listed(abcAlpha));
            live.back().id = QUuid::createUuid();
        }
        binding->setValue({{ChannelType::live, live}});
        ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "liveRow").size() > 3; }));
        settle();
        auto* header = all(list, "channelsSectionHeader").front();
        // The steps are measured in header heights.
        const auto band = header->height();
        // Each step leaves another part of a row (its name, its programme lines) under the bar.
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            // Each step scrolls half a header further from the origin, so six steps reach three
            // headers down. Every step leaves a different part of a row under the bar.
            list->setProperty("contentY", list->property("originY").toReal() + step * band / 2);
            settle();
            QQuickItem* pinned = nullptr;
            for (auto* shown : all(list, "channelsSectionHeader")) {
                // The pinned header is the one shown within half a pixel of the list's top.
                if (shown->isVisible() && std::abs(shown->mapToItem(list, QPointF(0, 0)).y()) < 0.5) {
                    pinned = shown;
                }
            }
            ASSERT_TRUE(pinned) << "a header pinned at the top";
            QQuickItem* label = nullptr;
            for (auto* child : pinned->findChildren<QQuickItem*>()) {
                if (child->inherits("QQuickText")) {
                    label = child;
                }
            }
            ASSERT_TRUE(label);
            // The bar's own colour, taken from the background item, is what every pixel outside
            // the label must be.
            const auto colour =
                pinned->property("background").value<QQuickItem*>()->property("color").value<QColor>().rgb();
            const auto picture = scene->window().grabWindow();
            const auto area = pinned->mapRectToScene(QRectF(0, 0, pinned->width(), pinned->height()));
            // The label's rectangle uses contentWidth, the width of the drawn text, so the empty
            // rest of the label item is still sampled.
            const auto text = label->mapRectToScene(
                QRectF(0, 0, label->property("contentWidth").toReal(), label->height()));
            // The scroll bar stands over the bar's trailing end.
            auto* scrollBar = scene->find("channelsScrollBar");
            const auto barArea =
                scrollBar->mapRectToScene(QRectF(0, 0, scrollBar->width(), scrollBar->height()));
            int others = 0;
            // Samples every second column, one pixel inside the bar's edges. Pixels within two
            // pixels of the text and under the scroll bar are skipped, and every other pixel that
            // is not the bar's colour counts.
            for (int y = int(area.top()) + 1; y < int(area.bottom()) - 1; ++y) {
                for (int x = int(area.left()) + 1; x < int(area.right()) - 1; x += 2) {
                    const QPointF point(x, y);
                    if (!text.adjusted(-2, -2, 2, 2).contains(point) && !barArea.contains(point) &&
                        picture.pixel(x, y) != colour) {
                        ++others;
                    }
                }
            }
            EXPECT_EQ(others, 0) << "pixels of the rows beneath";
        }
    }
}

// The scroll indicator is shown while the list has more than fits, without being scrolled first.
TEST_F(ChannelsViewQml, TheScrollIndicatorIsShownWhileThereIsMoreThanFits) {
    load("search");
    auto* bar = scene->find("channelsScrollBar");
    ASSERT_TRUE(bar);
    binding->setValue({{ChannelType::live, {listed(abcAlpha)}}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "liveRow").size() == 1; }));
    settle();
    // With a single row nothing overflows, so the policy must not be AlwaysOn.
    constexpr int alwaysOn = 2; // ScrollBar.AlwaysOn
    EXPECT_NE(bar->property("policy").toInt(), alwaysOn) << "nothing to scroll";
    // Not even for a moment while the list was being laid out: the handle would linger for seconds.
    auto* fittingHandle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(fittingHandle);
    // The handle must be at opacity 0 at once, not fading out after the layout.
    EXPECT_EQ(fittingHandle->opacity(), 0.0);

    std::vector<Channel> live;
    // Thirty rows overflow the 640 high window, so the bar must turn AlwaysOn.
    for (int number = 0; number < 30; ++number) {
        live.push_back(listed(abcAlpha));
        live.back().id = QUuid::createUuid();
    }
    binding->setValue({{ChannelType::live, live}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return bar->property("policy").toInt() == alwaysOn; }));
    auto* handle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(QmlScene::processUntil([&] { return handle->opacity() == 1.0; }))
        << "shown without scrolling";
    // A size below 1 means the handle covers only part of the track, that is, there is content
    // beyond what fits.
    EXPECT_LT(bar->property("size").toReal(), 1.0);
    EXPECT_GT(handle->height(), 0);
    EXPECT_GT(handle->width(), 0);

    // Scrolled down, then a search without results: nothing is left to scroll, and no bar stands
    // over the placeholder.
    list->forceActiveFocus(Qt::TabFocusReason);
    for (int row = 0; row < 12; ++row) {
        press(Qt::Key_Down);
    }
    settle();
    // An empty value stands for a search without results.
    binding->setValue({});
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "liveRow").empty(); }));
    settle();
    // The bar counts as drawn while it is visible and either the handle or the track can be seen.
    const auto barDrawn = [&] {
        auto* track = bar->property("background").value<QQuickItem*>();
        return bar->isVisible() &&
               (handle->opacity() > 0 || (track && track->opacity() > 0 && track->isVisible()));
    };
    EXPECT_TRUE(QmlScene::processUntil([&] { return !barDrawn(); }))
        << "policy " << bar->property("policy").toInt() << ", content "
        << list->property("contentHeight").toReal() << " in " << list->height();
}

// The list is given other channels at the same positions, then the first ones again: each row
// shows its own channel's logo and programme, not what the row showed before.
TEST_F(ChannelsViewQml, EachLiveRowShowsItsOwnChannelWhateverTheListHeldBefore) {
    load("search");
    // Three channels with a programme on air and one without, so both kinds of programme line are
    // checked.
    const auto a = liveChannel("Aish TV", "Torah Talk");
    const auto b = liveChannel("Adesso TV", "Telegiornale");
    const auto c = liveChannel("AgroBrasil TV", "Campo Hoje");
    const auto d = liveChannel("Nova TV Agrotour"); // no guide data
    binding->setValue({{ChannelType::live, {a, b}}});
    expectRows(list, std::vector<QString>{"Aish TV", "Adesso TV"});
    // The same two positions now hold other channels. The rows are reused, and they must drop the
    // first channels' logos and programmes.
    binding->setValue({{ChannelType::live, {c, d}}});
    expectRows(list, std::vector<QString>{"AgroBrasil TV", "Nova TV Agrotour"});
    binding->setValue({{ChannelType::live, {a, b}}});
    expectRows(list, std::vector<QString>{"Aish TV", "Adesso TV"});
    // The same channels in a new order, one more than before. Each row must follow its channel,
    // not its position.
    binding->setValue({{ChannelType::live, {b, c, a}}});
    expectRows(list, std::vector<QString>{"Adesso TV", "AgroBrasil TV", "Aish TV"});
}

// Rows scrolled away and back read no programme they had already loaded.
TEST_F(ChannelsViewQml, ARowScrolledAwayAndBackReadsNoProgrammeAgain) {
    load("search");
    std::vector<Channel> live;
    // Forty channels, each with its own logo and a programme on air, more than a screen holds.
    for (int number = 0; number < 40; ++number) {
        live.push_back(
            liveChannel(QStringLiteral("Channel %1").arg(number), QStringLiteral("Show %1").arg(number)));
    }
    binding->setValue({{ChannelType::live, live}});
    expectRows(list, std::nullopt);
    const auto rowsAtTop = liveRows(list).size();
    // If every row were made at the top, scrolling back would prove nothing.
    ASSERT_LT(rowsAtTop, live.size()) << "the end of the list is not made yet";

    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // The wait ends only when the last channel's row is shown and every row shown is right, so all
    // reads for the end have happened.
    ASSERT_TRUE(QmlScene::processUntil([&] {
        const auto rows = liveRows(list);
        return !rows.empty() && rowsMismatch(list, std::nullopt).empty() &&
               rows.back()
                       ->property("contentItem")
                       .value<QQuickItem*>()
                       ->property("channel")
                       .value<Channel>()
                       .id == live.back().id;
    }));
    // The count after the end is reached. Going back to the top must add nothing to it.
    const auto readsAfterTheEnd = programmeReads.load();

    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    expectRows(list, std::nullopt);
    ASSERT_EQ(liveRows(list)
                  .front()
                  ->property("contentItem")
                  .value<QQuickItem*>()
                  ->property("channel")
                  .value<Channel>()
                  .id,
              live.front().id);
    settle();
    // The settle gives any late read time to happen before the count is compared.
    EXPECT_EQ(programmeReads.load(), readsAfterTheEnd) << "the rows made again remembered their lines";
}

TEST_F(ChannelsViewQml, ALockedRowAsksAndARefusalShowsTheAlert) {
    load("combined");
    binding->setValue({{ChannelType::live, {listed(abcAlpha), listed(tabloid)}}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "liveRow").size() == 2; }));
    // The fixture's lock gate is told to refuse the next prompt.
    answer(false);
    // The second row is clicked, and its channel must be refused by the lock gate.
    click(all(list, "liveRow")[1]);
    ASSERT_TRUE(QmlScene::processUntil([&] {
        auto* alert = scene->findObject("lockedContentAlert");
        return alert && alert->property("visible").toBool();
    }));
    auto* alert = scene->findObject("lockedContentAlert");
    EXPECT_EQ(alert->property("title").toString(), "Locked content");
    EXPECT_EQ(alert->property("message").toString(), "This content cannot be played as it is locked.");
    // Exactly one prompt was shown for the click.
    EXPECT_EQ(prompts(), 1);
    // Accepting the alert must clear the view model's flag that shows it.
    QMetaObject::invokeMethod(alert, "accept");
    ASSERT_TRUE(QmlScene::processUntil([&] { return !viewModel->showChannelIsLockedAlert(); }));
}

TEST_F(ChannelsViewQml, TheContextMenuRunsTheActionsOfTheChannelAsListed) {
    load("recents");
    // The store's recents become the list's value. They hold one poster here.
    binding->setValue(run(channelsStore.getRecents(std::nullopt, "")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "posterCell").size() == 1; }));
    auto* cell = all(list, "posterCell")[0];
    // Emits pressAndHold on the cell, as a long press would, to open its menu.
    QMetaObject::invokeMethod(cell, "pressAndHold");
    auto* menu = scene->findObject("channelMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("visible").toBool(); }));
    std::vector<QString> texts;
    QQuickItem* remove = nullptr;
    // The menu's items appear after it opens, so the lookup is repeated until the last item
    // exists.
    ASSERT_TRUE(QmlScene::processUntil([&] {
        remove = scene->find("channelMenu_deleteRecent");
        return remove != nullptr;
    }));
    // The items are looked up by name in this order, so the texts are checked in this order as
    // well.
    for (const auto* name : {"channelMenu_play", "channelMenu_favourite", "channelMenu_deleteRecent",
                             "channelMenu_lockUnlock"}) {
        auto* item = scene->find(name);
        ASSERT_TRUE(item) << name;
        texts.push_back(item->property("text").toString());
    }
    EXPECT_EQ(texts, (std::vector<QString>{"Play", "Remove from favourites", "Remove from recents", "Lock"}));
    // The longest title is not cut by the style's fixed menu width.
    EXPECT_GE(remove->width(), remove->implicitWidth());
    // Removing the recent must take the poster out of the list and leave only the Live header.
    QMetaObject::invokeMethod(remove, "triggered");
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "posterCell").empty(); }));
    EXPECT_EQ(headers(), std::vector<QString>{"Live"});
}

TEST_F(ChannelsViewQml, APosterOpensItsDetailScreenOnTheStack) {
    load("search");
    // A film and a series, so the second poster is the series and opens the series screen.
    binding->setValue(
        {{ChannelType::vod, {listed(meridian)}}, {ChannelType::tvSerie, {listed(hollowTide[0])}}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "posterCell").size() == 2; }));
    click(all(list, "posterCell")[1]);
    auto* stack = scene->root()->property("stack").value<QQuickItem*>();
    // A depth of 2 means the detail screen was pushed onto the list's stack.
    ASSERT_TRUE(QmlScene::processUntil([&] { return stack->property("depth").toInt() == 2; }));
    auto* detail = scene->find("tvSerieDetailView");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property("channel").value<Channel>(), listed(hollowTide[0]));
}

TEST_F(ChannelsViewQml, ScrollingFiftyThousandFilmsKeepsTheDelegatesFew) {
    load("search");
    std::vector<Channel> films;
    // 50,000 films with fresh ids and no pictures, so delegate creation alone is measured.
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
    // Over a million pixels of content confirm that the whole list is laid out as one long height.
    ASSERT_GT(contentHeight, 1e6);
    std::size_t created = 0;
    std::size_t mostAlive = 0;
    constexpr int jumps = 120;
    // 119 jumps to even fractions of the height, then a last jump to the end. One processEvents
    // per jump gives the list a single turn of the event loop to make its cells.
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
            // A dynamic property marks each cell the first time it is seen, so `created` counts
            // distinct delegate objects and not sightings.
            if (!cell->property("counted").isValid()) {
                cell->setProperty("counted", true);
                ++created;
            }
            alive += cell->isVisible() ? 1 : 0;
        }
        // The peak counts every cell the list holds, hidden reusable ones included.
        mostAlive = std::max(mostAlive, cells.size());
    }
    // The last row is made and in view.
    const auto lastRow = list->property("count").toInt() - 1;
    ASSERT_TRUE(QmlScene::processUntil([&] {
        QQuickItem* last = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last), Q_ARG(int, lastRow));
        const auto contentY = list->property("contentY").toReal();
        // The last row is made and overlaps the viewport from contentY to contentY plus the list's
        // height.
        return last && last->y() + last->height() > contentY && last->y() < contentY + list->height();
    }));
    // 2 columns at this width; a screenful is a handful of rows.
    EXPECT_LE(mostAlive, 60u);
    // At most 30 new cells per jump, that is 3600 in all.
    EXPECT_LE(created, std::size_t(jumps) * 30) << "of 50,000 films";
    std::cout << "[ channel list ] 50,000 films: at most " << mostAlive << " cells alive, " << created
              << " made over " << jumps << " jumps\n";
}

// A long list driven by the keys alone: one Tab stop whose current cell the arrows, Page Up and
// Down, Home and End move through the live rows and the grid of posters, shown below the pinned
// header even far down the list.
TEST_F(ChannelsViewQml, TheKeysMoveTheCurrentCellThroughTheRowsAndThePostersAndShowIt) {
    load("search");
    // 200 live rows, 101 films and 20 series. The odd film count leaves the last row of films with
    // a single poster.
    binding->setValue({{ChannelType::live, numbered(ChannelType::live, "Live", 200)},
                       {ChannelType::vod, numbered(ChannelType::vod, "Film", 101)},
                       {ChannelType::tvSerie, numbered(ChannelType::tvSerie, "Serie", 20)}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return !all(list, "liveRow").empty(); }));
    ASSERT_EQ(viewModel->columns(), 2) << "two posters a row at this width";
    const auto liveRow = all(list, "liveRow").front();
    // A page is as many whole live rows as fit, with the division truncated. For example, a 560
    // high list with 72 high rows gives 7, and Page Down goes from Live 0 to Live 7.
    const auto page = int(list->height() / liveRow->height());
    const auto live = [](int number) {
        return QStringLiteral("Live %1").arg(number);
    };

    auto* filter = scene->find("channelsFilterButton");
    // The keys start on the filter button, so the first Tab goes into the list.
    filter->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(marks().empty()) << "no mark while the list has not the keys";
    const struct {
        const char* name;
        Qt::Key key;
        QString marked;
    } steps[] = {
        {"Tab into the list", Qt::Key_Tab, live(0)},
        {"Down", Qt::Key_Down, live(1)},
        {"Up", Qt::Key_Up, live(0)},
        {"Up at the top", Qt::Key_Up, live(0)},
        {"Page Down", Qt::Key_PageDown, live(page)},
        {"Page Down again", Qt::Key_PageDown, live(2 * page)},
        {"Page Up", Qt::Key_PageUp, live(page)},
        {"Left on a live row", Qt::Key_Left, live(page)},
        {"Right on a live row", Qt::Key_Right, live(page)},
        {"End: the last poster", Qt::Key_End, "Serie 19"},
        {"Left", Qt::Key_Left, "Serie 18"},
        {"Left into the row above", Qt::Key_Left, "Serie 17"},
        {"Right into the row below", Qt::Key_Right, "Serie 18"},
        {"Down at the bottom", Qt::Key_Down, "Serie 18"},
        {"Up", Qt::Key_Up, "Serie 16"},
        {"Home", Qt::Key_Home, live(0)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        press(step.key);
        // After every key the list still has the keys, one cell is marked and that cell lies
        // wholly in view.
        EXPECT_TRUE(listHasTheKeys());
        EXPECT_EQ(marked(), step.marked);
        EXPECT_EQ(markOutOfView(), "");
    }
    // From the last poster up to the films: Up and Down keep the column as far as the row reached
    // has it.
    press(Qt::Key_End);
    for (int row = 0; row < 10; ++row) {
        press(Qt::Key_Up);
    }
    EXPECT_EQ(marked(), "Film 100") << "the last row of films has one poster";
    const struct {
        Qt::Key key;
        const char* marked;
    } inTheGrid[] = {{Qt::Key_Up, "Film 98"},
                     {Qt::Key_Right, "Film 99"},
                     {Qt::Key_Down, "Film 100"},
                     {Qt::Key_Right, "Serie 0"},
                     {Qt::Key_Left, "Film 100"}};
    for (const auto& step : inTheGrid) {
        SCOPED_TRACE(step.marked);
        press(step.key);
        EXPECT_EQ(marked(), step.marked);
        EXPECT_EQ(markOutOfView(), "");
    }

    // Tab leaves the list: its rows are no stops of their own.
    press(Qt::Key_Tab);
    EXPECT_FALSE(listHasTheKeys());
    EXPECT_TRUE(marks().empty());
}

// Return and Space do what a click does, the Menu key and Shift+F10 open the current cell's menu at
// it, and a list that changes under the current cell keeps a valid one.
TEST_F(ChannelsViewQml, TheKeysActOnTheCurrentCellAndItStaysValidWhenTheListChanges) {
    load("recents");
    // The recents view, with sixty live rows and nine films.
    binding->setValue({{ChannelType::live, numbered(ChannelType::live, "Live", 60)},
                       {ChannelType::vod, numbered(ChannelType::vod, "Film", 9)}});
    ASSERT_TRUE(QmlScene::processUntil([&] { return !all(list, "liveRow").empty(); }));
    scene->find("channelsFilterButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    press(Qt::Key_End);
    // End marks the last cell, Film 8.
    ASSERT_EQ(marked(), "Film 8");

    // Fewer rows: the current cell is the last one left, never a row that is gone.
    auto live = numbered(ChannelType::live, "Live", 2);
    live.push_back(listed(tabloid));
    binding->setValue({{ChannelType::live, live}, {ChannelType::vod, numbered(ChannelType::vod, "Film", 3)}});
    EXPECT_TRUE(QmlScene::processUntil([&] { return marked() == "Film 2"; })) << marked().toStdString();
    const struct {
        Qt::Key key;
        const char* marked;
    } steps[] = {{Qt::Key_Up, "Film 0"},
                 {Qt::Key_Right, "Film 1"},
                 {Qt::Key_Up, "Tabloid TV"},
                 {Qt::Key_Right, "Tabloid TV"},
                 {Qt::Key_Down, "Film 0"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.marked);
        press(step.key);
        EXPECT_EQ(marked(), step.marked);
    }

    // Return on a poster opens its screen; Escape comes back to it.
    auto* stack = scene->root()->property("stack").value<QQuickItem*>();
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return stack->property("depth").toInt() == 2; }));
    auto* detail = scene->find("vodChannelDetailView");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property("channel").value<Channel>().name, "Film 0");
    // Escape is pressed only once the stack has finished its push transition.
    ASSERT_TRUE(QmlScene::processUntil([&] { return !stack->property("busy").toBool(); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return stack->property("depth").toInt() == 1 && !stack->property("busy").toBool(); }));
    // After the pop the keys come back to the list, and Film 0 is still the current cell.
    EXPECT_TRUE(listHasTheKeys()) << "the keys are back on the list";
    EXPECT_EQ(marked(), "Film 0");

    // The menu keys open the current cell's menu at the cell.
    auto* menu = scene->findObject("channelMenu");
    ASSERT_TRUE(menu);
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } menuKeys[] = {{"Menu", Qt::Key_Menu, Qt::NoModifier}, {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& keys : menuKeys) {
        SCOPED_TRACE(keys.name);
        // Each pass starts from Film 0. Down marks Film 2, the cell the menu must open at.
        press(Qt::Key_Down);
        ASSERT_EQ(marked(), "Film 2");
        ASSERT_EQ(marks().size(), 1u);
        auto* mark = marks().front();
        // The cell's rectangle in the scene, taken before the menu opens.
        const auto cellArea = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
        press(keys.key, keys.modifiers);
        ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
        EXPECT_EQ(menu->property("channel").value<Channel>().name, "Film 2");
        auto* menuItem = qobject_cast<QQuickItem*>(menu->property("contentItem").value<QObject*>());
        ASSERT_TRUE(menuItem);
        // The menu's contentItem origin must fall inside the cell's rectangle.
        const auto menuAt = menuItem->mapToScene(QPointF(0, 0));
        EXPECT_TRUE(cellArea.contains(menuAt))
            << "the menu opens at the cell, not at " << menuAt.x() << "," << menuAt.y();
        press(Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([&] { return !menu->property("visible").toBool(); }));
        EXPECT_TRUE(listHasTheKeys());
        // Up goes back to Film 0 for the next pass.
        press(Qt::Key_Up);
    }

    // On a live row: Return plays, and so does the menu's Play chosen by the keys.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    ASSERT_EQ(marked(), "Live 1");
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->playingChannel().has_value(); }));
    EXPECT_EQ(viewModel->playingChannel()->name, "Live 1");
    // Clears the playing channel, so the next play can be told apart.
    viewModel->playerClosed();
    press(Qt::Key_Up);
    press(Qt::Key_Menu);
    ASSERT_TRUE(QmlScene::processUntil([&] { return menu->property("opened").toBool(); }));
    // Return in the opened menu picks its first item, Play, for the current row, Live 0.
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->playingChannel().has_value(); }));
    EXPECT_EQ(viewModel->playingChannel()->name, "Live 0");
    viewModel->playerClosed();
    // Space on a locked channel asks the lock gate first, as a click does.
    ASSERT_TRUE(QmlScene::processUntil([&] { return !menu->property("visible").toBool(); }));
    // From Live 0, two Downs reach the locked Tabloid TV.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(marked(), "Tabloid TV");
    answer(false);
    press(Qt::Key_Space);
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->showChannelIsLockedAlert(); }));
    EXPECT_EQ(prompts(), 1);
    // A refused gate shows the alert and plays nothing.
    EXPECT_FALSE(viewModel->playingChannel().has_value());
}

// The current cell's mark in a real picture, light and dark: the accent colour all round the row and
// the poster, not cut by the list's edge.
TEST_F(ChannelsViewQml, TheMarkOfTheCurrentCellIsDrawnWholeInLightAndDark) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        load("search");
        scene->root()->setProperty("dark", dark);
        // Two live rows and four films, so both kinds of cell can be marked.
        binding->setValue({{ChannelType::live, {listed(abcAlpha), listed(tabloid)}},
                           {ChannelType::vod, numbered(ChannelType::vod, "Film", 4)}});
        ASSERT_TRUE(QmlScene::processUntil([&] { return all(list, "posterCell").size() == 4; }));
        scene->find("channelsFilterButton")->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        // Tab marks the first live row. The first Down marks the second row and the second Down
        // the first poster, and each mark is checked in turn.
        for (const auto& [key, name] : {std::pair{Qt::Key_Down, "row"}, std::pair{Qt::Key_Down, "poster"}}) {
            press(key);
            settle();
            ASSERT_EQ(markOutOfView(), "");
            ASSERT_EQ(marks().size(), 1u);
            auto* mark = marks().front();
            const auto image = scene->window().grabWindow();
            // The accent colour is read from the frame's own border, so the check follows the
            // theme.
            const auto accent = mark->property("border").value<QObject*>()->property("color").value<QColor>();
            const auto area = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
            // The middle of each side, one pixel inside the frame's outer edge.
            const QPoint sides[] = {{int(area.center().x()), int(area.top()) + 1},
                                    {int(area.center().x()), int(area.bottom()) - 1},
                                    {int(area.left()) + 1, int(area.center().y())},
                                    {int(area.right()) - 1, int(area.center().y())}};
            for (const auto& side : sides) {
                // The colours are compared by name, that is as #rrggbb, so alpha plays no part.
                EXPECT_EQ(QColor(image.pixel(side)).name(), accent.name())
                    << name << " at " << side.x() << "," << side.y();
            }
            keepPicture(QStringLiteral("channels-keyboard-%1-%2.png").arg(name, dark ? "dark" : "light"));
        }
    }
}

// `sceneSection` must be a context property before this is loaded, because the page's section
// binds to it.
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

// Reuses ChannelsViewQml's stores, servers and row checks for the section screen, loaded through
// loadSection in place of load.
class CombinedChannelsViewQml : public ChannelsViewQml {
protected:
    bool loadSection(const Section& section) {
        // The test hands the section to the scene as the split browser would.
        scene->engine().rootContext()->setContextProperty("sceneSection", QVariant::fromValue(section));
        if (!scene->load(combinedScene)) {
            return false;
        }
        page = scene->root()->property("page").value<QQuickItem*>();
        // A null page leaves the view model null, and the load counts as failed.
        viewModel = page ? page->property("viewModel").value<CombinedChannelsViewModel*>() : nullptr;
        return viewModel != nullptr;
    }
    Section section(const TVKDB::Uuid& id, const char* name, bool isLocked = false) const {
        Section value;
        // The database id becomes the model's uuid through RecordConversion.
        value.id = RecordConversion::uuid(id);
        value.name = name;
        value.isLocked = isLocked;
        return value;
    }
    bool shows(const char* name) const {
        // False both when no item has that name and when it is hidden.
        auto* item = scene->find(name);
        return item && item->isVisible();
    }

    QQuickItem* page = nullptr;
    // Hides the base's ChannelsViewModel pointer of the same name. The tests of this fixture use
    // this one.
    CombinedChannelsViewModel* viewModel = nullptr;
};

TEST_F(CombinedChannelsViewQml, AnOpenSectionShowsItsChannelsUnderItsName) {
    ASSERT_TRUE(loadSection(section(news, "News")));
    // No placeholder means the section's channels are in.
    ASSERT_TRUE(QmlScene::processUntil(
        [&] { return viewModel->placeholder() == CombinedChannelsPlaceholder::none; }));
    EXPECT_EQ(scene->find("combinedChannelsTitle")->property("text").toString(), "News");
    EXPECT_TRUE(shows("combinedChannelsList"));
    EXPECT_FALSE(shows("combinedChannelsPlaceholder"));
    EXPECT_FALSE(shows("combinedChannelsBusy"));

    auto* search = scene->find("combinedChannelsSearch");
    // Setting text from code does not emit textEdited, so the signal is emitted by hand, as typing
    // would.
    search->setProperty("text", "zzz");
    QMetaObject::invokeMethod(search, "textEdited");
    // The search's own placeholder shows, not the section's.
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
    // Raw value -1 shows all three types. The sequence ends on Movies again, so a header reused
    // from the full list must be renamed to the type it now heads.
    for (const auto& [rawValue, titles] :
         {std::pair{1, std::vector<std::string>{"Movies"}},
          std::pair{2, std::vector<std::string>{"Tv Series"}}, std::pair{0, std::vector<std::string>{"Live"}},
          std::pair{-1, std::vector<std::string>{"Live", "Movies", "Tv Series"}},
          std::pair{1, std::vector<std::string>{"Movies"}}}) {
        SCOPED_TRACE(rawValue);
        filter->setRawValue(rawValue);
        // The wait's result is ignored, so the EXPECT below shows the headers as they stand.
        QmlScene::processUntil([&] { return shownHeaders() == titles; });
        EXPECT_EQ(shownHeaders(), titles);
    }
}

// Typed into the section's search and cleared again: every row keeps to its own channel.
// A search without results over a section scrolled down leaves no scroll bar over its placeholder.
TEST_F(CombinedChannelsViewQml, NoScrollBarStandsOverASearchWithoutResults) {
    // A section of thirty live channels, enough for the bar to show.
    const auto world = addSection(alpha, "World", 4);
    for (int order = 0; order < 30; ++order) {
        addChannel(world, ("Channel " + std::to_string(order)).c_str(), ChannelType::live, order,
                   "world." + std::to_string(order));
    }
    ASSERT_TRUE(loadSection(section(world, "World")));
    auto* list = scene->find("channelsList");
    auto* bar = scene->find("channelsScrollBar");
    ASSERT_TRUE(list && bar);
    ASSERT_TRUE(QmlScene::processUntil([&] { return list->property("count").toInt() == 30; }));
    auto* handle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(QmlScene::processUntil([&] { return handle->opacity() == 1.0; }));
    list->forceActiveFocus(Qt::TabFocusReason);
    // Twelve Downs from the focused list scroll it down before the search.
    for (int row = 0; row < 12; ++row) {
        press(Qt::Key_Down);
    }
    settle();
    // "zzzz" matches none of the section's channels.
    type(scene->find("combinedChannelsSearch"), "zzzz");
    // From the moment the rows are gone, through the time the bar would take to fade.
    ASSERT_TRUE(QmlScene::processUntil([&] { return list->property("count").toInt() == 0; }));
    QElapsedTimer watched;
    watched.start();
    bool drawn = false;
    // For a second and a half, a frame is rendered and the bar checked every ten milliseconds or
    // so. A single frame with the handle showing fails the test.
    while (watched.elapsed() < 1500 && !drawn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        scene->renderFrame();
        drawn = bar->isVisible() && handle->opacity() > 0.0;
    }
    EXPECT_FALSE(drawn) << "policy " << bar->property("policy").toInt() << ", size "
                        << bar->property("size").toReal() << ", content "
                        << list->property("contentHeight").toReal() << " in " << list->height();
    EXPECT_TRUE(shows("combinedChannelsSearchPlaceholder"));
}

TEST_F(CombinedChannelsViewQml, TheSectionsSearchLeavesEachRowWithItsOwnChannel) {
    const auto world = addSection(alpha, "World", 4);
    // Eight channels with logos, two without a programme, so both kinds of programme line are
    // checked after the search.
    const std::vector<std::pair<const char*, const char*>> listed{
        {"Aish TV", "Torah Talk"},       {"Adesso TV", "Telegiornale"},
        {"AgroBrasil TV", "Campo Hoje"}, {"Bloomberg", "Markets"},
        {"Nova TV Agrotour", ""},        {"Zee One", "Film"},
        {"Eurosport 1", "Tennis"},       {"Rai 1", ""},
    };
    std::vector<QString> everyone;
    for (std::size_t order = 0; order < listed.size(); ++order) {
        // Each channel gets its logo and programme in the database before the section loads.
        giveLogo(addChannel(world, listed[order].first, ChannelType::live, std::int64_t(order),
                            "world." + std::to_string(order)),
                 QString::fromUtf8(listed[order].second));
        everyone.push_back(QString::fromUtf8(listed[order].first));
    }
    ASSERT_TRUE(loadSection(section(world, "World")));
    auto* list = scene->find("channelsList");
    expectRows(list, everyone);

    auto* search = scene->find("combinedChannelsSearch");
    // "Agro" matches two of the eight channels.
    type(search, "Agro");
    expectRows(list, std::vector<QString>{"AgroBrasil TV", "Nova TV Agrotour"});
    // Four Backspaces clear "Agro", and all eight rows must come back, each with its own channel.
    erase(search, 4);
    expectRows(list, everyone);
}

TEST_F(CombinedChannelsViewQml, ARefusedLockedSectionShowsTheLockedPlaceholderAlone) {
    // The refusal is set before the load, so the gate that opens with the section is refused.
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
    // With every task ended, the lock still stands and only the single prompt was shown.
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->runningTasks() == 0; }));
    EXPECT_EQ(prompts(), 1) << "one gate for the appearance";
    EXPECT_TRUE(viewModel->isLocked());
}

TEST_F(CombinedChannelsViewQml, AnEmptySectionSaysSo) {
    ASSERT_TRUE(loadSection(section(empty, "Empty")));
    // The placeholder is checked once no task of the view model is still running.
    ASSERT_TRUE(QmlScene::processUntil([&] { return viewModel->runningTasks() == 0; }));
    ASSERT_TRUE(shows("combinedChannelsPlaceholder"));
    EXPECT_EQ(scene->find("combinedChannelsPlaceholder")->property("title").toString(), "No channels");
}

// The section's screen over a store with one reader that the test stops at chosen queries.
class HeldSectionLoadQml : public CombinedChannelsViewQml {
protected:
    // The base constructors have already built a scene over the fixture's store. That scene is
    // destroyed and a new one is built over heldStore, so every section query goes through the
    // held reader.
    HeldSectionLoadQml() {
        AppStores stores;
        stores.channelsStore = &heldStore;
        stores.authStore = &authStore;
        stores.programmesStore = &programmesStore;
        stores.channelImageStore = &imageStore;
        scene.reset();
        scene = std::make_unique<QmlScene>(stores, QSize(480, 640));
        scene->environment().setScreenReporter(&screenReporter);
        scene->engine().setNetworkAccessManagerFactory(&pipeline);
    }

    // A single reader, so a query the hold stops keeps any later read waiting behind it.
    AsyncDatabase oneReader{*appDatabase, 1};
    ChannelsStore heldStore{oneReader, nullptr};
    // Constructed after the reader it holds.
    testsupport::ReaderHold hold{oneReader};
};

// Typed into while the section still loads: the search stops the load, and the busy indicator
// stands until the search's rows are in; "no results" never shows for a search not yet answered.
TEST_F(HeldSectionLoadQml, ASearchTypedWhileTheSectionLoadsKeepsTheBusyIndicatorUntilItAnswers) {
    using Point = testsupport::ReaderHold::Point;
    // Two stops: the section load's query and the search's LIKE query, each at the moment it
    // starts.
    hold.stopAt("s.Id=:sectionId", Point::queryStarts);
    hold.stopAt("LIKE", Point::queryStarts);
    ASSERT_TRUE(loadSection(section(news, "News")));
    ASSERT_TRUE(hold.waitStopped()) << "the load's first query";
    // The load is stopped at its first query, so the busy indicator must be up.
    ASSERT_TRUE(QmlScene::processUntil([&] { return shows("combinedChannelsBusy"); }));
    std::vector<std::string> placeholders;
    // Records every placeholder change from here on, to show that none came between the busy
    // indicator and the rows.
    QObject::connect(viewModel, &CombinedChannelsViewModel::placeholderChanged, viewModel,
                     [&] { placeholders.push_back(viewModel->placeholderName().toStdString()); });

    type(scene->find("combinedChannelsSearch"), "tab");
    // With the load released, the search is the next query to reach the hold.
    hold.release();
    // The stopped load has ended; the search stands at its query's start.
    ASSERT_TRUE(hold.waitStopped()) << "the search's query";
    // A frame is rendered so the visibility checks see what would be drawn.
    scene->renderFrame();
    EXPECT_TRUE(shows("combinedChannelsBusy"));
    EXPECT_FALSE(shows("combinedChannelsSearchPlaceholder"));
    EXPECT_FALSE(shows("combinedChannelsPlaceholder"));

    hold.release();
    auto* list = scene->find("channelsList");
    ASSERT_TRUE(list);
    // The search "tab" answers with one channel, Tabloid TV.
    expectRows(list, std::vector<QString>{"Tabloid TV"});
    EXPECT_FALSE(shows("combinedChannelsBusy"));
    EXPECT_FALSE(shows("combinedChannelsSearchPlaceholder"));
    // One change only, to "none": no "no results" placeholder showed in between.
    EXPECT_EQ(placeholders, std::vector<std::string>{"none"})
        << "from the busy indicator straight to the rows";
}

// The search tab alone, in a stack so that its screens can be pushed.
const char* searchScene = R"qml(
import QtQuick
import QtQuick.Controls
import Taloven

StackView {
    initialItem: SearchChannelsView {}
}
)qml";

// The search tab as typed into, key by key: each row shows its own channel's logo and programme.
TEST_F(ChannelsViewQml, TheSearchTabsRowsShowTheirOwnChannelsKeyByKey) {
    const auto world = addSection(beta, "World", 2);
    // Five channels, one without a programme. "Agro" matches two of them.
    const std::vector<std::pair<const char*, const char*>> listed{
        {"Aish TV", "Torah Talk"}, {"Adesso TV", "Telegiornale"}, {"AgroBrasil TV", "Campo Hoje"},
        {"Nova TV Agrotour", ""},  {"Zapping TV", "Jazz"},
    };
    for (std::size_t order = 0; order < listed.size(); ++order) {
        giveLogo(addChannel(world, listed[order].first, ChannelType::live, std::int64_t(order),
                            "world." + std::to_string(order)),
                 QString::fromUtf8(listed[order].second));
    }
    ASSERT_TRUE(scene->load(searchScene));
    auto* list = scene->find("channelsList");
    auto* search = scene->find("tabSearch");
    ASSERT_TRUE(list && search);
    // Before anything is typed, the list shows one row, the recent live channel.
    ASSERT_TRUE(QmlScene::processUntil([&] { return liveRows(list).size() == 1; }))
        << "the recent live channel";

    // Typing "A" matches more than four rows, and each one is checked against its own channel.
    type(search, "A");
    ASSERT_TRUE(QmlScene::processUntil([&] { return liveRows(list).size() > 4; }));
    expectRows(list, std::nullopt);
    // "gro" makes the search "Agro", which leaves the two matching rows in section order.
    type(search, "gro");
    expectRows(list, std::vector<QString>{"AgroBrasil TV", "Nova TV Agrotour"});
    // Three Backspaces go back to "A", and the rows must again show their own channels.
    erase(search, 3);
    ASSERT_TRUE(QmlScene::processUntil([&] { return liveRows(list).size() > 4; }));
    expectRows(list, std::nullopt);
}

} // namespace
} // namespace storestests
