#include "platform/logging/QtMessageBridge.hpp"

#include <QString>
#include <atomic>
#include <cstring>

namespace platform::logging {
namespace {

// qInstallMessageHandler takes a plain function, so the active bridge's log is found here.
std::atomic<LogCenter*> activeLog{nullptr};

} // namespace

QtMessageBridge::QtMessageBridge(LogCenter& log)
    : m_log(log)
    , m_previous(nullptr) {
    activeLog.store(&m_log);
    m_previous = qInstallMessageHandler(&QtMessageBridge::handle);
}

QtMessageBridge::~QtMessageBridge() {
    qInstallMessageHandler(m_previous);
    activeLog.store(nullptr);
}

void QtMessageBridge::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogCenter* log = activeLog.load();
    if (!log) {
        return;
    }
    LogLevel level = LogLevel::info;
    switch (type) {
    case QtDebugMsg:
        return; // below the facade's level
    case QtInfoMsg:
        level = LogLevel::info;
        break;
    case QtWarningMsg:
        level = LogLevel::warning;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        level = LogLevel::error;
        break;
    }
    const bool synchronous = context.category && std::strcmp(context.category, synchronousCategory) == 0;
    log->log(level, message.toStdString(),
             SourceLocation{context.file ? context.file : "", context.function ? context.function : "",
                            context.line},
             synchronous);
}

} // namespace platform::logging
