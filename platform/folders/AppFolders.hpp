#pragma once

#include <QString>
#include <stdexcept>

namespace platform::folders {

class FolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The app's folders: data (the database, crash events), caches, logs and a private temporary
// folder used where a shared system temporary folder would otherwise be (downloads, support
// attachments). All are owner-only: playlist addresses can carry panel logins.
struct AppFolders {
    QString data;
    QString caches;
    QString logs;
    QString temporary;
    QString config;
    // The app's own documents (share-code imports), inside its data.
    QString documents;

    // The XDG folders of the running user, through QStandardPaths; the temporary folder is
    // "taloven-<uid>" in the system's temporary folder when that is safely ours, else a fresh one.
    static AppFolders standard();
    // Everything below one root, for tests and headless runs.
    static AppFolders under(const QString& root);

    // Creates every folder that is missing and makes each owner-only (0700).
    // Throws FolderError when a folder cannot be made.
    void prepare() const;
};

// Ensures a directory exists and is owner-only. Throws FolderError.
void makePrivateFolder(const QString& path);

// A private temporary folder inside `base`: "<base>/taloven-<uid>" when it is (or can be made) a
// real directory owned by this user, else a fresh unique folder. Throws FolderError.
QString privateTemporaryFolder(const QString& base);

} // namespace platform::folders
