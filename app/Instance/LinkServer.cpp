#include "app/Instance/LinkServer.hpp"

#include "app/Instance/LinkForwarder.hpp"
#include "app/Instance/PeerCredentials.hpp"

#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace {
// A peer that connects and says nothing is let go.
constexpr int readTimeoutMs = 5000;
} // namespace

LinkServer::LinkServer(QObject* parent)
    : LinkServer(&PeerCredentials::isSameUser, parent) {}

LinkServer::LinkServer(PeerCheck peerCheck, QObject* parent)
    : QObject(parent)
    , m_peerCheck(std::move(peerCheck)) {
    connect(&m_server, &QLocalServer::newConnection, this, &LinkServer::accept);
}

bool LinkServer::listen(const QString& socketPath) {
    // The folder is the user's own; the socket is made for the user alone as well.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(socketPath)) {
        return true;
    }
    // A file left by an instance that ended without removing it.
    QLocalServer::removeServer(socketPath);
    return m_server.listen(socketPath);
}

void LinkServer::accept() {
    while (auto* socket = m_server.nextPendingConnection()) {
        if (!m_peerCheck || !m_peerCheck(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);
        timeout->start(readTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        read(socket);
    }
}

void LinkServer::read(QLocalSocket* socket) {
    // Never more than the message's limit is taken in, whatever the peer sends.
    auto buffered = socket->property("linkBuffer").toByteArray();
    const auto room = LinkForwarder::maximumMessage - buffered.size();
    buffered.append(socket->read(room));
    const auto newline = buffered.indexOf('\n');
    if (newline >= 0) {
        const auto link = QString::fromUtf8(buffered.first(newline));
        socket->setProperty("linkBuffer", QVariant());
        socket->disconnectFromServer();
        emit linkReceived(link);
        return;
    }
    if (buffered.size() >= LinkForwarder::maximumMessage) {
        socket->abort();
        return;
    }
    socket->setProperty("linkBuffer", buffered);
}
