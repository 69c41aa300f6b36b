#pragma once

#include "app/Models/Channel.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Views/Channels/ChannelContextMenu.hpp"
#include "app/Views/Channels/ChannelListModel.hpp"
#include "app/Views/Channels/ChannelTypeFilter.hpp"
#include "app/Views/Channels/ChannelsViewSections.hpp"
#include "app/Views/Channels/ChannelsViewType.hpp"
#include "app/Views/Channels/GroupedChannelsBinding.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

// The channel list every channel-listing screen shows: its sections as list rows, its type filter,
// the daily guide, the destinations by channel type and the per-channel actions (play behind the lock
// gate, favourite, remove from recents, lock and unlock). It loads nothing: the caller's map comes
// through `groupedChannels`, and the actions write the store's answers back there, each patched into
// the map as it is when the answer arrives. Main thread only.
class ChannelsViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChannelsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(AuthenticationStore* authStore READ authStore WRITE setAuthStore NOTIFY authStoreChanged)
    // Shows the player of `playingChannel`; its close sets `playingChannel` back to none.
    Q_PROPERTY(PlayerPresenter* presenter READ presenter WRITE setPresenter NOTIFY presenterChanged)
    // "combined", "favourites", "recents" or "search".
    Q_PROPERTY(QString channelsViewType READ channelsViewTypeName WRITE setChannelsViewTypeName NOTIFY
                   channelsViewTypeChanged)
    // The shown section's name; undefined for a list without a section.
    Q_PROPERTY(QVariant sectionName READ sectionNameValue WRITE setSectionNameValue NOTIFY sectionNameChanged)
    Q_PROPERTY(GroupedChannelsBinding* groupedChannels READ groupedChannels WRITE setGroupedChannels NOTIFY
                   groupedChannelsChanged)
    Q_PROPERTY(ChannelTypeFilter* channelType READ channelType WRITE setChannelType NOTIFY channelTypeChanged)
    // The channel in the player (a Channel value), undefined while none plays.
    Q_PROPERTY(QVariant playingChannel READ playingChannelValue NOTIFY playingChannelChanged)
    Q_PROPERTY(bool showChannelIsLockedAlert READ showChannelIsLockedAlert WRITE setShowChannelIsLockedAlert
                   NOTIFY showChannelIsLockedAlertChanged)
    // The live channels of the open guide (a list of Channel values), undefined while it is closed.
    Q_PROPERTY(QVariant epgChannels READ epgChannelsValue NOTIFY epgChannelsChanged)

    Q_PROPERTY(ChannelListModel* rows READ rows CONSTANT)
    // The width the rows may fill; it decides the poster columns.
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY columnsChanged)
    Q_PROPERTY(double columnSpacing READ columnSpacing CONSTANT)
    Q_PROPERTY(bool showsGuideButton READ showsGuideButton NOTIFY showsGuideButtonChanged)
    Q_PROPERTY(QString guideTitle READ guideTitle NOTIFY guideTitleChanged)
    Q_PROPERTY(QString filterLabel READ filterLabel CONSTANT)
    Q_PROPERTY(QString filterSymbol READ filterSymbol CONSTANT)
    // {title, symbol, rawValue} per option, "All" (-1) first.
    Q_PROPERTY(QVariantList filterOptions READ filterOptions CONSTANT)
    Q_PROPERTY(QString lockedAlertTitle READ lockedAlertTitle CONSTANT)
    Q_PROPERTY(QString lockedAlertMessage READ lockedAlertMessage CONSTANT)
