/*
 * Carries each playlist operation as a coroutine that moves between the main thread, the
 * database's connections (m_database) and worker threads (m_workers), checking after every await
 * through a QPointer that the store still exists. Adding, reloading and importing follow one
 * sequence. firstSave creates the record, a download or fetch puts the file in place, and
 * processRecord walks the record through parsing, processing, saving and none with changeState.
 * Each step saves the record before awaiting the caller's callback. A failure after the first save
 * goes through failAfterFirstSave or processRecord's own handler, which store state error unless
 * the failure is notFound, then rethrow it.
 */
#include "app/Stores/PlaylistStore.hpp"

#include "app/Models/AddressText.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/DownloadedCopy.hpp"
#include "app/Stores/PlaylistStoreBatch.hpp"
#include "app/Stores/PlaylistStoreError.hpp"
#include "app/Stores/PlaylistStoreRecords.hpp"
#include "database/LockedItemDao.hpp"
#include "parser/PlaylistFileName.hpp"
#include "platform/folders/AppFolders.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>
#include <QUrl>
#include <chrono>
#include <malloc.h>
#include <optional>
#include <stdexcept>

using State = PlaylistStore::State;

// Every callable handed to an awaited call is a named local first: g++ 12 destroys a temporary that
// is an argument inside a co_await expression twice, which frees captured strings twice.

