#pragma once

#include "app/Views/Channels/ChannelsTabViewModel.hpp"

// The recents tab: the ten channels watched last, narrowed by name and type; it can be refreshed.
class RecentChannelsViewModel : public ChannelsTabViewModel {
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
    const char* logPrefix() const override { return "loading recents: "; }
    const char* sourceFile() const override { return "Views/Channels/RecentChannelsView"; }
};
