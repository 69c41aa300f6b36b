#pragma once

#include "platform/logging/LogCenter.hpp"

#include <QtGlobal>

namespace platform::logging {

// Routes Qt's message handler (qDebug … qFatal, QML's console and warnings) into the LogCenter:
// the logging facade of the app. Its own level is info, so qDebug is dropped; critical and fatal
// messages, and messages of the category "log-synchronous", are written synchronously.
// One bridge at a time; the destructor puts the previous handler back and returns once no thread
// hands a message to the log any more, so that the log may be destroyed right after.
class QtMessageBridge {
public:
    explicit QtMessageBridge(LogCenter& log);
    ~QtMessageBridge();
    QtMessageBridge(const QtMessageBridge&) = delete;
    QtMessageBridge& operator=(const QtMessageBridge&) = delete;

    static constexpr const char* synchronousCategory = "log-synchronous";

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    LogCenter& m_log;
    QtMessageHandler m_previous;
};

} // namespace platform::logging
