/*
 * Runs the playlists screen. QML row actions pass an id text, which row() turns into a Playlist
 * from the list model. Locked playlists go through passesLockGate before the action calls the
 * PlaylistStore coroutines. Each list read gets a number from startRead(), and applyRead() shows
 * only the newest read, overlaying pending lock patches. Store processing reports states through a
 * callback holding QPointers, which rereads the list and runs the programme guide update at state
 * none. The handle from beginAction/beginLoad is tested after each await, and nothing on the
 * screen is written once it tests false.
 */
#include "app/Views/Playlists/PlaylistsViewModel.hpp"

#include "app/ProgrammeUpdater.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Stores/PlaylistStoreError.hpp"

#include <algorithm>

namespace {

std::string quotedId(const Playlist& playlist) {
    // Log prefix naming the playlist by its quoted id, followed by ": ".
    return ScreenReporter::quoted(playlist.id) + ": ";
}

// The guide update at the end of processing; its failure is dropped.
QCoro::Task<> updateGuide(QPointer<ProgrammeUpdater> updater) {
    if (!updater) {
        co_return;
    }
    try {
        // The task is kept in a named variable and then awaited, so a throw from either starting
        // or finishing the update lands in the catch.
        auto run = updater->run(true, false);
        co_await std::move(run);
    } catch (...) {
        // A failed guide update leaves no trace on the playlists screen.
    }
}

// The store's callback: a task of its own that holds what it needs. The guide of the new channels
// is wanted also when the screen has gone meanwhile.
QCoro::Task<> relayState(QPointer<PlaylistsViewModel> screen, QPointer<ProgrammeUpdater> updater,
                         TVKDB::PlaylistProcesingState state) {
    // While the screen exists it does the whole job, guide update included. Without a screen, only
    // the final state none still triggers the guide update.
    if (screen) {
        co_await screen->onPlaylistStateChange(state);
    } else if (state == TVKDB::PlaylistProcesingState::none) {
        auto update = updateGuide(updater);
        co_await std::move(update);
    }
}

PlaylistStore::StateCallback stateCallback(PlaylistsViewModel* screen) {
    // Holds QPointers rather than the raw pointer, so a callback that outlives the screen finds it
    // null instead of dangling. The updater is taken from the screen here, and screen must not be
    // null.
    return [screen = QPointer<PlaylistsViewModel>(screen),
            updater =
                QPointer<ProgrammeUpdater>(screen->programmeUpdater())](TVKDB::PlaylistProcesingState state) {
        return relayState(screen, updater, state);
    };
}

} // namespace

PlaylistsViewModel::PlaylistsViewModel(QObject* parent)
    : ScreenModel(parent) {}

void PlaylistsViewModel::setPlaylistStore(PlaylistStore* store) {
    m_playlistStore = store;
    // All three injected dependencies share one notify signal.
    emit storesChanged();
}

void PlaylistsViewModel::setAuthStore(AuthenticationStore* store) {
    m_authStore = store;
    emit storesChanged();
}

void PlaylistsViewModel::setProgrammeUpdater(ProgrammeUpdater* updater) {
    m_programmeUpdater = updater;
    emit storesChanged();
}

QVariant PlaylistsViewModel::editingPlaylistValue() const {
    // An empty QVariant when no edit sheet is open.
    return m_editingPlaylist ? QVariant::fromValue(*m_editingPlaylist) : QVariant();
}

void PlaylistsViewModel::setEditingPlaylistValue(const QVariant& value) {
    // Anything that does not convert to a Playlist, such as a null value from QML, clears the edit
    // state and so closes the sheet.
    m_editingPlaylist =
        value.canConvert<Playlist>() ? std::optional<Playlist>(value.value<Playlist>()) : std::nullopt;
    emit presentationsChanged();
}

QString PlaylistsViewModel::selectedPlaylistIdText() const {
    // Empty when nothing is selected; the braceless form matches the list's playlistId role.
    return m_selectedPlaylist ? m_selectedPlaylist->id.toString(QUuid::WithoutBraces) : QString();
}

