// One running instance: a later start of the real app hands its link over the socket in a private
// runtime folder and ends with 0; the socket hears only its own user and at most 4 KiB.
#include "app/Instance/InstanceLock.hpp"
#include "app/Instance/InstanceSocket.hpp"
#include "app/Instance/LinkForwarder.hpp"
#include "app/Instance/LinkServer.hpp"
#include "app/Instance/PeerCredentials.hpp"
#include "database/AppDatabase.hpp"
#include "database/PlaylistDao.hpp"
#include "platform/sql/Record.hpp"
#include "support/BuildPaths.hpp"
#include "support/TestApplication.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The app's start-up under the address sanitizer on a busy machine can take most of a minute:
// these waits end on what they wait for or on the app's end, and the test's own time limit is
// their only bound.
bool waitUntilOrEnded(const QProcess& app, const std::function<bool()>& condition) {
    while (!condition()) {
        if (app.state() == QProcess::NotRunning) {
            return condition();
        }
        QTest::qWait(10);
    }
    return true;
}

void waitForEnd(const QProcess& app) {
    while (app.state() != QProcess::NotRunning) {
        QTest::qWait(10);
    }
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        ASSERT_TRUE(runtime.isValid());
        socketPath = QDir(runtime.path()).filePath("taloven-links");
    }

    // The app's environment: its folders, and the runtime folder with its link socket, in ours.
    QProcessEnvironment appEnvironment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("HOME", runtime.path());
        environment.insert("XDG_DATA_HOME", runtime.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", runtime.filePath("config"));
        environment.insert("XDG_CACHE_HOME", runtime.filePath("cache"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    // The app's data folder, and its database opened here too, to give the app playlists.
    QString dataFolder() const { return runtime.filePath("data/taloven"); }
    TVKDB::PlaylistDao store(std::string name, TVKDB::PlaylistProcesingState state) {
        TVKDB::PlaylistDao playlist;
        playlist.id = TVKDB::Uuid::random();
        playlist.m3uUrl = "http://lists.test/" + name + ".m3u";
        playlist.name = std::move(name);
        playlist.playlistProcessingState = state;
        database().write(
            [&playlist](platform::sql::Database& connection) { platform::sql::save(connection, playlist); });
        return playlist;
    }
    std::int64_t stateOf(const TVKDB::Uuid& id) {
        return database().read([&id](platform::sql::Database& connection) {
            return connection.fetchInt("SELECT PlaylistProcessingState FROM DbPlaylist WHERE Id = ?", {id})
                .value_or(-1);
        });
    }

    QTemporaryDir runtime;
    QString socketPath;

private:
    TVKDB::AppDatabase& database() {
        if (!m_database) {
            TVKDB::AppDatabaseSettings settings;
            settings.baseDirectory = dataFolder().toStdString();
            settings.log = [](TVKDB::LogLevel, std::string_view) {
            };
            m_database.emplace(TVKDB::AppDatabase::open(settings));
        }
        return *m_database;
    }

    std::optional<TVKDB::AppDatabase> m_database;
};

TEST_F(SingleInstanceTest, ALaterStartForwardsItsLinkAndEndsWithZero) {
    LinkServer server;
    ASSERT_TRUE(server.listen(socketPath)) << server.errorString().toStdString();
    QSignalSpy received(&server, &LinkServer::linkReceived);

    const QString link = "taloven://play?channelId=0f8fad5b-d9cb-469f-a165-70867728950e";
    QProcess later;
    // Were it to start up instead, it would do so in folders of its own.
    const auto environment = appEnvironment();
    later.setProcessEnvironment(environment);
    later.start(testsupport::appProgram(), {link});
    ASSERT_TRUE(later.waitForStarted(10000));
    waitForEnd(later);
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    ASSERT_TRUE(received.count() == 1 || received.wait(5000));
    EXPECT_EQ(received.at(0).at(0).toString(), link);
}

// The real app over a database that a killed run left with a playlist in state saving: the start
// stores it as error. While that instance runs and works on a playlist, a later start that hands
// its link over leaves that work alone.
TEST_F(SingleInstanceTest, OnlyTheRunningInstanceEndsTheWorkOfAKilledRun) {
    const auto environment = appEnvironment();
    const auto cutOff = store("Big", TVKDB::PlaylistProcesingState::saving);

    QProcess running;
    running.setProcessEnvironment(environment);
    running.start(testsupport::appProgram(), {});
    ASSERT_TRUE(running.waitForStarted(10000));
    ASSERT_TRUE(waitUntilOrEnded(running, [&] { return stateOf(cutOff.id) == 1; })) << "stored as error";
    // It listens for later starts once its window is up.
    ASSERT_TRUE(waitUntilOrEnded(running, [&] { return QFileInfo::exists(socketPath); }));

    // The running instance is downloading a playlist now.
    const auto atWork = store("Home", TVKDB::PlaylistProcesingState::downloading);

    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(testsupport::appProgram(), {"taloven://play?channelId=0f8fad5b-d9cb-469f-a165-70867728950e"});
    ASSERT_TRUE(later.waitForStarted(10000));
    waitForEnd(later);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_EQ(stateOf(atWork.id), 4) << "still downloading";
    EXPECT_EQ(running.state(), QProcess::Running);

    running.kill();
    ASSERT_TRUE(running.waitForFinished(10000));
}

// Two instances started at once, before either had its window up: the second one listened
// first, then the first one's window came up, and then the first one quit. A later start hands
// its link to the second one, which still runs, and leaves the playlist it works on alone.
TEST_F(SingleInstanceTest, TwoStartsAtOnceLeaveTheLaterStartsToTheOneStillRunning) {
    const auto environment = appEnvironment();
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    // The first instance, here in the test: its start-up found no other one and shared its claim.
    auto firstClaim = std::make_unique<InstanceLock>(dataFolder());
    ASSERT_TRUE(firstClaim->exclusive());
    firstClaim->share();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(testsupport::appProgram(), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(waitUntilOrEnded(second, [&] { return QFileInfo::exists(socketPath); }))
        << second.readAllStandardError().toStdString();
    // The second instance is downloading a playlist now.
    const auto atWork = store("Home", TVKDB::PlaylistProcesingState::downloading);

    // The first one's window comes up, then it quits.
    auto firstLinks = std::make_unique<LinkServer>();
    EXPECT_FALSE(firstLinks->listen(socketPath)) << "the second one's socket stays its own";
    firstLinks.reset();
    firstClaim.reset();

    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(testsupport::appProgram(), {"taloven://play?channelId=0f8fad5b-d9cb-469f-a165-70867728950e"});
    ASSERT_TRUE(later.waitForStarted(10000));
    // A later start that took the data over would store that playlist as error and go on running.
    waitUntilOrEnded(later, [&] { return stateOf(atWork.id) != 4; });
    EXPECT_EQ(stateOf(atWork.id), 4) << "still downloading";
    EXPECT_EQ(later.state(), QProcess::NotRunning);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);

    for (auto* instance : {&later, &second}) {
        instance->kill();
        instance->waitForFinished(10000);
    }
}

TEST_F(SingleInstanceTest, WithoutARunningInstanceNothingIsForwarded) {
    EXPECT_FALSE(LinkForwarder::forward(socketPath, "taloven://play"));
}

TEST_F(SingleInstanceTest, AStaleSocketFileIsTakenOver) {
    {
        LinkServer ended;
        ASSERT_TRUE(ended.listen(socketPath));
    }
    QFile stale(socketPath);
    if (!stale.exists()) {
        // Qt removed it; leave a file where the socket was.
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    LinkServer server;
    EXPECT_TRUE(server.listen(socketPath)) << server.errorString().toStdString();
}

// Only one instance listens at the path: a second one neither takes the socket over nor removes
// it when it goes. Once the owner has gone, the next one listens there.
TEST_F(SingleInstanceTest, ASecondServerLeavesTheOwnersSocketAlone) {
    auto owner = std::make_unique<LinkServer>();
    ASSERT_TRUE(owner->listen(socketPath)) << owner->errorString().toStdString();
    QSignalSpy received(owner.get(), &LinkServer::linkReceived);
    {
        LinkServer second;
        EXPECT_FALSE(second.listen(socketPath));
        EXPECT_FALSE(second.errorString().isEmpty());
        EXPECT_TRUE(LinkForwarder::forward(socketPath, "taloven://play?to=owner"));
    }
    EXPECT_TRUE(QFileInfo::exists(socketPath));
    EXPECT_TRUE(LinkForwarder::forward(socketPath, "taloven://play?to=owner-still"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 2; }, 5000));
    EXPECT_EQ(received.at(0).at(0).toString(), "taloven://play?to=owner");
    EXPECT_EQ(received.at(1).at(0).toString(), "taloven://play?to=owner-still");

    owner.reset();
    LinkServer next;
    EXPECT_TRUE(next.listen(socketPath)) << next.errorString().toStdString();
}

TEST_F(SingleInstanceTest, AnotherUsersPeerIsNotHeard) {
    int checks = 0;
    LinkServer server([&](qintptr) {
        ++checks;
        return false;
    });
    ASSERT_TRUE(server.listen(socketPath));
    QSignalSpy received(&server, &LinkServer::linkReceived);
    LinkForwarder::forward(socketPath, "taloven://play?channelId=0f8fad5b-d9cb-469f-a165-70867728950e");
    QTest::qWait(200);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(received.count(), 0);
}

TEST_F(SingleInstanceTest, MoreThanFourKibibytesWithoutANewlineIsDropped) {
    LinkServer server;
    ASSERT_TRUE(server.listen(socketPath));
    QSignalSpy received(&server, &LinkServer::linkReceived);

    QLocalSocket flood;
    flood.connectToServer(socketPath);
    ASSERT_TRUE(flood.waitForConnected(2000));
    flood.write(QByteArray(LinkForwarder::maximumMessage, 'a'));
    flood.write("\n");
    flood.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return flood.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(received.count(), 0);

    // The longest line that fits still arrives; so does an empty one (a start without a link).
    for (const auto& line : {QByteArray(LinkForwarder::maximumMessage - 1, 'b'), QByteArray()}) {
        QLocalSocket fits;
        fits.connectToServer(socketPath);
        ASSERT_TRUE(fits.waitForConnected(2000));
        fits.write(line + "\n");
        fits.flush();
        ASSERT_TRUE(received.wait(5000));
        EXPECT_EQ(received.last().at(0).toString().toUtf8(), line);
    }
}

TEST(PeerCredentialsTest, TheSameUserOnASocketPairAndNothingOnABadDescriptor) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerCredentials::isSameUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(PeerCredentials::isSameUser(-1));
    EXPECT_FALSE(PeerCredentials::isSameUser(pair[0]));
}

TEST(InstanceSocketTest, TheLinkIsTheFirstArgument) {
    EXPECT_EQ(InstanceSocket::launchLink({"taloven"}), QString());
    EXPECT_EQ(InstanceSocket::launchLink({"taloven", "taloven://play", "x"}), "taloven://play");
}

// The socket only goes into a runtime folder that is the user's alone; without one, none.
TEST(InstanceSocketTest, TheSocketNeedsAPrivateRuntimeFolder) {
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const auto folder = [&folders](const char* name, QFile::Permissions permissions) {
        const auto path = folders.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    };
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto privateFolder = folder("private", owner);
    const auto plainFile = folders.filePath("plain-file");
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* label;
        std::optional<QString> runtimeFolder;
        std::optional<QString> socket;
    };
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"missing", folders.filePath("missing"), std::nullopt},
        {"a plain file", plainFile, std::nullopt},
        {"others may enter", folder("shared", owner | QFile::ReadOther | QFile::ExeOther), std::nullopt},
        {"others may write", folder("open", owner | QFile::WriteOther | QFile::ExeOther), std::nullopt},
        {"the group may enter", folder("group", owner | QFile::ReadGroup | QFile::ExeGroup), std::nullopt},
        {"private", privateFolder, QDir(privateFolder).filePath("taloven-links")},
    };
    const auto saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.runtimeFolder) {
            qputenv("XDG_RUNTIME_DIR", c.runtimeFolder->toLocal8Bit());
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(InstanceSocket::path(), c.socket);
    }
    if (wasSet) {
        qputenv("XDG_RUNTIME_DIR", saved);
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

} // namespace
