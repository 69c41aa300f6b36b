#pragma once

#include "ServiceThread.hpp"
#include "platform/auth/PolkitAuthorizationResult.hpp"
#include "platform/auth/PolkitSubject.hpp"

#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <deque>

// A small org.freedesktop.PolicyKit1 authority answering CheckAuthorization from a script. It runs on
// a thread of its own with its own connection, so that the client's calls never wait on the client's
// thread.
struct ReceivedCheck {
    platform::auth::PolkitSubject subject;
    QString actionId;
    QMap<QString, QString> details;
    uint flags = 0;
    QString cancellationId;
};

struct StubAnswer {
    enum class Kind { result, error, wrongSignature };
    Kind kind = Kind::result;
    platform::auth::PolkitAuthorizationResult result;
    QString errorName;
    QString errorMessage;

    static StubAnswer authorized(bool isAuthorized, bool isChallenge = false,
                                 platform::auth::PolkitAuthorizationResult::Details details = {}) {
        return StubAnswer{Kind::result, {isAuthorized, isChallenge, std::move(details)}, {}, {}};
    }
    static StubAnswer error(QString name, QString message) {
        return StubAnswer{Kind::error, {}, std::move(name), std::move(message)};
    }
};

class PolkitAuthorityStub : public QDBusVirtualObject {
    Q_OBJECT
public:
    // Answers in order; once the script is used up, every check is denied.
    void queue(StubAnswer answer);
    QList<ReceivedCheck> received() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    mutable QMutex m_mutex;
    std::deque<StubAnswer> m_script;
    QList<ReceivedCheck> m_received;
};

// Starts the stub on its own thread and connection to the given bus.
class AuthorityThread : public ServiceThread<PolkitAuthorityStub> {
public:
    explicit AuthorityThread(const QString& busAddress);
};
