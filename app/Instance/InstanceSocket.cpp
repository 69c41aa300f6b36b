#include "app/Instance/InstanceSocket.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace InstanceSocket {

std::optional<QString> path() {
    const auto folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return std::nullopt;
    }
    return QDir(folder).filePath(QStringLiteral("taloven-links"));
}

QString launchLink(const QStringList& arguments) {
    return arguments.value(1);
}

} // namespace InstanceSocket
