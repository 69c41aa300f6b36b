#include "platform/logging/QtMessageBridge.hpp"

#include <QString>
#include <atomic>
#include <cstring>
#include <mutex>

namespace platform::logging {
namespace {

// qInstallMessageHandler takes a plain function, so the active bridge's log is found here. Qt calls
// the handler without a lock of its own, even after another one was installed: a thread may have
// found the log just before the bridge goes, so the bridge counts the calls that use it and waits
// for them to end before its owner may destroy the log. Nothing here needs destroying, so a message
// during the process's exit finds it intact.
struct ActiveLog {
    std::mutex mutex; // over `log` and the calls' start
    LogCenter* log = nullptr;
    std::atomic<int> calls{0};
};
constinit ActiveLog activeLog;

// A call's claim on the active log; none once the bridge has gone.
class LogUse {
public:
    LogUse() {
        std::lock_guard lock(activeLog.mutex);
        m_log = activeLog.log;
        if (m_log) {
            ++activeLog.calls;
        }
    }
    ~LogUse() {
        if (m_log && --activeLog.calls == 0) {
            activeLog.calls.notify_all();
        }
    }
    LogUse(const LogUse&) = delete;
    LogUse& operator=(const LogUse&) = delete;

    LogCenter* log() const noexcept { return m_log; }

private:
    LogCenter* m_log = nullptr;
};

} // namespace

QtMessageBridge::QtMessageBridge(LogCenter& log)
    : m_log(log)
    , m_previous(nullptr) {
    {
        std::lock_guard lock(activeLog.mutex);
        activeLog.log = &m_log;
    }
    m_previous = qInstallMessageHandler(&QtMessageBridge::handle);
}

QtMessageBridge::~QtMessageBridge() {
    qInstallMessageHandler(m_previous);
    {
        std::lock_guard lock(activeLog.mutex);
        activeLog.log = nullptr;
    }
    // No call starts on the log any more; those under way end.
    for (int calls = activeLog.calls.load(); calls != 0; calls = activeLog.calls.load()) {
        activeLog.calls.wait(calls);
    }
}

void QtMessageBridge::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const LogUse use;
    LogCenter* log = use.log();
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
