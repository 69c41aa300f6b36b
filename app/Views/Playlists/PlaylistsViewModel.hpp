#pragma once

#include "app/Models/Playlist.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Views/Playlists/PlaylistListModel.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <string_view>
#include <vector>

class AuthenticationStore;
class PlaylistStore;
class ProgrammeUpdater;

// The playlists screen: the stored playlists with their processing states, the flags that open
// its sheets and dialogs, and its operations. Every list read replaces the whole list, and of two
// overlapping reads the one started last wins. A lock change is patched into the list by id, also
// into reads that were under way while it was made. Operations check that the screen still exists
// after each await and never write to a closed one; of two list loads the later one wins. Main
// thread only.
class PlaylistsViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        PlaylistStore* playlistStore READ playlistStore WRITE setPlaylistStore NOTIFY storesChanged REQUIRED)
    Q_PROPERTY(AuthenticationStore* authStore READ authStore WRITE setAuthStore NOTIFY storesChanged REQUIRED)
    Q_PROPERTY(ProgrammeUpdater* programmeUpdater READ programmeUpdater WRITE setProgrammeUpdater NOTIFY
                   storesChanged REQUIRED)
    Q_PROPERTY(PlaylistListModel* playlists READ playlists CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool showingAddPlaylistByURL MEMBER m_showingAddPlaylistByURL NOTIFY presentationsChanged)
    Q_PROPERTY(bool showingAddPlaylistByCode MEMBER m_showingAddPlaylistByCode NOTIFY presentationsChanged)
    Q_PROPERTY(bool showingAddPlaylistByXtreamCodes MEMBER m_showingAddPlaylistByXtreamCodes NOTIFY
                   presentationsChanged)
    Q_PROPERTY(bool showingSettingsView MEMBER m_showingSettingsView NOTIFY presentationsChanged)
    Q_PROPERTY(bool showingSharePlaylistPasswordDialog MEMBER m_showingSharePlaylistPasswordDialog NOTIFY
                   presentationsChanged)
    Q_PROPERTY(QString sharingPassword READ sharingPassword WRITE setSharingPassword NOTIFY sharingChanged)
    Q_PROPERTY(bool showingShareTicketIdDialog READ showingShareTicketIdDialog NOTIFY sharingChanged)
    Q_PROPERTY(QString sharingTicketId READ sharingTicketId NOTIFY sharingChanged)
    // The share result's message: the name and code of the share it tells of.
    Q_PROPERTY(QString shareResultMessage READ shareResultMessage NOTIFY sharingChanged)
    Q_PROPERTY(bool isDeletingPlaylist MEMBER m_isDeletingPlaylist NOTIFY presentationsChanged)
    // The playlist the edit sheet edits (an opaque Playlist value), or nothing.
    Q_PROPERTY(QVariant editingPlaylist READ editingPlaylistValue WRITE setEditingPlaylistValue NOTIFY
                   presentationsChanged)
    Q_PROPERTY(QString selectedPlaylistId READ selectedPlaylistIdText NOTIFY selectedPlaylistChanged)
    // A short text about the last failed add, reload or import; empty when there is none to show.
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY failureMessageChanged)
public:
    using State = TVKDB::PlaylistProcesingState;

    static constexpr const char* sourceFile = "Views/Playlists/PlaylistsView";

    explicit PlaylistsViewModel(QObject* parent = nullptr);

    PlaylistStore* playlistStore() const { return m_playlistStore; }
    void setPlaylistStore(PlaylistStore* store);
    AuthenticationStore* authStore() const { return m_authStore; }
    void setAuthStore(AuthenticationStore* store);
    ProgrammeUpdater* programmeUpdater() const { return m_programmeUpdater; }
    void setProgrammeUpdater(ProgrammeUpdater* updater);

    PlaylistListModel* playlists() { return &m_playlists; }
    bool isLoading() const { return m_isLoading; }
    bool showingAddPlaylistByURL() const { return m_showingAddPlaylistByURL; }
    bool showingAddPlaylistByCode() const { return m_showingAddPlaylistByCode; }
    bool showingAddPlaylistByXtreamCodes() const { return m_showingAddPlaylistByXtreamCodes; }
    bool showingSettingsView() const { return m_showingSettingsView; }
    bool showingSharePlaylistPasswordDialog() const { return m_showingSharePlaylistPasswordDialog; }
    bool isDeletingPlaylist() const { return m_isDeletingPlaylist; }
    const std::optional<Playlist>& editingPlaylist() const noexcept { return m_editingPlaylist; }
    QVariant editingPlaylistValue() const;
    void setEditingPlaylistValue(const QVariant& value);
    const std::optional<Playlist>& deletingPlaylist() const noexcept { return m_deletingPlaylist; }
    const std::optional<Playlist>& sharingPlaylist() const noexcept { return m_sharingPlaylist; }
    QString sharingPassword() const { return m_sharingPassword; }
    void setSharingPassword(const QString& password);
    bool showingShareTicketIdDialog() const { return !m_shareResults.empty(); }
    QString sharingTicketId() const { return m_sharingTicketId; }
    QString shareResultMessage() const;
    const std::optional<Playlist>& selectedPlaylist() const noexcept { return m_selectedPlaylist; }
    QString selectedPlaylistIdText() const;
    QString failureMessage() const { return m_failureMessage; }

    // The screen's operations; each catches, reports and logs its own failure.
    // The list load of each appearance: queries only while the list is empty.
    QCoro::Task<> load();
    QCoro::Task<> addPlaylist(Playlist playlist);
    QCoro::Task<> reloadPlaylist(Playlist playlist);
    QCoro::Task<> importPlaylistFromCode(Playlist playlist);
    // The processing-state callback: reads the list again, and at state none runs the programme
    // guide update (with notifications), whose failure is dropped. The read's failure is thrown.
    QCoro::Task<> onPlaylistStateChange(State state);
    // Asks for authentication first when the playlist is locked; clears the selection when it
    // held the deleted playlist.
    QCoro::Task<> deletePlaylist(Playlist playlist);
    // Always asks for authentication first.
    QCoro::Task<> lockUnlock(Playlist playlist);
    // Shares the playlist under the password (sent as typed, empty too); on success the result
    // tells of this playlist and its code, also when another share ended meanwhile.
    QCoro::Task<> sharePlaylist(Playlist playlist, QString password);

    // The row actions. Edit, Reload and Share of a locked playlist ask for authentication first.
    QCoro::Task<> edit(Playlist playlist);
    QCoro::Task<> reload(Playlist playlist);
    QCoro::Task<> share(Playlist playlist);
    void requestDelete(const Playlist& playlist);
    // The confirmation's action: deletes the playlist the confirmation applies to, if any.
    QCoro::Task<> confirmDelete();
    // Chooses the playlist, only when it is in state none; false otherwise.
    bool select(const std::optional<Playlist>& playlist);

    // For QML: the same, by the playlist's id text as the list gives it.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void addFromForm(const QVariant& playlist);
    Q_INVOKABLE void importFromForm(const QVariant& playlist);
    Q_INVOKABLE void editRow(const QString& playlistId);
    Q_INVOKABLE void reloadRow(const QString& playlistId);
    Q_INVOKABLE void shareRow(const QString& playlistId);
    Q_INVOKABLE void lockUnlockRow(const QString& playlistId);
    // The share dialog's Ok (shares the playlist being shared, if any) and Cancel.
    Q_INVOKABLE void confirmShare();
    Q_INVOKABLE void cancelShare();
    // The share result's button: clears the code and the playlist and shows the next result.
    Q_INVOKABLE void closeShareResult();
    Q_INVOKABLE void deleteRow(const QString& playlistId);
    Q_INVOKABLE void confirmDeleteRow();
    Q_INVOKABLE bool selectRow(const QString& playlistId);
    Q_INVOKABLE void dismissFailure();

