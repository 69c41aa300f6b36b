#pragma once

#include "platform/folders/FileLock.hpp"

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalSocket;

// The running instance's side: listens at the socket path for the links of later starts. Only a
// peer of the same user is heard; each connection gives one line of at most 4 KiB and is answered
// with nothing. Main thread only.
class LinkServer : public QObject {
    Q_OBJECT
public:
    using PeerCheck = std::function<bool(qintptr socketDescriptor)>;

    explicit LinkServer(QObject* parent = nullptr);
    // Tests replace the peer check.
    LinkServer(PeerCheck peerCheck, QObject* parent = nullptr);

    // False while another instance listens there; takes over a socket file that an ended one
    // left. Until this object goes, the path is its own.
    bool listen(const QString& socketPath);
    QString errorString() const { return m_errorString; }

signals:
    // The line a later start sent, without its newline; empty when it sent no link.
    void linkReceived(const QString& link);

private:
    void accept();
    void read(QLocalSocket* socket);

    PeerCheck m_peerCheck;
    // The lock beside the socket; it outlives the server, which removes the socket as it closes.
    std::optional<platform::folders::FileLock> m_ownership;
    QLocalServer m_server;
    QString m_errorString;
};
