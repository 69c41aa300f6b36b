#pragma once

#include "app/Views/Screen/LoadGuard.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <string_view>

// The base of the screens' view-models. Loads are QCoro tasks on the main thread that take a guard
// first and, after every co_await, write the view state only while `guard.isCurrent()`: the latest
// load wins and a closed screen is never written to. A load that reads through a store hands it
// `guard.cancellation()`, so that its read stops once a later load begins or the screen goes; the
// store then throws platform::sql::ReadCancelled, which is no failure: nothing to show or report.
// Failures go through reportFailure() (crash report and error line) or logFailure() (error line
// only). Made in QML, the model takes the reporter of the engine's AppEnvironment; tests set one
// with setReporter(). Main thread only.
class ScreenModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
public:
    explicit ScreenModel(QObject* parent = nullptr);

    const ScreenReporter* reporter() const noexcept { return m_reporter; }
    void setReporter(const ScreenReporter* reporter) noexcept { m_reporter = reporter; }

    void classBegin() override;
    void componentComplete() override {}

protected:
    // A new load: every guard handed out before becomes stale.
    LoadGuard beginLoad() { return m_loads.begin(this); }
    // An action (a button, a menu entry): guarded only against the model's end.
    LoadGuard beginAction() const { return LoadGuard(this); }

    void reportFailure(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
                       std::string_view file, int line) const;
    void logFailure(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
                    std::string_view file, int line) const;
    // The crash report of reportFailure() alone, for a failure whose line comes later (logFailure()).
    void captureFailure(const std::exception_ptr& error) const;

private:
    const ScreenReporter* m_reporter = nullptr;
    LoadGeneration m_loads;
};
