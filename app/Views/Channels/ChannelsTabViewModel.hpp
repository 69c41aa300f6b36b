#pragma once

#include "app/Stores/ChannelsStore.hpp"
#include "app/Views/Channels/ChannelTypeFilter.hpp"
#include "app/Views/Channels/GroupedChannelsBinding.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

// The screen of a tab around the channel list (favourites, recents, search): a search text, the
// list's type filter and one load that each appearance, edit and type change runs. The newest load
// started sets the list; a failed one leaves it as it was. Main thread only.
class ChannelsTabViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the tab screens")
    Q_PROPERTY(ChannelsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ChannelTypeFilter* channelType READ channelType WRITE setChannelType NOTIFY channelTypeChanged)
    Q_PROPERTY(GroupedChannelsBinding* groupedChannels READ groupedChannels CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // "loading", "searchWithoutResults", "empty" or "none".
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyDescription READ emptyDescription CONSTANT)
    Q_PROPERTY(QString emptySymbol READ emptySymbol CONSTANT)
public:
    explicit ChannelsTabViewModel(QObject* parent = nullptr);

    ChannelsStore* store() const { return m_store; }
    void setStore(ChannelsStore* store);
    ChannelTypeFilter* channelType() const { return m_channelType; }
    // The filter's changes reload.
    void setChannelType(ChannelTypeFilter* filter);
    GroupedChannelsBinding* groupedChannels() { return &m_groupedChannels; }
    bool isLoading() const noexcept { return m_isLoading; }
    const QString& searchText() const noexcept { return m_searchText; }
    // After the first appearance, each change reloads.
    void setSearchText(const QString& text);
    QString placeholder() const;

    virtual QString title() const = 0;
    virtual QString emptyTitle() const { return {}; }
    virtual QString emptyDescription() const { return {}; }
    virtual QString emptySymbol() const { return {}; }

    // The screen was shown: a load.
    Q_INVOKABLE void appear();
    // The pull to refresh (and its button and key): resolves when the load has ended.
    Q_INVOKABLE void refresh();
    // Loads started and not ended.
    int runningLoads() const noexcept { return m_runningLoads; }

    // Ends normally whatever happens.
    QCoro::Task<> load();

signals:
    void storeChanged();
    void channelTypeChanged();
    void isLoadingChanged();
    void searchTextChanged();
    void placeholderChanged();
    void refreshed();

protected:
    // The query with the text and type read when the load starts.
    virtual QCoro::Task<GroupedChannels> read(ChannelsStore& store, QString text,
                                              std::optional<TVKDB::ChannelType> type,
                                              platform::sql::Cancellation cancellation) = 0;
    virtual const char* logPrefix() const = 0;
    virtual const char* sourceFile() const = 0;
    // The search tab shows no progress and, for an empty list, always the search placeholder.
    virtual bool isSearchTab() const { return false; }

private:
    void setIsLoading(bool loading);
    void start();

    QPointer<ChannelsStore> m_store;
    QPointer<ChannelTypeFilter> m_channelType;
    GroupedChannelsBinding m_groupedChannels;
    bool m_isLoading = false;
    QString m_searchText;
    bool m_appeared = false;
    int m_runningLoads = 0;
    QString m_placeholder;
};
