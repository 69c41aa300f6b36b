#pragma once

#include "app/Models/Section.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Views/Channels/ChannelTypeFilter.hpp"
#include "app/Views/Channels/CombinedChannelsPlaceholder.hpp"
#include "app/Views/Channels/GroupedChannelsBinding.hpp"
#include "app/Views/Screen/LoadGuard.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

// The channels of one section around the channel list: the section's lock gate, the load narrowed by
// the shared type filter, the search by name and the placeholder over the list. Each change of the
// section, the filter or the search text starts its own task; the latest query started wins, and a
// gate overtaken by a later one (or by the screen being hidden) is dropped. Main thread only.
class CombinedChannelsViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChannelsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(AuthenticationStore* authStore READ authStore WRITE setAuthStore NOTIFY authStoreChanged)
    // A Section value.
    Q_PROPERTY(QVariant section READ sectionValue WRITE setSectionValue NOTIFY sectionChanged)
    Q_PROPERTY(ChannelTypeFilter* channelType READ channelType WRITE setChannelType NOTIFY channelTypeChanged)
    Q_PROPERTY(GroupedChannelsBinding* groupedChannels READ groupedChannels CONSTANT)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The navigation title: the section's name as it stands.
    Q_PROPERTY(QString title READ title NOTIFY sectionChanged)
    // "locked", "loading", "searchWithoutResults", "noChannels" or "none".
    Q_PROPERTY(QString placeholder READ placeholderName NOTIFY placeholderChanged)
    Q_PROPERTY(QString placeholderTitle READ placeholderTitle NOTIFY placeholderChanged)
    Q_PROPERTY(QString placeholderDescription READ placeholderDescription NOTIFY placeholderChanged)
    Q_PROPERTY(QString placeholderSymbol READ placeholderSymbol NOTIFY placeholderChanged)
public:
    static constexpr const char* sourceFile = "Views/Channels/CombinedChannelsView";

    explicit CombinedChannelsViewModel(QObject* parent = nullptr);

    ChannelsStore* store() const { return m_store; }
    void setStore(ChannelsStore* store);
    AuthenticationStore* authStore() const { return m_authStore; }
    void setAuthStore(AuthenticationStore* store);

    const Section& section() const noexcept { return m_section; }
    // Once the screen is complete, a section that differs in any field runs the gate for it.
    void setSection(Section section);
    QVariant sectionValue() const;
    void setSectionValue(const QVariant& section);

    ChannelTypeFilter* channelType() const { return m_channelType; }
    // The filter's changes reload the section.
    void setChannelType(ChannelTypeFilter* filter);
    GroupedChannelsBinding* groupedChannels() { return &m_groupedChannels; }

    bool isLocked() const noexcept { return m_isLocked; }
    // A load stopped by a later load or search counts on until that one answers.
    bool isLoading() const noexcept { return m_runningLoads > 0 || m_awaitingSuccessor; }
    const QString& searchText() const noexcept { return m_searchText; }
    // Once the screen is complete, each change searches (or reloads, when emptied).
    void setSearchText(const QString& text);
    QString title() const { return m_section.name; }

    CombinedChannelsPlaceholder placeholder() const;
    QString placeholderName() const;
    QString placeholderTitle() const;
    QString placeholderDescription() const;
    QString placeholderSymbol() const;

    void componentComplete() override;

    // The screen was shown: runs the gate and the load. Hidden: a gate still asking is dropped.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

    // The tasks the appearance and the change handlers started that have not ended.
    int runningTasks() const noexcept { return m_runningTasks; }

    // The operations; each ends normally, whatever happens.
    QCoro::Task<> authenticateAndLoad();
    QCoro::Task<> load();
    QCoro::Task<> search();

signals:
    void storeChanged();
    void authStoreChanged();
    void sectionChanged();
    void channelTypeChanged();
    void isLockedChanged();
    void isLoadingChanged();
    void searchTextChanged();
    void placeholderChanged();

private:
    std::optional<TVKDB::ChannelType> filter() const;
    void setIsLocked(bool locked);
    // Every load or search begins here: the loads it stops hand their busy state on to it.
    LoadGuard beginQuery();
    void setLoadState(int runningLoads, bool awaitingSuccessor);
    // The latest query answered (or failed): nothing stopped waits for it any longer.
    void answered();
    void updatePlaceholder();
    // Lets a task run on without waiting for it, counted while it runs.
    void start(QCoro::Task<> task);
    QCoro::Task<> track(QCoro::Task<> task);

    QPointer<ChannelsStore> m_store;
    QPointer<AuthenticationStore> m_authStore;
    Section m_section;
    QPointer<ChannelTypeFilter> m_channelType;
    GroupedChannelsBinding m_groupedChannels;
    bool m_isLocked = false;
    int m_runningLoads = 0;
    bool m_awaitingSuccessor = false;
    int m_runningTasks = 0;
    QString m_searchText;
    // Changes before completion are the screen's starting values, not changes.
    bool m_complete = false;
    LoadGeneration m_gates;
    CombinedChannelsPlaceholder m_placeholder = CombinedChannelsPlaceholder::noChannels;
};
