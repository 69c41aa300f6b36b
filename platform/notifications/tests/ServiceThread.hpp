#pragma once

#include <QDBusConnection>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <utility>

// A D-Bus service stub on a thread of its own with its own connection to the bus, so that the client's
// calls never wait on the client's thread. `registration` runs on that thread once the connection is up
// and says whether the stub could be registered there.
template <class Stub>
class ServiceThread {
public:
    using Registration = std::function<bool(QDBusConnection& connection, Stub& stub)>;

    ServiceThread(const QString& busAddress, QString connectionName, const Registration& registration)
        : m_connectionName(std::move(connectionName)) {
        auto stub = std::make_unique<Stub>();
        m_stub = stub.get();
        m_stub->moveToThread(&m_thread);
        // Deleted on its own thread when the thread finishes.
        QObject::connect(&m_thread, &QThread::finished, stub.release(), &QObject::deleteLater);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_stub,
            [this, &busAddress, &registration] {
                auto connection = QDBusConnection::connectToBus(busAddress, m_connectionName);
                m_registered = connection.isConnected() && registration(connection, *m_stub);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServiceThread() {
        // The stub goes first, on its thread and while the connection still holds it, which unregisters it.
        // Qt tears a removed connection down later on its own thread and reaches into every object still
        // registered there: a stub being freed on its thread at that moment crashes it.
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    bool registered() const noexcept { return m_registered; }
    Stub& stub() { return *m_stub; }

private:
    QString m_connectionName;
    QThread m_thread;
    Stub* m_stub = nullptr; // deleted on m_thread as it finishes
    bool m_registered = false;
};