public:
    static constexpr const char* sourceFile = "Views/Channels/ChannelsView";

    explicit ChannelsViewModel(QObject* parent = nullptr);

    ChannelsStore* store() const { return m_store; }
    void setStore(ChannelsStore* store);
    AuthenticationStore* authStore() const { return m_authStore; }
    void setAuthStore(AuthenticationStore* store);

    PlayerPresenter* presenter() const { return m_presenter; }
    void setPresenter(PlayerPresenter* presenter);

    ChannelsViewType channelsViewType() const noexcept { return m_channelsViewType; }
    void setChannelsViewType(ChannelsViewType type);
    QString channelsViewTypeName() const;
    void setChannelsViewTypeName(const QString& name);

    const std::optional<QString>& sectionName() const noexcept { return m_sectionName; }
    void setSectionName(std::optional<QString> name);
    QVariant sectionNameValue() const;
    void setSectionNameValue(const QVariant& name);

    GroupedChannelsBinding* groupedChannels() const { return m_groupedChannels; }
    void setGroupedChannels(GroupedChannelsBinding* binding);
    ChannelTypeFilter* channelType() const { return m_channelType; }
    void setChannelType(ChannelTypeFilter* filter);

    const std::optional<Channel>& playingChannel() const noexcept { return m_playingChannel; }
    QVariant playingChannelValue() const;
    bool showChannelIsLockedAlert() const noexcept { return m_showChannelIsLockedAlert; }
    void setShowChannelIsLockedAlert(bool shown);
    const std::optional<std::vector<Channel>>& epgChannels() const noexcept { return m_epgChannels; }
    QVariant epgChannelsValue() const;

    ChannelListModel* rows() { return &m_rows; }
    double availableWidth() const noexcept { return m_availableWidth; }
    void setAvailableWidth(double width);
    int columns() const noexcept { return m_columns; }
    double columnWidth() const;
    double columnSpacing() const;
    // The sections as shown now.
    std::vector<ChannelsViewSection> sections() const;
    bool showsGuideButton() const;
    QString guideTitle() const;
    QString filterLabel() const;
    QString filterSymbol() const;
    QVariantList filterOptions() const;
    QString lockedAlertTitle() const;
    QString lockedAlertMessage() const;

    // The filter picker: writes the filter (-1: all types); the caller reloads.
    Q_INVOKABLE void chooseFilter(int rawValue);
    // Opens the guide with the live channels as shown.
    Q_INVOKABLE void openGuide();
    // The guide's cover ended.
    Q_INVOKABLE void guideClosed();
    // The player closed.
    Q_INVOKABLE void playerClosed();

    // {action, title, symbol} per item of the channel's context menu.
    Q_INVOKABLE QVariantList contextMenu(const QVariant& channel) const;
    // A context menu item or a tap: starts one task running the named operation with the channel.
    Q_INVOKABLE void trigger(const QString& action, const QVariant& channel);
    // A detail screen's action ("play" or "favourite") for the channel it passes.
    Q_INVOKABLE void detailAction(const QVariant& channel, const QString& action);
    // The screen a pushed channel opens: "VodChannelDetailView" or "TvSerieDetailView". A channel of
    // another type has no screen: the failure is logged and the empty text answered.
    Q_INVOKABLE QString destination(const QVariant& channel) const;

    // The channel's name, for the titles of the screens it opens.
    Q_INVOKABLE QString channelName(const QVariant& channel) const;

    // The operations; each ends normally, whatever happens.
    QCoro::Task<> play(Channel channel);
    QCoro::Task<> favourite(Channel channel);
    QCoro::Task<> deleteRecent(Channel channel);
    QCoro::Task<> lockUnlock(Channel channel);

signals:
    void storeChanged();
    void authStoreChanged();
    void presenterChanged();
    void channelsViewTypeChanged();
    void sectionNameChanged();
    void groupedChannelsChanged();
    void channelTypeChanged();
    void playingChannelChanged();
    void showChannelIsLockedAlertChanged();
    void epgChannelsChanged();
    void availableWidthChanged();
    void columnsChanged();
    void showsGuideButtonChanged();
    void guideTitleChanged();
    // After a favourite: the channel as stored, or as it was when the write failed.
    void favouriteStored(const QVariant& channel);

private:
    using StoreChange = QCoro::Task<GroupedChannels> (ChannelsStore::*)(Channel, GroupedChannels);
    // Sends the channel alone to the store and patches the store's answer for it into the map as it
    // is when the answer arrives, by the channel's id. Answers the channel as stored; none on failure.
    QCoro::Task<std::optional<Channel>> change(Channel channel, StoreChange operation, const char* prefix,
                                               const char* function);
    void refresh();
    void setPlayingChannel(std::optional<Channel> channel);
    // Lets a task run on without waiting for it.
    static void start(QCoro::Task<> task);

    QPointer<ChannelsStore> m_store;
    QPointer<AuthenticationStore> m_authStore;
    QPointer<PlayerPresenter> m_presenter;
    ChannelsViewType m_channelsViewType = ChannelsViewType::combined;
    std::optional<QString> m_sectionName;
    QPointer<GroupedChannelsBinding> m_groupedChannels;
    QPointer<ChannelTypeFilter> m_channelType;
    std::optional<Channel> m_playingChannel;
    bool m_showChannelIsLockedAlert = false;
    std::optional<std::vector<Channel>> m_epgChannels;

    ChannelListModel m_rows;
    double m_availableWidth = 0;
    int m_columns = 1;
    // The live channels as shown, for the guide; shared with the rows, copied only when it opens.
    SharedChannels m_guideChannels;
};
