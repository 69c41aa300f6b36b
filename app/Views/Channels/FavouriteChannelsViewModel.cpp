/*
 * Supplies the favourites tab's fixed texts and reads its channels from the store's favourites.
 * The tab's type filter, name text and cancellation are passed straight through to the store.
 */
#include "app/Views/Channels/FavouriteChannelsViewModel.hpp"

QString FavouriteChannelsViewModel::title() const {
    // Shown as it stands.
    return QStringLiteral("Favourites");
}

QString FavouriteChannelsViewModel::emptyTitle() const {
    return tr("No favourites");
}

QString FavouriteChannelsViewModel::emptyDescription() const {
    return tr(
        "Mark you most used channels as favourites and they will be available here for a quicker access.");
}

QString FavouriteChannelsViewModel::emptySymbol() const {
    return QStringLiteral("star.fill");
}

QCoro::Task<GroupedChannels> FavouriteChannelsViewModel::read(ChannelsStore& store, QString text,
                                                              std::optional<TVKDB::ChannelType> type,
                                                              platform::sql::Cancellation cancellation) {
    // The store takes the type before the text, the reverse of this method's order.
    return store.getFavourites(type, std::move(text), std::move(cancellation));
}
