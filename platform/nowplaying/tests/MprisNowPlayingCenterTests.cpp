#include "MprisClient.hpp"
#include "PrivateBus.hpp"
#include "TestCoreApplication.hpp"
#include "platform/nowplaying/MprisNowPlayingCenter.hpp"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace platform::nowplaying;

const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString root = QStringLiteral("org.mpris.MediaPlayer2");

NowPlayingInfo film(PlaybackState state = PlaybackState::playing) {
    NowPlayingInfo info;
    info.title = QStringLiteral("Copper Meridian");
    info.mediaType = MediaType::movie;
    info.isLiveStream = false;
    info.playbackState = state;
    info.playbackRate = 1.0f;
    info.playbackDuration = 7200;
    info.playbackProgress = 0.25f;
    info.elapsedPlaybackTime = 1800.0f;
    return info;
}

class MprisOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        testCoreApplication("platform_nowplaying_tests");
        m_bus = std::make_unique<PrivateBus>();
        m_connection.emplace(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("player")));
        ASSERT_TRUE(m_connection->isConnected());
        center = std::make_unique<MprisNowPlayingCenter>(*m_connection);
        ASSERT_EQ(center->busName(), QStringLiteral("org.mpris.MediaPlayer2.taloven"));
        client = std::make_unique<MprisClient>(m_bus->address(), center->busName());
    }
    void TearDown() override {
        client.reset();
        center.reset();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("player"));
        m_bus.reset();
    }

    // Adds a handler for every command that writes the command into `received`.
    void recordCommands(const QObject* context) {
        for (const auto command : {RemoteCommand::play, RemoteCommand::pause, RemoteCommand::stop,
                                   RemoteCommand::skipForward, RemoteCommand::skipBackward}) {
            center->addHandler(command, context, [this, command] {
                received.push_back(command);
                return RemoteCommandStatus::success;
            });
        }
    }

    std::unique_ptr<PrivateBus> m_bus;
    std::optional<QDBusConnection> m_connection;
    std::unique_ptr<MprisNowPlayingCenter> center;
    std::unique_ptr<MprisClient> client;
    std::vector<RemoteCommand> received;
};

TEST_F(MprisOnPrivateBus, IntrospectionOffersBothInterfacesAndNoOpenUri) {
    const auto xml = client->introspect();
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.mpris.MediaPlayer2\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.mpris.MediaPlayer2.Player\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"PlayPause\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"Seek\"")));
    EXPECT_FALSE(xml.contains(QStringLiteral("OpenUri")));

    EXPECT_EQ(client->property(root, QStringLiteral("Identity")).toString(), QStringLiteral("Taloven"));
    EXPECT_EQ(client->property(root, QStringLiteral("DesktopEntry")).toString(), QStringLiteral("taloven"));
    EXPECT_TRUE(client->property(root, QStringLiteral("SupportedUriSchemes")).toStringList().isEmpty());
    EXPECT_FALSE(client->property(root, QStringLiteral("CanQuit")).toBool());
}

