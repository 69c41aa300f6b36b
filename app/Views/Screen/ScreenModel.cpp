/*
 * Routes a screen model's caught failures to the ScreenReporter of the QML engine's
 * AppEnvironment, or without one to a qCritical line. classBegin looks the reporter up only when
 * none is set, so one given through setReporter beforehand is kept. reportFailure and logFailure
 * fall back to the same line, while captureFailure does nothing without a reporter.
 */
#include "app/Views/Screen/ScreenModel.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "platform/crash/CapturedError.hpp"

#include <QDebug>
#include <QQmlEngine>
#include <string>

namespace {

// Without a reporter (a model made outside the app) the line still reaches Qt's log, which the app
// routes into its own.
void warnUnreported(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
                    std::string_view file, int line) {
    const auto captured = platform::crash::CapturedError::from(error);
    qCritical().noquote() << QString::fromStdString(std::string(file) + " " + std::string(function) + ":" +
                                                    std::to_string(line) + " " + std::string(prefix) +
                                                    captured.description);
}

} // namespace

ScreenModel::ScreenModel(QObject* parent)
    : QObject(parent) {}

void ScreenModel::classBegin() {
    if (m_reporter) {
        return;
    }
    if (auto* environment = AppEnvironment::of(qmlEngine(this))) {
        m_reporter = environment->screenReporter();
    }
}

void ScreenModel::reportFailure(const std::exception_ptr& error, std::string_view prefix,
                                std::string_view function, std::string_view file, int line) const {
    if (m_reporter) {
        m_reporter->report(error, prefix, function, file, line);
    } else {
        warnUnreported(error, prefix, function, file, line);
    }
}

void ScreenModel::captureFailure(const std::exception_ptr& error) const {
    // Without a reporter there is no crash report, and the line is left to the caller's later
    // logFailure.
    if (m_reporter) {
        m_reporter->capture(error);
    }
}

void ScreenModel::logFailure(const std::exception_ptr& error, std::string_view prefix,
                             std::string_view function, std::string_view file, int line) const {
    if (m_reporter) {
        m_reporter->log(error, prefix, function, file, line);
    } else {
        warnUnreported(error, prefix, function, file, line);
    }
}
