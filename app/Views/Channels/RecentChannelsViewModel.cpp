/*
 * Supplies the recents tab's fixed texts and reads its channels from the store's recents. The type
 * filter, name text and cancellation are passed straight through.
 */
#include "app/Views/Channels/RecentChannelsViewModel.hpp"

QString RecentChannelsViewModel::title() const {
    // Shown as it stands.
    return QStringLiteral("Recents");
}

QString RecentChannelsViewModel::emptyTitle() const {
    return tr("No recents");
}

QString RecentChannelsViewModel::emptyDescription() const {
    return tr("Start playing a channel to have this section showing your recent watch list.");
}

QString RecentChannelsViewModel::emptySymbol() const {
    return QStringLiteral("clock.fill");
}

QCoro::Task<GroupedChannels> RecentChannelsViewModel::read(ChannelsStore& store, QString text,
                                                           std::optional<TVKDB::ChannelType> type,
                                                           platform::sql::Cancellation cancellation) {
    // The store takes the type first and the text second, the reverse of this method's parameters.
    return store.getRecents(type, std::move(text), std::move(cancellation));
}
