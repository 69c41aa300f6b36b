#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/QtMessageBridge.hpp"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace platform::logging;

Q_LOGGING_CATEGORY(synchronousLog, "log-synchronous")

TEST(QtMessageBridge, RoutesQtMessagesAtTheFacadeLevel) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(sink);
    {
        QtMessageBridge bridge(log);
        qDebug("debug is below the facade's level");
        qInfo("an info");
        qWarning("a warning with http://user:pw@host/?k=v");
        qCritical("a critical"); // written before qCritical returns
        EXPECT_EQ(sink->records().size(), 3u);
    }
    qInfo("after the bridge is gone");
    log.flush();
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].level, LogLevel::info);
    EXPECT_EQ(records[0].text, "an info");
    EXPECT_EQ(records[1].level, LogLevel::warning);
    EXPECT_EQ(records[1].text, "a warning with http://***@host/?k=***");
    EXPECT_EQ(records[2].level, LogLevel::error);
    EXPECT_EQ(records[2].text, "a critical");
}

TEST(QtMessageBridge, SynchronousCategoryIsWrittenBeforeReturning) {
    auto sink = std::make_shared<CapturingSink>();
    LogCenter log;
    log.addSink(sink);
    QtMessageBridge bridge(log);
    qCInfo(synchronousLog) << "right now";
    EXPECT_EQ(sink->texts(), (std::vector<std::string>{"right now"}));
}

// Qt calls the handler without a lock of its own, so threads can be inside it while the bridge goes;
// the centre, destroyed right after the bridge, must never be reached by them.
TEST(QtMessageBridge, NoMessageReachesACentreDestroyedRightAfterItsBridge) {
    // Messages that find no bridge are dropped here rather than printed.
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // A long text keeps a thread long in the handler between finding the centre and using it.
    const QString text(1 << 20, QLatin1Char('x'));
    constexpr unsigned threadCount = 4;
    std::atomic<bool> finished{false};
    std::atomic<unsigned> sent{0};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < threadCount; ++i) {
        threads.emplace_back([&] {
            while (!finished.load()) {
                qWarning().noquote() << text;
                ++sent;
            }
        });
    }
    for (int round = 0; round < 40; ++round) {
        auto log = std::make_unique<LogCenter>();
        auto bridge = std::make_unique<QtMessageBridge>(*log);
        // Every thread is at work while this bridge is installed.
        const unsigned before = sent.load();
        while (sent.load() < before + threadCount) {
            std::this_thread::yield();
        }
        bridge.reset();
        log.reset();
    }
    finished.store(true);
    for (auto& thread : threads) {
        thread.join();
    }
    qInstallMessageHandler(previous);
}

} // namespace