QCoro::Task<> PlaylistsViewModel::load() {
    const auto guard = beginLoad();
    // The spinner shows only when the list is empty, because only then is a query made.
    setIsLoading(m_playlists.count() == 0);
    const QPointer<PlaylistStore> store = m_playlistStore;
    // A list that is already filled is kept as is on later appearances; it is refreshed by state
    // callbacks and after deletions instead.
    if (m_playlists.count() > 0 || !store) {
        setIsLoading(false);
        co_return;
    }
    try {
        // The read number is taken before the request, so a read started later outranks this one
        // even if it finishes first.
        const auto read = startRead();
        auto task = store->getPlaylists();
        auto playlists = co_await std::move(task);
        // The screen is gone, so nothing is written, not even isLoading.
        if (!guard) {
            co_return;
        }
        applyRead(read, std::move(playlists));
    } catch (...) {
        if (!guard) {
            co_return;
        }
        // On failure the list stays empty and the spinner is cleared below.
        report(std::current_exception(), "loading playlists: ", "body", __LINE__);
    }
    setIsLoading(false);
}

QCoro::Task<> PlaylistsViewModel::addPlaylist(Playlist playlist) {
    const auto self = beginAction();
    const QPointer<PlaylistStore> store = m_playlistStore;
    if (!store) {
        co_return;
    }
    try {
        // The callback lets the store's state reports reach this screen or, after it has closed,
        // the guide update alone.
        auto task = store->retrievePlaylist(playlist, stateCallback(this));
        co_await std::move(task);
    } catch (...) {
        if (self) {
            report(std::current_exception(), "adding playlist: ", "addPlaylist(_:)", __LINE__);
            // The reason part of the text comes from the thrown error's kind; see failureText.
            setFailureMessage(failureText(tr("Could not add \u201C%1\u201D.").arg(playlist.name),
                                          std::current_exception()));
        }
    }
}

QCoro::Task<> PlaylistsViewModel::reloadPlaylist(Playlist playlist) {
    const auto self = beginAction();
    const QPointer<PlaylistStore> store = m_playlistStore;
    if (!store) {
        co_return;
    }
    try {
        // Same path as addPlaylist; only the failure text and the reported function differ.
        auto task = store->retrievePlaylist(playlist, stateCallback(this));
        co_await std::move(task);
    } catch (...) {
        if (self) {
            report(std::current_exception(), "adding playlist: ", "reloadPlaylist(_:)", __LINE__);
            setFailureMessage(failureText(tr("Could not reload \u201C%1\u201D.").arg(playlist.name),
                                          std::current_exception()));
        }
    }
}

QCoro::Task<> PlaylistsViewModel::importPlaylistFromCode(Playlist playlist) {
    const auto self = beginAction();
    const QPointer<PlaylistStore> store = m_playlistStore;
    if (!store) {
        co_return;
    }
    try {
        // Imports a shared playlist by its code through the same state callback as adding.
        auto task = store->importSharedPlaylist(playlist, stateCallback(this));
        co_await std::move(task);
    } catch (...) {
        if (self) {
            report(std::current_exception(), "importing playlist " + quotedId(playlist),
                   "importPlaylistFromCode(_:)", __LINE__);
            setFailureMessage(failureText(tr("Could not import \u201C%1\u201D.").arg(playlist.name),
                                          std::current_exception()));
        }
    }
}

QCoro::Task<> PlaylistsViewModel::onPlaylistStateChange(State state) {
    const auto self = beginAction();
    const QPointer<PlaylistStore> store = m_playlistStore;
    const QPointer<ProgrammeUpdater> updater = m_programmeUpdater;
    if (store) {
        // This read is not inside a try, so a failed list read propagates to the caller, the
        // callback task.
        const auto read = startRead();
        auto task = store->getPlaylists();
        auto playlists = co_await std::move(task);
        if (self) {
            applyRead(read, std::move(playlists));
        }
    }
    // The guide of the new channels is wanted whether or not the screen is still shown.
    if (state == State::none) {
        auto update = updateGuide(updater);
        co_await std::move(update);
    }
}

