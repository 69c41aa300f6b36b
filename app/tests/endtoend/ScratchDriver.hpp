/*
 * A self-contained gtest fixture that builds the app on a TestPlatform aimed at a LoopbackServer
 * and drives its QML window directly with QTest. Helpers search the visual tree by object name. An
 * item counts only when it is visible with nonzero size and opacity. Popups are also searched as
 * QObject children, since they sit outside the item tree. Every wait polls through waitUntil,
 * which pumps the event loop until a condition holds or 20 seconds pass. Clicks and drags first
 * call settle(), which waits for popup transitions to end.
 */
#pragma once
// Temporary: stands in for the shared harness until it is merged.

#include "app/TalovenApp.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// gtest picks up this overload for QString, so failed comparisons print the text in quotes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace scratch {

// Returns the condition checked once more after the loop, so a condition that turns true just as
// the deadline passes still counts. Each pass processes events for up to 20 ms.
inline bool waitUntil(const std::function<bool()>& condition, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

inline void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
    // Depth-first over visual children, hidden ones included; shown() judges visibility later.
    if (item->objectName() == name) {
        found.push_back(item);
    }
    for (auto* child : item->childItems()) {
        collect(child, name, found);
    }
}

// Popups declared inside items are those items' QObject children, outside the visual tree.
inline void collectObjects(QQuickItem* item, const QString& name, std::vector<QObject*>& found) {
    // Only direct children here, since the recursion goes through childItems. The duplicate check
    // stops an object that the window's own findChildren already found from being listed twice.
    for (auto* child : item->findChildren<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        if (std::find(found.begin(), found.end(), child) == found.end()) {
            found.push_back(child);
        }
    }
    for (auto* child : item->childItems()) {
        collectObjects(child, name, found);
    }
}

inline bool shown(QQuickItem* item) {
    // An item with zero opacity or zero size counts as not shown even when visible is true.
    return item->isVisible() && item->opacity() > 0 && item->width() > 0 && item->height() > 0;
}

class App : public ::testing::Test {
protected:
    explicit App(std::map<std::string, std::string, std::less<>> extra = {})
        : platform(settings(extra)) {
        testsupport::application();
        app = std::make_unique<TalovenApp>(platform.make());
        platform.markBulletinSeen();
    }
    std::map<std::string, std::string, std::less<>> settings(std::map<std::string, std::string, std::less<>> extra) {
        // emplace leaves alone any key the test already put in extra, so a test can override each
        // of these three defaults.
        extra.emplace("TALOVEN_SERVICE_ENV", "local");
        extra.emplace("TALOVEN_BASE_URL", server.baseUrl());
        extra.emplace("TALOVEN_API_CREDENTIAL", "YXBpOnRlc3Q=");
        return extra;
    }
    void show() {
        // An ASSERT in a void helper only returns from show(); the test goes on unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(app->showScene());
        app->window()->resize(1100, 720);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->window()));
    }
    QQuickWindow* window() const { return app->window(); }
    std::vector<QQuickItem*> all(const QString& name, QQuickItem* within = nullptr) const {
        std::vector<QQuickItem*> found;
        collect(within ? within : window()->contentItem(), name, found);
        return found;
    }
    QQuickItem* visible(const QString& name, QQuickItem* within = nullptr) const {
        // Returns the first shown match in depth-first order, or null.
        for (auto* item : all(name, within)) {
            if (shown(item)) {
                return item;
            }
        }
        return nullptr;
    }
    QQuickItem* waitFor(const QString& name, QQuickItem* within = nullptr) const {
        QQuickItem* found = nullptr;
        // The assignment inside the condition keeps the item from the last check; on time-out that
        // final check found none, so null is returned.
        waitUntil([&] { return (found = visible(name, within)) != nullptr; });
        return found;
    }
    QQuickItem* waitForText(const QString& name, const QString& text, QQuickItem* within = nullptr) const {
        QQuickItem* found = nullptr;
        waitUntil([&] {
            for (auto* item : all(name, within)) {
                if (shown(item) && item->property("text").toString() == text) {
                    found = item;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::vector<QObject*> objects(const QString& name) const {
        std::vector<QObject*> found;
        for (auto* object : window()->findChildren<QObject*>(name, Qt::FindChildrenRecursively)) {
            found.push_back(object);
        }
        // Adds popups found under items to the window's QObject children; the second walk skips
        // any object already listed.
        collectObjects(window()->contentItem(), name, found);
        return found;
    }
    // An opened popup (dialog, sheet, menu) of that object name.
    QObject* waitForPopup(const QString& name) const {
        QObject* found = nullptr;
        waitUntil([&] {
            for (auto* object : objects(name)) {
                // Waits for opened, not visible: a popup is visible from the start of its enter
                // transition but opened only once it ends.
                if (object->property("opened").toBool()) {
                    found = object;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    bool popupOpen(const QString& name) const {
        for (auto* object : objects(name)) {
            // Uses visible, so a popup that is still opening or closing counts as open here.
            if (object->property("visible").toBool()) {
                return true;
            }
        }
        return false;
    }
    QPoint centre(QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // No popup is fading in or out: input goes where it will go for the user.
    void settle() const {
        const auto still = [this] {
            // An empty name matches every object, so every popup under the window is checked.
            for (auto* popup : objects(QString())) {
                if (popup->inherits("QQuickPopup") && popup->property("visible").toBool() &&
                    !popup->property("opened").toBool()) {
                    return false;
                }
            }
            // Also waits for any overlay child that is visible but not yet fully opaque, that is,
            // mid-fade.
            for (auto* overlay : window()->contentItem()->childItems()) {
                if (!overlay->inherits("QQuickOverlay")) {
                    continue;
                }
                for (auto* child : overlay->childItems()) {
                    if (child->isVisible() && child->opacity() < 1) {
                        return false;
                    }
                }
            }
            return true;
        };
        // EXPECT rather than ASSERT: a popup that never settles is reported, but the click still
        // happens.
        EXPECT_TRUE(waitUntil(still));
    }
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(item, nullptr);
        settle();
        // Clicks the item's centre in scene coordinates, so if something else covers that point,
        // the click goes to that instead.
        QTest::mouseClick(window(), button, {}, centre(item));
        QCoreApplication::processEvents();
    }
    // Drags the flickable by `by` (the content moves with the pointer), slowly enough not to flick.
    void drag(QQuickItem* flickable, QPoint by) {
        settle();
        const auto start = centre(flickable);
        QTest::mousePress(window(), Qt::LeftButton, {}, start);
        // For by = (0, -200), each of the 20 moves advances 10 pixels after a 20 ms delay, about
        // 400 ms in all.
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(window(), start + by * step / steps, 20);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, {}, start + by, 20);
        // Waits for the flickable to stop moving so the next check sees where it ended.
        waitUntil([&] { return !flickable->property("moving").toBool(); });
    }
    void typeInto(QQuickItem* field, const QString& text) {
        click(field);
        // Focus is forced after the click, so the keys reach the field even if the click itself
        // did not focus it.
        field->forceActiveFocus();
        for (const QChar ch : text) {
            // Each character is sent as its toLatin1() key, so only Latin-1 text can be typed this
            // way.
            QTest::keyClick(window(), ch.toLatin1());
        }
    }
    void grab(const QString& file) {
        // TALOVEN_SCREENSHOT_DIR, when set, wins over the platform's root folder.
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", platform.root());
        EXPECT_TRUE(window()->grabWindow().save(QDir(folder).filePath(file)));
    }

    platform::http::testing::LoopbackServer server;
    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
};

} // namespace scratch
