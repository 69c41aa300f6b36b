#include "platform/nowplaying/RecordingNowPlayingCenter.hpp"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace platform::nowplaying;

TEST(RemoteCommandHandlers, AllHandlersOfACommandRunInOrderAndOthersNot) {
    RecordingNowPlayingCenter center;
    QObject context;
    std::vector<int> calls;
    center.addHandler(RemoteCommand::play, &context, [&] {
        calls.push_back(1);
        return RemoteCommandStatus::success;
    });
    center.addHandler(RemoteCommand::pause, &context, [&] {
        calls.push_back(2);
        return RemoteCommandStatus::success;
    });
    center.addHandler(RemoteCommand::play, &context, [&] {
        calls.push_back(3);
        return RemoteCommandStatus::success;
    });

    EXPECT_EQ(center.send(RemoteCommand::play), 2);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(center.send(RemoteCommand::stop), 0);
}

TEST(RemoteCommandHandlers, AHandlerOutlivingItsContextIsDropped) {
    RecordingNowPlayingCenter center;
    auto context = std::make_unique<QObject>();
    int calls = 0;
    center.addHandler(RemoteCommand::stop, context.get(), [&] {
        ++calls;
        return RemoteCommandStatus::success;
    });
    context.reset();
    EXPECT_EQ(center.send(RemoteCommand::stop), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center.handlerCount(RemoteCommand::stop), 0);
}

TEST(RemoteCommandHandlers, AHandlerMayAddHandlersWhileRunning) {
    RecordingNowPlayingCenter center;
    QObject context;
    int calls = 0;
    center.addHandler(RemoteCommand::play, &context, [&] {
        ++calls;
        center.addHandler(RemoteCommand::play, &context, [&] { return RemoteCommandStatus::success; });
        return RemoteCommandStatus::success;
    });
    EXPECT_EQ(center.send(RemoteCommand::play), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.handlerCount(RemoteCommand::play), 2);
}

TEST(RecordingNowPlayingCenter, KeepsEveryPublicationInOrder) {
    RecordingNowPlayingCenter center;
    NowPlayingInfo info;
    info.title = QStringLiteral("Copper Meridian");
    center.setNowPlayingInfo(info);
    center.setNowPlayingInfo(std::nullopt);
    ASSERT_EQ(center.published().size(), 2u);
    EXPECT_EQ(center.published()[0], info);
    EXPECT_FALSE(center.published()[1].has_value());
    EXPECT_FALSE(center.nowPlayingInfo().has_value());
}

} // namespace