QCoro::Task<> PlaylistsViewModel::deletePlaylist(Playlist playlist) {
    const auto self = beginAction();
    // An unlocked playlist is deleted without asking; a refused or failed authentication ends the
    // deletion.
    if (playlist.isLocked) {
        auto gate = passesLockGate(playlist);
        const bool granted = co_await std::move(gate);
        if (!self || !granted) {
            co_return;
        }
    }
    const QPointer<PlaylistStore> store = m_playlistStore;
    if (!store) {
        co_return;
    }
    try {
        auto deletion = store->deletePlaylist(playlist);
        co_await std::move(deletion);
        // The store is checked again because the following list read needs it after the await.
        if (!self || !store) {
            co_return;
        }
        // The other columns must stop showing a playlist that is gone.
        if (m_selectedPlaylist && m_selectedPlaylist->id == playlist.id) {
            setSelectedPlaylist(std::nullopt);
        }
        // A fresh numbered read after the deletion, so an older read finishing later cannot bring
        // the deleted row back.
        const auto read = startRead();
        auto task = store->getPlaylists();
        auto playlists = co_await std::move(task);
        if (self) {
            applyRead(read, std::move(playlists));
        }
    } catch (...) {
        if (self) {
            report(std::current_exception(), "deleting playlist " + quotedId(playlist), "deletePlaylist(_:)",
                   __LINE__);
        }
    }
}

QCoro::Task<> PlaylistsViewModel::lockUnlock(Playlist playlist) {
    const auto self = beginAction();
    const QPointer<AuthenticationStore> authStore = m_authStore;
    if (!authStore) {
        co_return;
    }
    // Authentication is asked for both ways, locking and unlocking.
    auto authentication = authStore->authenticate();
    const bool granted = co_await std::move(authentication);
    if (!self || !granted) {
        co_return;
    }
    const QPointer<PlaylistStore> store = m_playlistStore;
    if (!store) {
        co_return;
    }
    try {
        auto task = store->lockUnlock(playlist, m_playlists.playlists());
        // The store receives the current list and returns a list, from which only this playlist's
        // lock value is taken.
        const auto returned = co_await std::move(task);
        if (!self) {
            co_return;
        }
        // Only the lock value of this playlist: states that processing reported meanwhile stay.
        const auto changed = std::find_if(returned.begin(), returned.end(),
                                          [&](const Playlist& entry) { return entry.id == playlist.id; });
        if (changed == returned.end()) {
            co_return;
        }
        // Records the read count at this moment: reads numbered up to it were under way and may
        // still return the old lock. For example, with m_readsStarted at 3, read 3's result gets
        // the patch, and read 4 drops it.
        m_lockPatches[playlist.id] = LockPatch{changed->isLocked, m_readsStarted};
        // Updates the shown row at once; replace() does nothing when the row is gone.
        if (auto current = m_playlists.playlist(playlist.id)) {
            current->isLocked = changed->isLocked;
            m_playlists.replace(*current);
        }
        // The selection holds its own copy, so its lock flag is updated separately.
        if (m_selectedPlaylist && m_selectedPlaylist->id == playlist.id) {
            auto selected = *m_selectedPlaylist;
            selected.isLocked = changed->isLocked;
            setSelectedPlaylist(selected);
        }
    } catch (...) {
        if (self) {
            report(std::current_exception(), "lock/unlock playlist " + quotedId(playlist), "lockUnlock(_:)",
                   __LINE__);
        }
    }
}

QCoro::Task<> PlaylistsViewModel::sharePlaylist(Playlist playlist, QString password) {
    const auto self = beginAction();
    const QPointer<PlaylistStore> store = m_playlistStore;
    if (!store) {
        co_return;
    }
    try {
        auto task = store->sharePlaylist(playlist, password);
        const auto response = co_await std::move(task);
        if (!self) {
            co_return;
        }
        // The ticket property shows the latest code, while results are queued so each share's
        // message is shown in turn.
        m_sharingTicketId = QString::fromStdString(response.ticketId);
        m_shareResults.push_back(ShareResult{playlist.name, m_sharingTicketId});
        emit sharingChanged();
    } catch (...) {
        if (self) {
            report(std::current_exception(), "sharing playlist " + quotedId(playlist),
                   "sharePlaylist(_:password:)", __LINE__);
        }
    }
}

void PlaylistsViewModel::setSharingPassword(const QString& password) {
    if (m_sharingPassword != password) {
        m_sharingPassword = password;
        emit sharingChanged();
    }
}

QString PlaylistsViewModel::shareResultMessage() const {
    if (m_shareResults.empty()) {
        return {};
    }
    const auto& result = m_shareResults.front();
    // The message always tells of the oldest unclosed result.
    return tr("Your playlist %1 has been shared.\nUse the code %2 and your password to retrieve it")
        .arg(result.name, result.ticketId);
}

