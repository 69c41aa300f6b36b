/*
 * Finds and creates the app's folders and keeps them owner-only. standard() asks QStandardPaths
 * for the running user's folders and picks a private temporary folder, while under() lays every
 * folder out below one root. prepare() then creates each one through makePrivateFolder, which
 * throws FolderError on the first failure.
 */
#include "platform/folders/AppFolders.hpp"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::folders {
namespace {

[[noreturn]] void fail(const QString& what, const QString& path) {
    // Reads errno for the message, so it must be called right after the failing system call.
    throw FolderError(QStringLiteral("%1 %2: %3")
                          .arg(what, path, QString::fromLocal8Bit(std::strerror(errno)))
                          .toStdString());
}

bool isOwnDirectory(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

} // namespace

void makePrivateFolder(const QString& path) {
    if (path.isEmpty()) {
        // An empty path is refused; standard() leaves logs and documents empty when there is no
        // data location.
        throw FolderError("no folder location");
    }
    // mkpath also succeeds when the folder already exists. Folders it creates on the way keep
    // their default mode; only this last folder is restricted.
    if (!QDir().mkpath(path)) {
        fail(QStringLiteral("cannot create folder"), path);
    }
    const auto native = QFile::encodeName(path);
    // chmod runs every time, so an existing folder that is too open, such as 0755, is tightened to
    // 0700.
    if (::chmod(native.constData(), 0700) != 0) {
        fail(QStringLiteral("cannot restrict folder"), path);
    }
}

QString privateTemporaryFolder(const QString& base) {
    const auto candidate = QDir(base).filePath(QStringLiteral("taloven-%1").arg(::getuid()));
    const auto native = QFile::encodeName(candidate);
    // EEXIST means something already has the name. It may be an earlier run's folder, another
    // user's folder, a file or a link, and the check below tells these apart.
    if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST) {
        // Someone else's folder or a link under that name must not receive our files.
        if (isOwnDirectory(native) && ::chmod(native.constData(), 0700) == 0) {
            return candidate;
        }
    }
    // Fallback: mkdtemp makes a new unique folder with mode 0700 and rewrites the X characters in
    // the buffer, which becomes the result.
    auto pattern = QFile::encodeName(QDir(base).filePath(QStringLiteral("taloven-XXXXXX")));
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail(QStringLiteral("cannot create temporary folder in"), base);
    }
    return QFile::decodeName(pattern);
}

AppFolders AppFolders::standard() {
    AppFolders folders;
    folders.data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    folders.caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    folders.config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Logs and documents stay empty when there is no data location, so prepare() then throws.
    folders.logs = folders.data.isEmpty() ? QString() : QDir(folders.data).filePath(QStringLiteral("Logs"));
    folders.documents =
        folders.data.isEmpty() ? QString() : QDir(folders.data).filePath(QStringLiteral("Documents"));
    folders.temporary = privateTemporaryFolder(QDir::tempPath());
    return folders;
}

AppFolders AppFolders::under(const QString& root) {
    const QDir dir(root);
    AppFolders folders;
    folders.data = dir.filePath(QStringLiteral("data"));
    folders.caches = dir.filePath(QStringLiteral("cache"));
    folders.config = dir.filePath(QStringLiteral("config"));
    folders.logs = QDir(folders.data).filePath(QStringLiteral("Logs"));
    folders.temporary = dir.filePath(QStringLiteral("tmp"));
    folders.documents = dir.filePath(QStringLiteral("documents"));
    return folders;
}

void AppFolders::prepare() const {
    // Data is created before logs, which lies inside it. When a later folder throws, the folders
    // made before it stay in place.
    for (const auto* path : {&data, &caches, &logs, &temporary, &config, &documents}) {
        makePrivateFolder(*path);
    }
}

} // namespace platform::folders
