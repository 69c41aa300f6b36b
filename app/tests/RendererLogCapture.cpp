#include "RendererLogCapture.hpp"

namespace {

QStringList captured;

} // namespace

RendererLogCapture::RendererLogCapture()
    : m_previous(qInstallMessageHandler(&RendererLogCapture::handle)) {
    captured.clear();
}

RendererLogCapture::~RendererLogCapture() {
    qInstallMessageHandler(m_previous);
}

QStringList RendererLogCapture::take() {
    return std::exchange(captured, {});
}

void RendererLogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "taloven.renderers") != 0)
        return;
    const char* level = type == QtDebugMsg ? "debug" : type == QtWarningMsg ? "warning" : "error";
    captured.append(QString::fromLatin1(level) + u' ' + message);
}
