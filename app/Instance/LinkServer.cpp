#include "app/Instance/LinkServer.hpp"

#include "app/Instance/LinkForwarder.hpp"
#include "app/Instance/PeerCredentials.hpp"

#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <system_error>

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
    // One instance at a time owns the path, for as long as it listens: no other one replaces or
    // removes its socket.
    try {
        m_ownership.emplace(socketPath + QStringLiteral(".lock"));
        if (!m_ownership->tryExclusive()) {
            m_ownership.reset();
            m_errorString = QStringLiteral("another instance listens at %1").arg(socketPath);
            return false;
        }
    } catch (const std::system_error& error) {
        m_ownership.reset();
        m_errorString = QString::fromLocal8Bit(error.what());
        return false;
    }
    // A file there was left by an owner that ended without removing it.
    QLocalServer::removeServer(socketPath);
    // The folder is the user's own; the socket is made for the user alone as well.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(socketPath)) {
        return true;
    }
    m_errorString = m_server.errorString();
    m_ownership.reset();
    return false;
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
