#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/QtMessageBridge.hpp"

#include <QLoggingCategory>
#include <QtGlobal>
#include <gtest/gtest.h>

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

} // namespace
