#include "app/Views/Screen/ScreenModel.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"
#include "support/QmlScene.hpp"
#include "support/TestApplication.hpp"

#include <QCoreApplication>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Holds a read back until the test opens it.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

QCoro::Task<int> valueAfter(Gate& gate, int value, bool fail) {
    co_await qCoro(&gate, &Gate::opened);
    if (fail) {
        throw std::runtime_error("read failed");
    }
    co_return value;
}

// A view-model whose load writes into `written`, which outlives it.
class ProbeModel : public ScreenModel {
public:
    explicit ProbeModel(std::vector<int>& written)
        : m_written(written) {}

    QCoro::Task<> load(Gate& gate, int value, bool fail = false) {
        const auto guard = beginLoad();
        try {
            auto read = valueAfter(gate, value, fail);
            const int result = co_await std::move(read);
            if (!guard) {
                co_return;
            }
            m_written.push_back(result);
        } catch (...) {
            if (guard.isAlive()) {
                reportFailure(std::current_exception(),
                              "loading probe " + ScreenReporter::quoted(QString("Alpha")) + ": ", "load()",
                              "Views/ProbeView", 42);
            }
        }
    }

    QCoro::Task<> act(Gate& gate, int value) {
        const auto guard = beginAction();
        auto read = valueAfter(gate, value, false);
        const int result = co_await std::move(read);
        if (guard) {
            m_written.push_back(result);
        }
    }

    void logOnly() {
        try {
            throw std::runtime_error("no picture for https://user:secret@example.com/x");
        } catch (...) {
            logFailure(std::current_exception(),
                       "fetching channel URL for channel " +
                           ScreenReporter::quoted(QUuid("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}")) + ": ",
                       "body", "Views/ChannelImage", 66);
        }
    }

private:
    std::vector<int>& m_written;
};

// A view-model as QML makes it.
class QmlProbeModel : public ScreenModel {
    Q_OBJECT
public:
    using ScreenModel::ScreenModel;
};

class ScreenModelTest : public ::testing::Test {
protected:
    ScreenModelTest() {
        testsupport::application();
        log.addSink(sink);
    }

    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    ScreenReporter reporter{log, errorReporter};
    std::vector<int> written;
};

// Which of two overlapping loads writes, whatever order their reads finish in.
TEST_F(ScreenModelTest, TheLatestLoadWinsWhateverOrderTheReadsFinishIn) {
    for (const bool firstFinishesFirst : {true, false}) {
        written.clear();
        ProbeModel model(written);
        Gate first, second;
        auto firstLoad = model.load(first, 1);
        auto secondLoad = model.load(second, 2);
        if (firstFinishesFirst) {
            emit first.opened();
            emit second.opened();
        } else {
            emit second.opened();
            emit first.opened();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(written, std::vector<int>{2}) << "first finishes first: " << firstFinishesFirst;
    }
}

TEST_F(ScreenModelTest, ALoadThatEndsAfterTheScreenClosedWritesAndReportsNothing) {
    Gate gate, failing;
    auto model = std::make_unique<ProbeModel>(written);
    model->setReporter(&reporter);
    auto load = model->load(gate, 7);
    auto failingLoad = model->load(failing, 8, true);
    auto action = model->act(gate, 9);
    model.reset();
    emit gate.opened();
    emit failing.opened();
    QCoreApplication::processEvents();
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(crashReporter.captured().empty());
    EXPECT_TRUE(sink->records().empty());
}

TEST_F(ScreenModelTest, ActionsAreNotMadeStaleByLoads) {
    ProbeModel model(written);
    Gate actionGate, loadGate;
    auto action = model.act(actionGate, 3);
    auto load = model.load(loadGate, 4);
    emit loadGate.opened();
    emit actionGate.opened();
    QCoreApplication::processEvents();
    EXPECT_EQ(written, (std::vector<int>{4, 3}));
}

TEST_F(ScreenModelTest, AFailureGoesToTheCrashReporterAndOneErrorLine) {
    ProbeModel model(written);
    model.setReporter(&reporter);
    Gate gate;
    auto load = model.load(gate, 1, true);
    emit gate.opened();
    QCoreApplication::processEvents();
    log.flush();
    ASSERT_EQ(crashReporter.captured().size(), 1u);
    EXPECT_EQ(crashReporter.captured()[0].description, "read failed");
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    EXPECT_EQ(records[0].text, "loading probe \"Alpha\": read failed");
    EXPECT_EQ(records[0].source.file, "Views/ProbeView");
    EXPECT_EQ(records[0].source.function, "load()");
    EXPECT_EQ(records[0].source.line, 42);
    EXPECT_TRUE(written.empty());
}

TEST_F(ScreenModelTest, ALoggedFailureIsNotReportedAndItsAddressesAreRedacted) {
    ProbeModel model(written);
    model.setReporter(&reporter);
    model.logOnly();
    log.flush();
    EXPECT_TRUE(crashReporter.captured().empty());
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text.rfind(
                  "fetching channel URL for channel \"6F9619FF-8B86-D011-B42D-00CF4FC964FF\": ", 0),
              0u)
        << records[0].text;
    EXPECT_EQ(records[0].text.find("secret"), std::string::npos) << records[0].text;
    EXPECT_EQ(records[0].source.function, "body");
    EXPECT_EQ(records[0].source.line, 66);
}

TEST_F(ScreenModelTest, AModelMadeInQmlTakesTheReporterOfTheEnvironment) {
    qmlRegisterType<QmlProbeModel>("ScreenModelTests", 1, 0, "QmlProbeModel");
    testsupport::QmlScene scene;
    scene.environment().setScreenReporter(&reporter);
    ASSERT_TRUE(scene.load("import QtQuick\nimport ScreenModelTests\nItem { property QtObject model: "
                           "QmlProbeModel {} }"));
    auto* model = qobject_cast<QmlProbeModel*>(scene.root()->property("model").value<QObject*>());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->reporter(), &reporter);
}

TEST(LoadGuard, GenerationsAndLifetime) {
    LoadGeneration generation;
    auto owner = std::make_unique<QObject>();
    const auto first = generation.begin(owner.get());
    EXPECT_TRUE(first.isCurrent());
    const auto second = generation.begin(owner.get());
    EXPECT_FALSE(first.isCurrent());
    EXPECT_TRUE(first.isAlive());
    EXPECT_TRUE(second.isCurrent());
    const LoadGuard action(owner.get());
    owner.reset();
    EXPECT_FALSE(second.isCurrent());
    EXPECT_FALSE(second.isAlive());
    EXPECT_FALSE(action.isCurrent());
}

} // namespace

#include "ScreenModelTests.moc"
