/*
 * Sends local notifications to the desktop notification service over D-Bus, timing triggers with
 * the injected DelayScheduler. add stamps each request with a per-identifier generation and
 * schedules it. When the trigger fires, only the newest generation reaches deliver, which settles
 * the presentation options and either sends the request or parks it. send issues an asynchronous
 * Notify carrying the id the service last returned for that identifier. On the reply it records
 * the new id and sends any request parked meanwhile.
 */
#include "platform/notifications/FreedesktopNotificationCenter.hpp"

#include "platform/notifications/NotificationError.hpp"
#include "platform/notifications/NotificationOptions.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantMap>

namespace platform::notifications {

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection connection,
                                                             DelayScheduler& scheduler,
                                                             QString applicationName, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_scheduler(scheduler)
    , m_applicationName(std::move(applicationName))
    , m_isForeground([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }) {}

void FreedesktopNotificationCenter::setDelegate(std::weak_ptr<NotificationCenterDelegate> delegate) {
    m_delegate = std::move(delegate);
}

void FreedesktopNotificationCenter::setForegroundCheck(std::function<bool()> isForeground) {
    m_isForeground = std::move(isForeground);
}

void FreedesktopNotificationCenter::fail(AuthorizationCompletion completion, const QString& text) {
    // Answers come later, never from inside the request.
    QMetaObject::invokeMethod(
        this,
        [completion = std::move(completion), text] {
            // The call is queued on this object, so it runs from the event loop and is dropped if
            // the centre is destroyed first.
            completion(false, std::make_exception_ptr(NotificationError(text.toStdString())));
        },
        Qt::QueuedConnection);
}

// The options are ignored. Success only means the service answered GetServerInformation; the four
// returned strings are never read.
void FreedesktopNotificationCenter::requestAuthorization(unsigned /*options*/,
                                                         AuthorizationCompletion completion) {
    if (!m_connection.isConnected()) {
        const auto reason = m_connection.lastError().message();
        fail(std::move(completion),
             QStringLiteral("no session bus%1").arg(reason.isEmpty() ? "" : ": " + reason));
        return;
    }
    const auto call =
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetServerInformation"));
    // The watcher is a child of the centre and the slot uses the centre as context, so destroying
    // the centre drops the pending answer.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [completion = std::move(completion)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QString, QString, QString, QString> reply = *finished;
                if (reply.isError()) {
                    const auto error = reply.error();
                    completion(
                        false,
                        std::make_exception_ptr(NotificationError(
                            QStringLiteral("%1: %2").arg(error.name(), error.message()).toStdString())));
                    return;
                }
                completion(true, nullptr);
            });
}

void FreedesktopNotificationCenter::add(const NotificationRequest& request) {
    // Two adds of "task-1" store generations 1 and then 2, so the map holds 2. When the first
    // action fires it sees 2 != 1 and returns, and only the second delivers.
    const auto generation = ++m_generation;
    m_pendingGeneration.insert(request.identifier, generation);
    m_scheduler.schedule(request.trigger.interval, this, [this, request, generation] {
        if (m_pendingGeneration.value(request.identifier) != generation) {
            return; // replaced by a later request of the same identifier
        }
        m_pendingGeneration.remove(request.identifier);
        deliver(request);
        // A repeating request is added again with a fresh generation and the same interval, so it
        // fires again one interval after each delivery.
        if (request.trigger.repeats) {
            add(request);
        }
    });
}

void FreedesktopNotificationCenter::deliver(const NotificationRequest& request) {
    // The default set is 16|8|2|1 = 27, which shows the notification with sound.
    unsigned options = presentationBanner | presentationList | presentationSound | presentationBadge;
    // The delegate is asked only while it is still alive, a foreground check is set, and that
    // check returns true.
    if (const auto delegate = m_delegate.lock(); delegate && m_isForeground && m_isForeground()) {
        options = delegate->willPresent(request);
    }
    // The mask is 16|4|8 = 28. A delegate answering only presentationSound (2) gives 2 & 28 = 0,
    // so nothing is sent.
    if ((options & (presentationBanner | presentationAlert | presentationList)) == 0) {
        return;
    }
    // Any entry, even an empty placeholder, means a Notify is still unanswered. Only the latest
    // replacement is kept, and it is sent once the id is known.
    if (auto waiting = m_inFlight.find(request.identifier); waiting != m_inFlight.end()) {
        *waiting = std::pair{request, options};
        return;
    }
    send(request, options);
}

void FreedesktopNotificationCenter::send(const NotificationRequest& request, unsigned options) {
    // This empty placeholder marks the call as in flight, so deliver parks later requests of this
    // identifier.
    m_inFlight.insert(request.identifier, std::nullopt);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("taloven"));
    if (!request.content.defaultSound || (options & presentationSound) == 0) {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    auto call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // The replaces id is 0 when no id is known yet. The icon and the action list are empty, and an
    // expire timeout of -1 leaves expiry to the server.
    call << m_applicationName << m_shownIds.value(request.identifier, 0u) << QString()
         << request.content.title << request.content.body << QStringList() << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier = request.identifier](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                // On an error the earlier id, if any, stays recorded.
                if (!reply.isError()) {
                    m_shownIds.insert(identifier, reply.value());
                }
                // take always clears the entry. A parked request is then sent with the id just
                // recorded, and sending it marks the identifier in flight again.
                const auto waiting = m_inFlight.take(identifier);
                if (waiting) {
                    send(waiting->first, waiting->second);
                }
            });
}

} // namespace platform::notifications
