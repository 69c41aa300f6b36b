/*
 * Keeps the test process's single QGuiApplication inside a gtest global environment. application()
 * builds it on the first call, and TearDown destroys it when the tests end. When XDG_RUNTIME_DIR
 * is unset or empty, a temporary folder is made first and exported as that variable; m_runtime
 * keeps the folder until the environment itself goes.
 */
#include "TestApplication.hpp"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {
namespace {

class ApplicationEnvironment final : public ::testing::Environment {
public:
    QGuiApplication& application() {
        if (!m_application) {
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
                m_runtime = std::make_unique<QTemporaryDir>();
                // The variable holds the folder's path, which stays on disk only as long as
                // m_runtime holds the QTemporaryDir.
                qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
            }
            m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
        }
        return *m_application;
    }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    // Qt needs argc and argv to stay valid for the application's whole life, so the name and the
    // array are members rather than locals.
    char m_name[18] = "taloven_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QGuiApplication> m_application;
};

// gtest owns registered environments and tears them down before main() returns.
ApplicationEnvironment* const environment =
    static_cast<ApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

} // namespace

QGuiApplication& application() {
    return environment->application();
}

} // namespace testsupport
