#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Captures the renderer discoverer's log lines as "<level> <text>" ("debug", "warning", "error")
// while it lives. One at a time; main thread.
class RendererLogCapture {
public:
    RendererLogCapture();
    ~RendererLogCapture();
    RendererLogCapture(const RendererLogCapture&) = delete;
    RendererLogCapture& operator=(const RendererLogCapture&) = delete;

    QStringList take();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler m_previous;
};
