#include "app/Instance/LinkForwarder.hpp"

#include <QLocalSocket>

namespace LinkForwarder {

bool forward(const QString& socketPath, const QString& link) {
    QLocalSocket socket;
    socket.connectToServer(socketPath, QIODevice::WriteOnly);
    if (!socket.waitForConnected(2000)) {
        return false;
    }
    auto message = link.toUtf8();
    // A link the instance would refuse to read goes as no link: the instance still comes forward.
    if (message.contains('\n') || message.size() + 1 > maximumMessage) {
        message.clear();
    }
    message.append('\n');
    socket.write(message);
    const bool written = socket.waitForBytesWritten(2000) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(2000);
    }
    return written;
}

} // namespace LinkForwarder