void PlaylistsViewModel::confirmShare() {
    // The dialog closes before the share starts, so a slow share does not keep it open.
    m_showingSharePlaylistPasswordDialog = false;
    emit presentationsChanged();
    // The row's Share always sets the playlist first; without one there is nothing to share.
    if (m_sharingPlaylist) {
        // The playlist and password are copied into the task's parameters, so later edits of
        // either do not affect this share.
        sharePlaylist(*m_sharingPlaylist, m_sharingPassword);
    }
}

void PlaylistsViewModel::cancelShare() {
    // Only emits when the dialog was shown, so repeated Cancel presses send no signal.
    if (m_showingSharePlaylistPasswordDialog) {
        m_showingSharePlaylistPasswordDialog = false;
        emit presentationsChanged();
    }
}

void PlaylistsViewModel::closeShareResult() {
    if (!m_shareResults.empty()) {
        m_shareResults.pop_front();
    }
    // The code and the playlist are cleared even when more results remain queued.
    m_sharingTicketId.clear();
    m_sharingPlaylist.reset();
    emit sharingChanged();
}

QCoro::Task<> PlaylistsViewModel::edit(Playlist playlist) {
    const auto self = beginAction();
    auto gate = passesLockGate(playlist);
    const bool granted = co_await std::move(gate);
    if (self && granted) {
        m_editingPlaylist = std::move(playlist);
        emit presentationsChanged();
    }
}

QCoro::Task<> PlaylistsViewModel::reload(Playlist playlist) {
    const auto self = beginAction();
    auto gate = passesLockGate(playlist);
    const bool granted = co_await std::move(gate);
    if (self && granted) {
        auto task = reloadPlaylist(std::move(playlist));
        co_await std::move(task);
    }
}

QCoro::Task<> PlaylistsViewModel::share(Playlist playlist) {
    const auto self = beginAction();
    auto gate = passesLockGate(playlist);
    const bool granted = co_await std::move(gate);
    if (self && granted) {
        m_sharingPlaylist = std::move(playlist);
        // This toggles the flag rather than setting it, so a second granted Share while the dialog
        // is shown hides it.
        m_showingSharePlaylistPasswordDialog = !m_showingSharePlaylistPasswordDialog;
        emit presentationsChanged();
    }
}

void PlaylistsViewModel::requestDelete(const Playlist& playlist) {
    m_deletingPlaylist = playlist;
    // Also toggles; the playlist is replaced on each call.
    m_isDeletingPlaylist = !m_isDeletingPlaylist;
    emit presentationsChanged();
}

QCoro::Task<> PlaylistsViewModel::confirmDelete() {
    // Without a pending deletion there is nothing to confirm.
    if (!m_deletingPlaylist) {
        co_return;
    }
    auto task = deletePlaylist(*m_deletingPlaylist);
    co_await std::move(task);
}

bool PlaylistsViewModel::select(const std::optional<Playlist>& playlist) {
    // Clearing the selection is always allowed; only a playlist still being processed is refused.
    if (playlist && playlist->state != State::none) {
        return false;
    }
    setSelectedPlaylist(playlist);
    return true;
}

void PlaylistsViewModel::appear() {
    // Called on each appearance; load() itself returns at once when the list is already filled.
    load();
}

void PlaylistsViewModel::addFromForm(const QVariant& playlist) {
    // Values from a form that are not Playlists are ignored without any message.
    if (playlist.canConvert<Playlist>()) {
        addPlaylist(playlist.value<Playlist>());
    }
}

void PlaylistsViewModel::importFromForm(const QVariant& playlist) {
    if (playlist.canConvert<Playlist>()) {
        importPlaylistFromCode(playlist.value<Playlist>());
    }
}

void PlaylistsViewModel::editRow(const QString& playlistId) {
    // Ids no longer in the list are ignored, for example a row removed while its menu was open.
    if (auto playlist = row(playlistId)) {
        edit(std::move(*playlist));
    }
}

void PlaylistsViewModel::reloadRow(const QString& playlistId) {
    if (auto playlist = row(playlistId)) {
        reload(std::move(*playlist));
    }
}

void PlaylistsViewModel::shareRow(const QString& playlistId) {
    if (auto playlist = row(playlistId)) {
        share(std::move(*playlist));
    }
}

void PlaylistsViewModel::lockUnlockRow(const QString& playlistId) {
    if (auto playlist = row(playlistId)) {
        lockUnlock(std::move(*playlist));
    }
}

void PlaylistsViewModel::deleteRow(const QString& playlistId) {
    if (auto playlist = row(playlistId)) {
        requestDelete(*playlist);
    }
}

