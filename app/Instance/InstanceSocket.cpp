#include "app/Instance/InstanceSocket.hpp"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace InstanceSocket {
namespace {

// The socket, and the lock that says which instance owns it, are safe only where no one else
// can enter or put a file of their own.
bool isPrivateFolder(const QString& folder) {
    struct stat info {};
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

std::optional<QString> path() {
    const auto folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !isPrivateFolder(folder)) {
        return std::nullopt;
    }
    return QDir(folder).filePath(QStringLiteral("taloven-links"));
}

QString launchLink(const QStringList& arguments) {
    return arguments.value(1);
}

} // namespace InstanceSocket
