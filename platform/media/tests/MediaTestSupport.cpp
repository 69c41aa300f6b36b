/*
 * Gives every media test one QGuiApplication and one shared VlcInstance, both made lazily by a
 * gtest global environment that is registered on the first call. When XDG_RUNTIME_DIR is unset, a
 * temporary directory is made and exported before the application is built. TearDown releases the
 * libVLC instance before the application. Fixture paths are built from the TALOVEN_TEST_DATA
 * variable, and processUntil forwards to the shared test helper.
 */
#include "MediaTestSupport.hpp"

#include "platform/tests/support/ProcessUntil.hpp"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace platform::media::testing {

namespace {

class GuiEnvironment final : public ::testing::Environment {
public:
    QGuiApplication& application() {
        if (!m_application) {
            // The variable must be set before the application is built. m_runtime keeps the
            // directory, and so its path, alive for as long as the environment exists.
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
                m_runtime = std::make_unique<QTemporaryDir>();
                qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
            }
            m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
        }
        return *m_application;
    }
    // Made once with the dummy audio output and then handed to every caller until TearDown resets
    // it.
    std::shared_ptr<VlcInstance> instance() {
        if (!m_instance)
            m_instance = VlcInstance::shared({QStringLiteral("--aout=dummy")});
        return m_instance;
    }
    // Callers that still hold the shared_ptr keep their instance alive past this reset.
    void TearDown() override {
        m_instance.reset();
        m_application.reset();
    }

private:
    // QGuiApplication keeps references to argc and argv, so both are members that outlive it; argv
    // points into a writable buffer.
    int m_argc = 1;
    char m_name[12] = "media_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QGuiApplication> m_application;
    std::shared_ptr<VlcInstance> m_instance;
};

// The function-local static makes registration happen exactly once, on the first call.
GuiEnvironment& environment() {
    // gtest owns and deletes registered environments.
    static auto* registered = static_cast<GuiEnvironment*>(
        ::testing::AddGlobalTestEnvironment(std::make_unique<GuiEnvironment>().release()));
    return *registered;
}

} // namespace

QGuiApplication& application() {
    return environment().application();
}

std::shared_ptr<VlcInstance> instance() {
    return environment().instance();
}

QString fixturePath() {
    return qEnvironmentVariable("TALOVEN_TEST_DATA") + QStringLiteral("/tests/fixtures/test-pattern.mkv");
}

QUrl fixtureUrl() {
    return QUrl::fromLocalFile(fixturePath());
}

bool processUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return testsupport::processUntil(condition, timeout);
}

} // namespace platform::media::testing
