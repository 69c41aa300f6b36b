/*
 * Declares the favourites tab as a ChannelsTabViewModel that overrides only its texts, its read
 * from the store, and the prefix and file name used for its logs. Construction is inherited
 * unchanged from the base tab.
 */
#pragma once

#include "app/Views/Channels/ChannelsTabViewModel.hpp"

// The favourites tab: the channels marked as favourites in every playlist, narrowed by name and type.
class FavouriteChannelsViewModel : public ChannelsTabViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    using ChannelsTabViewModel::ChannelsTabViewModel;

    QString title() const override;
    QString emptyTitle() const override;
    QString emptyDescription() const override;
    QString emptySymbol() const override;

protected:
    QCoro::Task<GroupedChannels> read(ChannelsStore& store, QString text,
                                      std::optional<TVKDB::ChannelType> type,
                                      platform::sql::Cancellation cancellation) override;
    const char* logPrefix() const override { return "loading favourites: "; }
    const char* sourceFile() const override { return "Views/Channels/FavouriteChannelsView"; }
};