signals:
    void storesChanged();
    void isLoadingChanged();
    void presentationsChanged();
    void selectedPlaylistChanged();
    void failureMessageChanged();
    void sharingChanged();

private:
    struct LockPatch {
        bool isLocked;
        // Reads started up to this one were under way when the lock changed.
        std::uint64_t readsUnderWay;
    };

    std::optional<Playlist> row(const QString& playlistId) const;
    // Takes a number for a list read that is about to start.
    std::uint64_t startRead() { return ++m_readsStarted; }
    // Shows the list of read `read`, unless a read started later is already shown.
    void applyRead(std::uint64_t read, std::vector<Playlist> playlists);
    QCoro::Task<bool> passesLockGate(const Playlist& playlist);
    void setIsLoading(bool value);
    void setFailureMessage(const QString& message);
    void setSelectedPlaylist(std::optional<Playlist> playlist);
    void report(const std::exception_ptr& error, std::string_view prefix, std::string_view function,
                int line) const;
    // How a failed add, reload or import is logged and told on the screen.
    struct ProcessingFailure {
        std::string prefix;
        std::string_view function;
        int line = 0;
        QString message;
    };
    // Runs one processing of the store (an add, a reload or an import) with the screen's state
    // callback, and reports its failure.
    QCoro::Task<> process(std::function<QCoro::Task<>(PlaylistStore&, PlaylistStore::StateCallback)> start,
                          ProcessingFailure failure);
    // A short text for the screen about a failed add, reload or import: the lead and the reason.
    static QString failureText(const QString& lead, const std::exception_ptr& error);

    QPointer<PlaylistStore> m_playlistStore;
    QPointer<AuthenticationStore> m_authStore;
    QPointer<ProgrammeUpdater> m_programmeUpdater;

    PlaylistListModel m_playlists;
    bool m_isLoading = false;
    bool m_showingAddPlaylistByURL = false;
    bool m_showingAddPlaylistByCode = false;
    bool m_showingAddPlaylistByXtreamCodes = false;
    bool m_showingSettingsView = false;
    bool m_showingSharePlaylistPasswordDialog = false;
    bool m_isDeletingPlaylist = false;
    std::optional<Playlist> m_editingPlaylist;
    std::optional<Playlist> m_deletingPlaylist;
    std::optional<Playlist> m_sharingPlaylist;
    QString m_sharingPassword;
    QString m_sharingTicketId;
    struct ShareResult {
        QString name;
        QString ticketId;
    };
    // Results not yet closed, the one shown first.
    std::deque<ShareResult> m_shareResults;
    std::optional<Playlist> m_selectedPlaylist;
    QString m_failureMessage;

    std::uint64_t m_readsStarted = 0;
    std::uint64_t m_readShown = 0;
    std::map<QUuid, LockPatch> m_lockPatches;
};