void PlaylistsViewModel::confirmDeleteRow() {
    confirmDelete();
}

bool PlaylistsViewModel::selectRow(const QString& playlistId) {
    // Empty text clears the selection; an id not in the list returns false and leaves the
    // selection as is.
    if (playlistId.isEmpty()) {
        return select(std::nullopt);
    }
    const auto playlist = row(playlistId);
    return playlist && select(playlist);
}

void PlaylistsViewModel::dismissFailure() {
    setFailureMessage({});
}

std::optional<Playlist> PlaylistsViewModel::row(const QString& playlistId) const {
    // Text that is not a UUID becomes the null id before the lookup.
    return m_playlists.playlist(QUuid::fromString(playlistId));
}

void PlaylistsViewModel::applyRead(std::uint64_t read, std::vector<Playlist> playlists) {
    // For example, reads 5 and 6 run and 6 is shown first; when 5 then arrives, 5 is below 6 and
    // is dropped. A read equal to the shown one is still applied.
    if (read < m_readShown) {
        return;
    }
    m_readShown = read;
    for (auto it = m_lockPatches.begin(); it != m_lockPatches.end();) {
        // A read numbered above readsUnderWay began after the lock change and already carries it.
        if (it->second.readsUnderWay < read) {
            // This read started after the lock change: it knows the lock already.
            it = m_lockPatches.erase(it);
            continue;
        }
        for (auto& playlist : playlists) {
            if (playlist.id == it->first) {
                playlist.isLocked = it->second.isLocked;
            }
        }
        ++it;
    }
    // Unchanged ids and order keep the rows and only refresh them, so open menus survive.
    m_playlists.setPlaylists(std::move(playlists));
}

QCoro::Task<bool> PlaylistsViewModel::passesLockGate(const Playlist& playlist) {
    // Unlocked playlists pass without a prompt; without an authentication store, a locked one is
    // refused.
    if (!playlist.isLocked) {
        co_return true;
    }
    const QPointer<AuthenticationStore> authStore = m_authStore;
    if (!authStore) {
        co_return false;
    }
    auto authentication = authStore->authenticate();
    co_return co_await std::move(authentication);
}

void PlaylistsViewModel::setIsLoading(bool value) {
    if (m_isLoading != value) {
        m_isLoading = value;
        emit isLoadingChanged();
    }
}

void PlaylistsViewModel::setFailureMessage(const QString& message) {
    if (m_failureMessage != message) {
        m_failureMessage = message;
        emit failureMessageChanged();
    }
}

void PlaylistsViewModel::setSelectedPlaylist(std::optional<Playlist> playlist) {
    // Emits only when the value differs, so reselecting the same playlist sends no signal.
    if (m_selectedPlaylist != playlist) {
        m_selectedPlaylist = std::move(playlist);
        emit selectedPlaylistChanged();
    }
}

void PlaylistsViewModel::report(const std::exception_ptr& error, std::string_view prefix,
                                std::string_view function, int line) const {
    // Adds this screen's source name to the report.
    reportFailure(error, prefix, function, sourceFile, line);
}

QString PlaylistsViewModel::failureText(const QString& lead, const std::exception_ptr& error) {
    // The default reason for errors that are not PlaylistStoreError.
    QString reason = tr("It could not be downloaded or read.");
    try {
        // Rethrowing lets the catch clauses below test the error's type.
        std::rethrow_exception(error);
    } catch (const PlaylistStoreError& storeError) {
        switch (storeError.kind()) {
        case PlaylistStoreError::Kind::invalidURL:
            reason = tr("Its address is not valid.");
            break;
        case PlaylistStoreError::Kind::unsupportedFormat:
            reason = tr("The file is not a playlist.");
            break;
        case PlaylistStoreError::Kind::notFound:
            reason = tr("It is no longer stored.");
            break;
        case PlaylistStoreError::Kind::duplicateName:
            reason = tr("Another playlist has this name.");
            break;
        case PlaylistStoreError::Kind::duplicateTicketId:
            reason = tr("This share code was imported already.");
            break;
        case PlaylistStoreError::Kind::duplicateAddress:
            reason = tr("Another playlist has this address.");
            break;
        }
    } catch (...) {
    }
    // For example: "Could not add “News”. Another playlist has this name."
    return lead + u' ' + reason;
}