TEST_F(MprisOnPrivateBus, NothingPlayingIsStoppedWithEmptyMetadata) {
    EXPECT_EQ(client->property(player, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Stopped"));
    EXPECT_TRUE(client->metadata().isEmpty());
    EXPECT_EQ(client->property(player, QStringLiteral("Rate")).toDouble(), 1.0);
}

TEST_F(MprisOnPrivateBus, PublishedFilmReadsBackAndIsAnnounced) {
    center->setNowPlayingInfo(film(PlaybackState::paused));

    const auto metadata = client->metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Copper Meridian"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 7200LL * 1000000);
    EXPECT_EQ(metadata.value(QStringLiteral("taloven:mediaType")).toUInt(), 256u);
    EXPECT_FALSE(metadata.value(QStringLiteral("taloven:isLiveStream")).toBool());
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/taloven/Taloven/NowPlaying"));
    // Exactly these keys: no address of any kind.
    EXPECT_EQ(metadata.keys(), (QStringList{"mpris:length", "mpris:trackid", "taloven:isLiveStream",
                                            "taloven:mediaType", "xesam:title"}));
    EXPECT_EQ(client->property(player, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Paused"));
    // Paused: the position is the published elapsed time.
    EXPECT_EQ(client->property(player, QStringLiteral("Position")).toLongLong(), 1800LL * 1000000);

    ASSERT_TRUE(spinUntil([this] { return !client->changes().empty(); }));
    const auto& change = client->changes().front();
    EXPECT_EQ(change.interface, player);
    EXPECT_EQ(change.changed.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    EXPECT_EQ(change.changed.value(QStringLiteral("Metadata"))
                  .toMap()
                  .value(QStringLiteral("xesam:title"))
                  .toString(),
              QStringLiteral("Copper Meridian"));
}

TEST_F(MprisOnPrivateBus, PlayingPositionAdvancesFromThePublishedTimeWithinTheLength) {
    auto info = film(PlaybackState::playing);
    center->setNowPlayingInfo(info);
    const auto position = client->property(player, QStringLiteral("Position")).toLongLong();
    EXPECT_GE(position, 1800LL * 1000000);
    EXPECT_LE(position, 7200LL * 1000000);

    info.elapsedPlaybackTime = 7200.0f;
    center->setNowPlayingInfo(info);
    EXPECT_EQ(client->property(player, QStringLiteral("Position")).toLongLong(), 7200LL * 1000000);
}

TEST_F(MprisOnPrivateBus, LiveChannelBeforeItsFirstReportHasNoLength) {
    NowPlayingInfo info;
    info.title = QStringLiteral("ABC News");
    info.mediaType = MediaType::tvShow;
    info.isLiveStream = true;
    center->setNowPlayingInfo(info);

    const auto metadata = client->metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("taloven:mediaType")).toUInt(), 512u);
    EXPECT_TRUE(metadata.value(QStringLiteral("taloven:isLiveStream")).toBool());
    EXPECT_FALSE(metadata.contains(QStringLiteral("mpris:length")));
    EXPECT_EQ(client->property(player, QStringLiteral("Position")).toLongLong(), 0);
}

TEST_F(MprisOnPrivateBus, ClearingAnnouncesStoppedAndEmptyMetadata) {
    center->setNowPlayingInfo(film());
    ASSERT_TRUE(spinUntil([this] { return client->changes().size() == 1; }));
    center->setNowPlayingInfo(std::nullopt);
    ASSERT_TRUE(spinUntil([this] { return client->changes().size() == 2; }));

    const auto& change = client->changes().back();
    EXPECT_EQ(change.changed.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_TRUE(change.changed.value(QStringLiteral("Metadata")).toMap().isEmpty());
    EXPECT_TRUE(client->metadata().isEmpty());
}

TEST_F(MprisOnPrivateBus, SamePublicationTwiceIsAnnouncedOnce) {
    center->setNowPlayingInfo(film());
    center->setNowPlayingInfo(film());
    auto other = film();
    other.title = QStringLiteral("Lost");
    center->setNowPlayingInfo(other);
    ASSERT_TRUE(spinUntil([this] { return client->changes().size() == 2; }));
    const auto& change = client->changes().back();
    EXPECT_EQ(change.changed.keys(), QStringList{QStringLiteral("Metadata")});
}

struct CallCase {
    const char* method;
    QVariantList arguments;
    PlaybackState state;
    std::vector<RemoteCommand> expected;
};

void PrintTo(const CallCase& value, std::ostream* out) {
    *out << value.method << '(' << (value.arguments.isEmpty() ? 0 : value.arguments.constLast().toLongLong())
         << ") while " << static_cast<int>(value.state);
}

class MprisCommands : public MprisOnPrivateBus, public ::testing::WithParamInterface<CallCase> {};

TEST_P(MprisCommands, MethodRunsTheRemoteCommand) {
    const auto& param = GetParam();
    QObject context;
    recordCommands(&context);
    center->setNowPlayingInfo(film(param.state));

    const auto reply = client->call(player, QString::fromLatin1(param.method), param.arguments);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(received, param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, MprisCommands,
    ::testing::Values(CallCase{"Play", {}, PlaybackState::paused, {RemoteCommand::play}},
                      CallCase{"Pause", {}, PlaybackState::playing, {RemoteCommand::pause}},
                      CallCase{"Stop", {}, PlaybackState::playing, {RemoteCommand::stop}},
                      CallCase{"PlayPause", {}, PlaybackState::playing, {RemoteCommand::pause}},
                      CallCase{"PlayPause", {}, PlaybackState::paused, {RemoteCommand::play}},
                      CallCase{"PlayPause", {}, PlaybackState::stopped, {RemoteCommand::play}},
                      // playerctl position 10+ / 10- : the jump is the fixed interval either way.
                      CallCase{"Seek",
                               {QVariant::fromValue(qlonglong(10000000))},
                               PlaybackState::playing,
                               {RemoteCommand::skipForward}},
                      CallCase{"Seek",
                               {QVariant::fromValue(qlonglong(300000000))},
                               PlaybackState::playing,
                               {RemoteCommand::skipForward}},
                      CallCase{"Seek",
                               {QVariant::fromValue(qlonglong(-10000000))},
                               PlaybackState::playing,
                               {RemoteCommand::skipBackward}},
                      CallCase{"Seek", {QVariant::fromValue(qlonglong(0))}, PlaybackState::playing, {}},
                      CallCase{"Next", {}, PlaybackState::playing, {}},
                      CallCase{"SetPosition",
                               {QVariant::fromValue(QDBusObjectPath("/org/taloven/Taloven/NowPlaying")),
                                QVariant::fromValue(qlonglong(5000000))},
                               PlaybackState::playing,
                               {}}));

TEST_F(MprisOnPrivateBus, OpenUriIsRefused) {
    QObject context;
    recordCommands(&context);
    const auto reply =
        client->call(player, QStringLiteral("OpenUri"), {QStringLiteral("http://example.com/a.m3u8")});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(received.empty());
}

TEST_F(MprisOnPrivateBus, HandlersOfAGoneContextNoLongerRun) {
    auto first = std::make_unique<QObject>();
    recordCommands(first.get());
    QObject second;
    recordCommands(&second);
    first.reset();

    client->call(player, QStringLiteral("Play"));
    EXPECT_EQ(received, std::vector<RemoteCommand>{RemoteCommand::play});
}

TEST_F(MprisOnPrivateBus, SecondPlayerProcessTakesAnInstanceName) {
    auto connection = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("second-player"));
    {
        MprisNowPlayingCenter second(connection);
        EXPECT_EQ(second.busName(), QStringLiteral("org.mpris.MediaPlayer2.taloven.instance%1")
                                        .arg(QCoreApplication::applicationPid()));
        EXPECT_TRUE(client->busNames().contains(second.busName()));
    }
    EXPECT_FALSE(client->busNames().contains(
        QStringLiteral("org.mpris.MediaPlayer2.taloven.instance%1").arg(QCoreApplication::applicationPid())));
    QDBusConnection::disconnectFromBus(QStringLiteral("second-player"));
}

TEST(MprisWithoutBus, HoldsNoNameAndStillKeepsItsState) {
    testCoreApplication("platform_nowplaying_tests");
    MprisNowPlayingCenter center(QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_TRUE(center.busName().isEmpty());
    center.setNowPlayingInfo(film());
    EXPECT_EQ(center.nowPlayingInfo(), film());
}

} // namespace
