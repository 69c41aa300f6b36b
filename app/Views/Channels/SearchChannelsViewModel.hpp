#pragma once

#include "app/Views/Channels/ChannelsTabViewModel.hpp"

// The search tab: the recents while the text is empty, otherwise the channels of every playlist whose names
// contain it.
class SearchChannelsViewModel : public ChannelsTabViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    using ChannelsTabViewModel::ChannelsTabViewModel;

    QString title() const override;

protected:
    QCoro::Task<GroupedChannels> read(ChannelsStore& store, QString text,
                                      std::optional<TVKDB::ChannelType> type,
                                      platform::sql::Cancellation cancellation) override;
    const char* logPrefix() const override { return "loading recents: "; }
    // The logs' name of this view, kept as it was before the file moved into Channels/.
    const char* sourceFile() const override { return "Views/SearchChannelsView"; }
    bool isSearchTab() const override { return true; }
};
