#pragma once

#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Playlist.hpp"
#include "app/Stores/PlaylistStoreFolders.hpp"
#include "backend/ShareResponse.hpp"
#include "backend/ShareService.hpp"
#include "database/PlaylistDao.hpp"
#include "database/PlaylistProcesingState.hpp"
#include "parser/M3UParserResolver.hpp"
#include "parser/PlaylistRetriever.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

// Adds, reloads, imports, shares, deletes, locks and lists playlists. Holds only its dependencies.
// Every operation runs on the main thread between its awaits: database work on the database's
// connections, downloads, parsing and backend calls on worker threads. The store logs and reports
// nothing; its callers do. Main thread only.
//
// The long operations report each processing state, after saving it, through the state callback
// the caller passes in; the callback's failure ends the operation with that failure. Once the
// playlist's record has been saved for an operation, every failure leaves it in state error. Only
// the first save may create the record: when the playlist is deleted while an operation works on
// it, the operation ends with PlaylistStoreError::notFound and saves and reports nothing more.
class PlaylistStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PlaylistStore is made by the app at start-up")
public:
    using State = TVKDB::PlaylistProcesingState;
    using StateCallback = std::function<QCoro::Task<>(State)>;

    PlaylistStore(AsyncDatabase& database,
                  std::shared_ptr<const TVKParser::PlaylistRetriever> playlistRetriever,
                  TVKParser::M3UParserResolver playlistParserResolver,
                  std::shared_ptr<const TVKAPI::ShareService> shareService, AsyncBackend& workers,
                  PlaylistStoreFolders folders, QObject* parent = nullptr);

    // Adds a new playlist, or reloads a stored one (same id), from its address: saved in state
    // downloading, downloaded into the temporary folder, then processed; the downloaded copy is
    // removed once it has been stored or has failed. Throws
    // PlaylistStoreError::invalidURL before anything is saved when the address does not parse,
    // a duplicate error (nothing saved, nothing downloaded) when another playlist has the same
    // name, share code or address, or the failure of the download or the processing.
    QCoro::Task<> retrievePlaylist(Playlist playlist, StateCallback callback);

    // Parses a local playlist file and stores its sections and channels for the stored playlist
    // with the playlist's id, through the states parsing, processing, saving and none. Throws
    // PlaylistStoreError::notFound (no state change) when there is no such record.
    QCoro::Task<> processPlaylist(Playlist playlist, std::filesystem::path file, StateCallback callback);

    // Uploads the playlist file under the password: the kept file of a playlist imported by code
    // (PlaylistStoreError::notFound when it is not a file of the documents folder), else a copy
    // downloaded from its address now, removed afterwards.
    QCoro::Task<TVKAPI::ShareResponse> sharePlaylist(Playlist playlist, QString password);

    // Imports a playlist shared by another device by its share code (`ticketId`) and `password`:
    // saved in state downloading, fetched into the documents folder under a fresh name (owner-only,
    // and kept), then processed. The password is used for the fetch and never stored.
    QCoro::Task<> importSharedPlaylist(Playlist playlist, StateCallback callback);

    // Deletes the playlist's channels, sections and record in one write.
    QCoro::Task<> deletePlaylist(Playlist playlist);

    // Locks the playlist (isLocked false) or unlocks it (isLocked true) and answers the list with
    // the first entry of the same id replaced by the playlist with isLocked inverted; an unlock
    // that deleted no lock row, or a list without the playlist, comes back unchanged.
    QCoro::Task<std::vector<Playlist>> lockUnlock(Playlist playlist, std::vector<Playlist> playlists);

    // Every stored playlist with its lock state; the channel count only for playlists in state none.
    QCoro::Task<std::vector<Playlist>> getPlaylists();

    // For the start-up of the instance that owns the data, before anything lists the playlists: a
    // playlist left in a state of work under way by a run that has ended (the app was killed while
    // it worked) is stored as error, so that its row offers Reload and Delete instead of showing
    // work that is not happening. Its sections and channels stay as they are. Waits for the
    // database's writer; answers how many playlists changed; throws the database's error.
    std::int64_t failInterruptedProcessing();

    // Where a download of the address goes: the upper-case UUID text, a dot and the address's
    // extension (1 to 16 ASCII letters or digits, else none) in the temporary folder.
    std::filesystem::path downloadDestination(const std::string& address) const;

private:
    QCoro::Task<> firstSave(const TVKDB::PlaylistDao& record);
    QCoro::Task<TVKDB::PlaylistDao> readRecord(TVKDB::Uuid id);
    QCoro::Task<> processRecord(TVKDB::PlaylistDao record, std::filesystem::path file,
                                StateCallback callback);
    // Saves the record as it is and awaits the callback with its state.
    QCoro::Task<> saveState(TVKDB::PlaylistDao& record, const StateCallback& callback);
    // The state-change step: stamps the state and the current date, saves, calls back.
    QCoro::Task<> changeState(TVKDB::PlaylistDao& record, State state, const StateCallback& callback);
    // Ends an operation after its first save: state error (with its callback), then the failure.
    QCoro::Task<> failAfterFirstSave(TVKDB::PlaylistDao& record, const StateCallback& callback,
                                     std::exception_ptr failure, bool stampDate);
    QCoro::Task<> download(std::string address, std::filesystem::path destination);

    AsyncDatabase& m_database;
    std::shared_ptr<const TVKParser::PlaylistRetriever> m_playlistRetriever;
    TVKParser::M3UParserResolver m_playlistParserResolver;
    std::shared_ptr<const TVKAPI::ShareService> m_shareService;
    AsyncBackend& m_workers;
    PlaylistStoreFolders m_folders;
};