namespace {

// Store operations are coroutines that can outlive the store; none goes on once it is gone.
void ensureAlive(const QPointer<PlaylistStore>& self) {
    // QPointer clears itself when the QObject is destroyed, so null here means the store went away
    // during the last await; throwing stops the coroutine before it touches any member.
    if (!self) {
        throw std::runtime_error("the playlist store was destroyed during the operation");
    }
}

TVKDB::Date now() {
    // Stored dates are whole seconds.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::optional<std::string> parsedAddress(const Playlist& playlist) {
    const auto text = playlist.m3uUrl.value_or(QString());
    // Only text that AddressText::parse accepts goes on; callers turn nullopt into
    // PlaylistStoreError::invalidURL before anything is saved or downloaded.
    if (!AddressText::parse(text)) {
        return std::nullopt;
    }
    return text.toStdString();
}

std::string freshFileStem() {
    // A new random UUID as upper-case text, used as the stem of downloaded copies and imported
    // files, so separate operations get separate file names.
    return RecordConversion::uuid(QUuid::createUuid()).uppercaseString();
}

std::filesystem::path pathOf(const QString& folder) {
    // QFile::encodeName gives the bytes of the local file-system encoding, so non-ASCII folder
    // names carry over into std::filesystem::path.
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// The kept file of a playlist imported by code: a regular file directly inside the documents
// folder, or none. The stored address is not trusted to name any other file.
std::optional<std::filesystem::path> keptFile(const QString& localPath, const QString& documents) {
    // StrictMode rejects a malformed URL instead of repairing it, so only a well-formed file URL
    // reaches the checks below.
    const QUrl url(localPath, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) {
        return std::nullopt;
    }
    const QFileInfo file(url.toLocalFile());
    // canonicalFilePath resolves symlinks and relative parts, and it is empty when the folder does
    // not exist; that empty case is refused, so a missing documents folder matches nothing.
    const QString folder = QFileInfo(documents).canonicalFilePath();
    // Comparing the canonical parent with the canonical documents folder keeps out files in
    // subfolders and paths that climb outside with '..'. A symlink is refused even inside the
    // folder, since its target could be anywhere.
    if (file.isSymLink() || !file.isFile() || folder.isEmpty() ||
        QFileInfo(file.absolutePath()).canonicalFilePath() != folder) {
        return std::nullopt;
    }
    return pathOf(file.absoluteFilePath());
}

void writeAtomically(const std::filesystem::path& file, const std::string& bytes) {
    const auto name = QFile::decodeName(QByteArray::fromStdString(file.string()));
    // QSaveFile writes to a temporary file and renames it over the target only on commit, so a
    // failed or short write leaves no half-written playlist under the final name.
    QSaveFile output(name);
    // Shared playlists can hold panel logins: owner-only, like every file of the app.
    if (!output.open(QIODevice::WriteOnly) ||
        !output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        output.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !output.commit()) {
        // Every failure (open, permissions, short write, commit) becomes one io_error; the import
        // turns it into state error through failAfterFirstSave.
        throw std::filesystem::filesystem_error("cannot write the imported playlist",
                                                std::make_error_code(std::errc::io_error));
    }
}

// The parse and the conversion run on worker threads, and glibc keeps what a thread frees in that
// thread's own arena: the parsed list of a 200,000-entry playlist, freed before the write, stayed
// resident through it (about 100 MB of a 420 MB peak), and the records after it. Hands the free
// pages back to the system, on a thread of its own so that the add does not wait.
void returnFreedMemoryLater() {
    // malloc_trim is glibc's call that hands free heap memory back to the system; it is started on
    // Qt's global pool and this function returns at once.
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
}

bool isNotFound(const std::exception_ptr& failure) {
    // Rethrowing is the only way to see the type inside an exception_ptr; any failure other than a
    // PlaylistStoreError of kind notFound gives false.
    try {
        std::rethrow_exception(failure);
    } catch (const PlaylistStoreError& error) {
        return error.kind() == PlaylistStoreError::Kind::notFound;
    } catch (...) {
        return false;
    }
}

} // namespace

PlaylistStore::PlaylistStore(AsyncDatabase& database,
                             std::shared_ptr<const TVKParser::PlaylistRetriever> playlistRetriever,
                             TVKParser::M3UParserResolver playlistParserResolver,
                             std::shared_ptr<const TVKAPI::ShareService> shareService, AsyncBackend& workers,
                             PlaylistStoreFolders folders, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_playlistRetriever(std::move(playlistRetriever))
    , m_playlistParserResolver(std::move(playlistParserResolver))
    , m_shareService(std::move(shareService))
    , m_workers(workers)
    , m_folders(std::move(folders)) {}

std::filesystem::path PlaylistStore::downloadDestination(const std::string& address) const {
    // The name's form comes from PlaylistFileName::make: for an address ending in .m3u8 it is
    // <temporary>/<UPPER-CASE UUID>.m3u8, with a fresh stem on each call.
    return pathOf(m_folders.temporary) / TVKParser::PlaylistFileName::make(freshFileStem(), address);
}

QCoro::Task<> PlaylistStore::download(std::string address, std::filesystem::path destination) {
    QPointer<PlaylistStore> self(this);
    auto retriever = m_playlistRetriever;
    // The temporary folder is made on the main thread before the worker writes into it.
    platform::folders::makePrivateFolder(m_folders.temporary);
    // The closure holds its own copy of the retriever pointer and the moved strings, so the work
    // needs nothing from the store while it runs.
    auto work = [retriever, address = std::move(address), destination = std::move(destination)] {
        retriever->retrieve(address, destination);
    };
    co_await m_workers.call(std::move(work));
    ensureAlive(self);
}

QCoro::Task<> PlaylistStore::firstSave(const TVKDB::PlaylistDao& record) {
    QPointer<PlaylistStore> self(this);
    // The record is copied into the closure because the write runs on a database connection later;
    // this is the one save in the sequence that may insert.
    auto save = [copy = record](platform::sql::Database& c) {
        PlaylistStoreRecords::save(c, copy);
    };
    co_await m_database.write(std::move(save));
    ensureAlive(self);
}

QCoro::Task<TVKDB::PlaylistDao> PlaylistStore::readRecord(TVKDB::Uuid id) {
    QPointer<PlaylistStore> self(this);
    auto fetch = [id](platform::sql::Database& c) {
        return platform::sql::fetchByKey<TVKDB::PlaylistDao>(c, id);
    };
    auto record = co_await m_database.read(std::move(fetch));
    ensureAlive(self);
    // A missing row becomes notFound, which the failure paths read as a deletion made meanwhile
    // and do not answer with an error save.
    if (!record) {
        throw PlaylistStoreError::notFound();
    }
    co_return std::move(*record);
}

QCoro::Task<> PlaylistStore::saveState(TVKDB::PlaylistDao& record, const StateCallback& callback) {
    QPointer<PlaylistStore> self(this);
    // Never an insert: a playlist deleted meanwhile ends the operation with notFound.
    auto save = [copy = record](platform::sql::Database& c) {
        PlaylistStoreRecords::update(c, copy);
    };
    co_await m_database.write(std::move(save));
    ensureAlive(self);
    // The callback runs only after the write has finished, so what it reports is already stored; a
    // throw from it ends the operation.
    co_await callback(record.playlistProcessingState);
    ensureAlive(self);
}

QCoro::Task<> PlaylistStore::changeState(TVKDB::PlaylistDao& record, State state,
                                         const StateCallback& callback) {
    // For example, a move to parsing sets the state, stamps lastRetrieveDate with the current time
    // floored to whole seconds, then saves and reports.
    record.playlistProcessingState = state;
    record.lastRetrieveDate = now();
    co_await saveState(record, callback);
}

QCoro::Task<> PlaylistStore::failAfterFirstSave(TVKDB::PlaylistDao& record, const StateCallback& callback,
                                                std::exception_ptr failure, bool stampDate) {
    // A record that is gone (deleted meanwhile) is not brought back just to hold the error; the
    // error save itself fails with notFound when the deletion comes later.
    if (!isNotFound(failure)) {
        // A retrieval stamps the time of the failure; an import keeps the record's date as it is.
        if (stampDate) {
            co_await changeState(record, State::error, callback);
        } else {
            record.playlistProcessingState = State::error;
            co_await saveState(record, callback);
        }
    }
    // Reached for notFound too, so the caller gets the original failure; if the error save itself
    // throws, that failure propagates instead.
    std::rethrow_exception(failure);
}

QCoro::Task<> PlaylistStore::retrievePlaylist(Playlist playlist, StateCallback callback) {
    QPointer<PlaylistStore> self(this);
    const auto address = parsedAddress(playlist);
    if (!address) {
        // Thrown before the first save, so a bad address leaves no record behind.
        throw PlaylistStoreError::invalidURL();
    }
    auto record = playlist.toDao();
    // Set before firstSave, so the new row is stored as downloading from the start.
    record.playlistProcessingState = State::downloading;
    co_await firstSave(record);

    std::exception_ptr failure;
    // Marks the point after which processRecord handles failures itself, having already saved
    // state error.
    bool processing = false;
    try {
        co_await callback(record.playlistProcessingState);
        ensureAlive(self);
        // The copy is scoped to the try block, so it is released whether the block completes or
        // throws.
        const DownloadedCopy copy(downloadDestination(*address));
        co_await download(*address, copy.path());
        // Read back rather than reused, so processing starts from the stored row; a deletion
        // during the download shows up here as notFound.
        auto stored = co_await readRecord(record.id);
        processing = true;
        co_await processRecord(std::move(stored), copy.path(), callback);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Processing ends its own failures in state error.
    if (processing) {
        std::rethrow_exception(failure);
    }
    ensureAlive(self);
    co_await failAfterFirstSave(record, callback, failure, true);
}

QCoro::Task<> PlaylistStore::processPlaylist(Playlist playlist, std::filesystem::path file,
                                             StateCallback callback) {
    // Unlike retrievePlaylist, nothing is saved first: the record must exist already, and
    // readRecord throws notFound before any state changes.
    const auto id = RecordConversion::uuid(playlist.id);
    auto record = co_await readRecord(id);
    co_await processRecord(std::move(record), std::move(file), std::move(callback));
}

QCoro::Task<> PlaylistStore::processRecord(TVKDB::PlaylistDao record, std::filesystem::path file,
                                           StateCallback callback) {
    QPointer<PlaylistStore> self(this);
    std::exception_ptr failure;
    try {
        // Every changeState saves through update, so each step also notices a deletion made
        // meanwhile.
        co_await changeState(record, State::parsing, callback);
        auto resolver = m_playlistParserResolver;
        auto resolve = [resolver, file] {
            return std::shared_ptr<const TVKParser::M3UParser>(resolver.resolve(file));
        };
        const auto parser = co_await m_workers.call(std::move(resolve));
        ensureAlive(self);
        // A null parser means the resolver found no parser for the file; state error is saved
        // before the throw.
        if (!parser) {
            co_await changeState(record, State::error, callback);
            throw PlaylistStoreError::unsupportedFormat();
        }
        auto parse = [parser, file] {
            // Held in a shared_ptr to const so that the conversion closure can own the list and
            // drop it before the write.
            return std::make_shared<const std::vector<TVKParser::ParserSection>>(parser->parse(file));
        };
        auto sections = co_await m_workers.call(std::move(parse));
        ensureAlive(self);

        co_await changeState(record, State::processing, callback);
        // Pure and long for big files: off the main thread. The parsed list goes there too, before
        // the write.
        auto convert = [sections = std::move(sections), id = record.id]() mutable {
            auto converted = std::make_shared<PlaylistStoreBatch>(PlaylistStoreBatch::convert(*sections, id));
            sections.reset();
            returnFreedMemoryLater();
            return converted;
        };
        auto batch = co_await m_workers.call(std::move(convert));
        ensureAlive(self);

        co_await changeState(record, State::saving, callback);
        auto insert = [batch](platform::sql::Database& c) {
            // Sections are inserted before channels, which carry their section's id, all inside
            // one write closure.
            TVKDB::SectionDao::insertBatch(c, batch->sections);
            TVKDB::ChannelDao::insertBatch(c, batch->channels);
            TVKDB::AppDatabase::optimize(c);
            // Released here rather than whenever the last copy of this closure goes.
            *batch = {};
        };
        co_await m_database.write(std::move(insert));
        // Drops this frame's share of the batch, whose contents the closure has already cleared.
        batch.reset();
        returnFreedMemoryLater();
        ensureAlive(self);

        // State none ends the work; getPlaylists reports the channel count only in this state.
        co_await changeState(record, State::none, callback);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked first, since nothing may reach m_database once the store is gone.
    ensureAlive(self);
    // Deleted meanwhile: nothing more is saved or reported.
    if (isNotFound(failure)) {
        std::rethrow_exception(failure);
    }
    // Stamps error with the current date and saves it through update; if that save finds the row
    // gone, its notFound replaces the original failure.
    co_await changeState(record, State::error, callback);
    co_await callback(record.playlistProcessingState);
    std::rethrow_exception(failure);
}

QCoro::Task<TVKAPI::ShareResponse> PlaylistStore::sharePlaylist(Playlist playlist, QString password) {
    QPointer<PlaylistStore> self(this);
    std::filesystem::path source;
    // A downloaded copy is removed when the share ends; an imported playlist's kept file stays.
    std::optional<DownloadedCopy> copy;
    if (playlist.localPath) {
        // An imported playlist's address is a marker that no server answers: share its kept file.
        const auto kept = keptFile(*playlist.localPath, m_folders.documents);
        // Any stored path that is not a plain file directly inside the documents folder is refused
        // as notFound, so the upload cannot read a file anywhere else.
        if (!kept) {
            throw PlaylistStoreError::notFound();
        }
        source = *kept;
    } else {
        const auto address = parsedAddress(playlist);
        if (!address) {
            throw PlaylistStoreError::invalidURL();
        }
        // copy lives until the coroutine ends, so the downloaded file stays in place until the
        // upload has finished.
        copy.emplace(downloadDestination(*address));
        co_await download(*address, copy->path());
        ensureAlive(self);
        source = copy->path();
    }
    auto service = m_shareService;
    // The request is built on the main thread, with the password converted to std::string; the
    // worker only calls share.
    auto upload = [service, request = TVKAPI::ShareRequest{source, password.toStdString()}] {
        return service->share(request);
    };
    auto response = co_await m_workers.call(std::move(upload));
    ensureAlive(self);
    co_return response;
}

QCoro::Task<> PlaylistStore::importSharedPlaylist(Playlist playlist, StateCallback callback) {
    QPointer<PlaylistStore> self(this);
    // For example, <documents>/<UPPER-CASE UUID>.m3u, fixed before the first save.
    const auto file = pathOf(m_folders.documents) / (freshFileStem() + ".m3u");
    auto record = playlist.toDao();
    record.playlistProcessingState = State::downloading;
    // Known before anything is fetched, so the record keeps it through processing.
    record.localPath = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file.string())))
                           .toString(QUrl::FullyEncoded)
                           .toStdString();
    co_await firstSave(record);

    std::exception_ptr failure;
    try {
        co_await callback(record.playlistProcessingState);
        ensureAlive(self);
        // Without both a share code and a password nothing is fetched, and processing reads the
        // path as it stands.
        if (playlist.ticketId && playlist.password) {
            auto service = m_shareService;
            const TVKAPI::GetSharedContentRequest request{playlist.ticketId->toStdString(),
                                                          playlist.password->toStdString()};
            auto fetch = [service, request] {
                // The content comes back as one string behind a shared_ptr, so the write closure
                // can hold it without copying it.
                return std::make_shared<const std::string>(service->getSharedContent(request));
            };
            auto bytes = co_await m_workers.call(std::move(fetch));
            ensureAlive(self);
            // The folder is made only after the fetch has succeeded, just before the write that
            // needs it.
            platform::folders::makePrivateFolder(m_folders.documents);
            auto write = [bytes, file] {
                writeAtomically(file, *bytes);
            };
            co_await m_workers.call(std::move(write));
            ensureAlive(self);
        }
        // Built from the saved record, so processPlaylist finds the row by the same id.
        const auto saved = Playlist::fromDao(record);
        co_await processPlaylist(saved, file, callback);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    co_await failAfterFirstSave(record, callback, failure, false);
}

QCoro::Task<> PlaylistStore::deletePlaylist(Playlist playlist) {
    QPointer<PlaylistStore> self(this);
    auto remove = [id = RecordConversion::uuid(playlist.id)](platform::sql::Database& c) {
        // Channels, sections and the record go in one write; an operation still working on the
        // playlist then meets notFound at its next update or read.
        TVKDB::PlaylistDao::deleteCascade(c, id);
    };
    co_await m_database.write(std::move(remove));
    ensureAlive(self);
}

QCoro::Task<std::vector<Playlist>> PlaylistStore::lockUnlock(Playlist playlist,
                                                             std::vector<Playlist> playlists) {
    QPointer<PlaylistStore> self(this);
    const auto urn = playlist.entityUrn();
    // isLocked is the state before the toggle: true means this call unlocks.
    if (playlist.isLocked) {
        auto unlock = [urn](platform::sql::Database& c) {
            return TVKDB::LockedItemDao::deleteByEntityUrn(urn, c);
        };
        const auto deleted = co_await m_database.write(std::move(unlock));
        ensureAlive(self);
        // No lock row was deleted, so the list is returned as it was given.
        if (deleted == 0) {
            co_return playlists;
        }
    } else {
        auto lock = [urn](platform::sql::Database& c) {
            // Each lock row gets a new random id; the urn ties it to the playlist.
            platform::sql::save(c, TVKDB::LockedItemDao{TVKDB::Uuid::random(), urn});
        };
        co_await m_database.write(std::move(lock));
        ensureAlive(self);
    }
    for (auto& entry : playlists) {
        if (entry.id == playlist.id) {
            // The entry takes every field of the passed playlist, not only the lock flag.
            entry = playlist;
            entry.isLocked = !playlist.isLocked;
            break;
        }
    }
    co_return playlists;
}

std::int64_t PlaylistStore::failInterruptedProcessing() {
    // Goes to the underlying database's write directly instead of through the coroutine wrapper,
    // so the count of changed playlists is returned at once.
    return m_database.database().write(
        [](platform::sql::Database& database) { return PlaylistStoreRecords::failUnfinished(database); });
}

QCoro::Task<std::vector<Playlist>> PlaylistStore::getPlaylists() {
    QPointer<PlaylistStore> self(this);
    auto list = [](platform::sql::Database& c) {
        std::vector<Playlist> playlists;
        for (const auto& record : TVKDB::PlaylistDao::allWithLock(c)) {
            auto playlist = Playlist::fromDao(record);
            // Rows in work or in error keep the count that fromDao gave them; value_or(0) covers a
            // count the query does not answer.
            if (playlist.state == State::none) {
                playlist.numberOfChannels = TVKDB::PlaylistDao::channelCount(c, record.id).value_or(0);
            }
            playlists.push_back(std::move(playlist));
        }
        return playlists;
    };
    auto playlists = co_await m_database.read(std::move(list));
    ensureAlive(self);
    co_return playlists;
}
