#pragma once

#include "app/Models/Playlist.hpp"
#include "app/Models/Section.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/SectionsStore.hpp"
#include "app/Views/Screen/LoadGuard.hpp"
#include "app/Views/Screen/ScreenModel.hpp"
#include "app/Views/Sections/SectionListModel.hpp"
#include "database/ChannelType.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <optional>
#include <qcoro/qcorotask.h>

// The sections list of the chosen playlist: its lock gate, the load and the search by name under
// the shared type filter, and the lock change of one section.
//
// Every load carries a generation: only the latest one writes the list and ends the busy state, and
// only the latest gate writes the lock state, so an answer that comes late never hides or replaces
// what a newer run showed. A lock change patches its section, by id, into the list as it is when the
// change returns. The appearance's gate is dropped when the screen is hidden. Main thread only.
class SectionsViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SectionsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(AuthenticationStore* authStore READ authStore WRITE setAuthStore NOTIFY authStoreChanged)
    // The chosen playlist, as a Playlist value; a change of any of its fields runs the gate again.
    Q_PROPERTY(QVariant playlist READ playlistValue WRITE setPlaylist NOTIFY playlistChanged)
    // The split view's chosen section (a Section value or nothing); only marks the matching row.
    Q_PROPERTY(
        QVariant selectedSection READ selectedSection WRITE setSelectedSection NOTIFY selectedSectionChanged)
    // The shared type filter: -1 for all types, otherwise the type's raw value.
    Q_PROPERTY(int channelType READ channelTypeValue WRITE setChannelType NOTIFY channelTypeChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(SectionListModel* sections READ sections CONSTANT)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(Overlay overlay READ overlay NOTIFY overlayChanged)
    Q_PROPERTY(QString title READ title NOTIFY playlistChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY channelTypeChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QVariantList filterOptions READ filterOptions CONSTANT)
public:
    static constexpr const char* sourceFile = "Views/Sections/SectionsView";

    // What stands over the list, in priority order.
    enum class Overlay { Locked, Loading, None, SearchEmpty, NoSections };
    Q_ENUM(Overlay)

    explicit SectionsViewModel(QObject* parent = nullptr);

    SectionsStore* store() const { return m_store; }
    void setStore(SectionsStore* store);
    AuthenticationStore* authStore() const { return m_authStore; }
    void setAuthStore(AuthenticationStore* store);

    const std::optional<Playlist>& playlist() const noexcept { return m_playlist; }
    QVariant playlistValue() const;
    void setPlaylist(const QVariant& playlist);
    void setPlaylist(const Playlist& playlist);
    QVariant selectedSection() const;
    void setSelectedSection(const QVariant& section);
    std::optional<TVKDB::ChannelType> channelType() const noexcept { return m_channelType; }
    int channelTypeValue() const;
    void setChannelType(int channelType);
    void setChannelType(std::optional<TVKDB::ChannelType> channelType);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    SectionListModel* sections() { return &m_sections; }
    bool isLocked() const noexcept { return m_isLocked; }
    bool isLoading() const noexcept { return m_isLoading; }
    Overlay overlay() const;
    QString title() const;
    QString emptySymbol() const;
    int selectedIndex() const;
    QVariantList filterOptions() const;

    // The screen is shown: runs the gate and the load (the appearance's task).
    Q_INVOKABLE void appear();
    // The screen is hidden: the appearance's task is dropped.
    Q_INVOKABLE void disappear();
    // The row's context-menu action.
    Q_INVOKABLE void lockUnlockRow(int row);
    // The picker's choice: writes the filter and answers it, so the view can hand it upwards.
    Q_INVOKABLE int pickFilter(int channelType);

    // The operations; none throws, each reports its own failure.
    QCoro::Task<> load();
    QCoro::Task<> onChangePlaylist();
    QCoro::Task<> lockUnlock(Section section);

signals:
    void storeChanged();
    void authStoreChanged();
    void playlistChanged();
    void selectedSectionChanged();
    void channelTypeChanged();
    void searchTextChanged();
    void isLockedChanged();
    void isLoadingChanged();
    void overlayChanged();
    void selectedIndexChanged();
    // The gate's answer for a playlist: true when it stays locked.
    void gateAnswered(QUuid playlistId, bool locked);

private:
    void setIsLocked(bool value);
    void setIsLoading(bool value);
    void setSections(std::vector<Section> sections);
    void updateOverlay();
    void updateSelectedIndex();
    QCoro::Task<> gate(LoadGuard gateGuard, std::uint64_t gateGeneration);

    QPointer<SectionsStore> m_store;
    QPointer<AuthenticationStore> m_authStore;
    std::optional<Playlist> m_playlist;
    std::optional<Section> m_selectedSection;
    std::optional<TVKDB::ChannelType> m_channelType;
    SectionListModel m_sections;
    QString m_searchText;
    bool m_isLocked = false;
    bool m_isLoading = false;
    // Change handlers run only once the screen has first appeared: none fires for a start value.
    bool m_appeared = false;
    Overlay m_overlay = Overlay::NoSections;
    int m_selectedIndex = -1;
    // Loads take the base's generation; gates have their own, so that only the latest gate writes
    // the lock state.
    LoadGeneration m_gates;
    // The gate run the latest appearance started, while it runs; and the gate run that started
    // the latest load (0: a load of its own).
    std::optional<std::uint64_t> m_appearanceGate;
    std::uint64_t m_loadOwnerGate = 0;
};
