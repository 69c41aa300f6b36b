/*
 * Checks how a presenter holds the channel being shown and how it takes new ones. Presenting a
 * channel with the same id keeps the presentation. A different channel gets a new presentation id,
 * and a value that is not a channel is ignored. The first dismiss clears it and emits the
 * channel's id once.
 */
#include "PlayerTestChannels.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(PlayerPresenterTest, presentsReplacesAndDismisses) {
    PlayerPresenter presenter;
    QSignalSpy dismissed(&presenter, &PlayerPresenter::dismissed);
    EXPECT_FALSE(presenter.isPresenting());
    EXPECT_FALSE(presenter.channelValue().isValid());

    const auto first = playertest::live();
    presenter.present(first);
    EXPECT_TRUE(presenter.isPresenting());
    EXPECT_EQ(presenter.channelValue().value<Channel>(), first);
    const int shown = presenter.presentationId();

    auto same = first;
    same.name = QStringLiteral("renamed");
    presenter.present(same); // the same channel by id: the player stays
    EXPECT_EQ(presenter.presentationId(), shown);

    const auto second = playertest::film();
    // A channel wrapped in a QVariant is taken as a channel, and its different id starts a new
    // presentation.
    presenter.present(QVariant::fromValue(second));
    EXPECT_NE(presenter.presentationId(), shown);
    EXPECT_EQ(presenter.channel()->id, second.id);

    presenter.present(QVariant(QStringLiteral("not a channel")));
    EXPECT_EQ(presenter.channel()->id, second.id);

    presenter.dismiss();
    EXPECT_FALSE(presenter.isPresenting());
    ASSERT_EQ(dismissed.count(), 1);
    // The dismissed signal carries the id of the channel that was showing, not the first one
    // presented.
    EXPECT_EQ(dismissed.at(0).at(0).toUuid(), second.id);
    // With nothing presented, a second dismiss emits nothing.
    presenter.dismiss();
    EXPECT_EQ(dismissed.count(), 1);
}

} // namespace
