#pragma once

#include "platform/notifications/DelayScheduler.hpp"
#include "platform/notifications/UserNotificationCenter.hpp"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <functional>
#include <optional>
#include <utility>

namespace platform::notifications {

// Local notifications through the desktop's org.freedesktop.Notifications service. Triggers are
// kept in-process; a request replaces the pending or shown notification of its identifier. Every
// D-Bus call is asynchronous, so a service living in this thread cannot stall the app.
// The desktop has no permission to ask for: authorisation succeeds when the service answers.
// Main thread only.
class FreedesktopNotificationCenter final : public QObject, public UserNotificationCenter {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";

    FreedesktopNotificationCenter(QDBusConnection connection, DelayScheduler& scheduler,
                                  QString applicationName = QStringLiteral("Taloven"),
                                  QObject* parent = nullptr);

    void setDelegate(std::weak_ptr<NotificationCenterDelegate> delegate) override;
    void requestAuthorization(unsigned options, AuthorizationCompletion completion) override;
    void add(const NotificationRequest& request) override;

    // Whether the app counts as in the foreground (the delegate is asked only then).
    void setForegroundCheck(std::function<bool()> isForeground);

private:
    void deliver(const NotificationRequest& request);
    void send(const NotificationRequest& request, unsigned options);
    void fail(AuthorizationCompletion completion, const QString& text);

    QDBusConnection m_connection;
    DelayScheduler& m_scheduler;
    QString m_applicationName;
    std::weak_ptr<NotificationCenterDelegate> m_delegate;
    std::function<bool()> m_isForeground;
    QHash<QString, quint64> m_pendingGeneration;
    QHash<QString, uint> m_shownIds;
    // While a notification is on its way its id is unknown: a replacement waits for it.
    QHash<QString, std::optional<std::pair<NotificationRequest, unsigned>>> m_inFlight;
    quint64 m_generation = 0;
};

} // namespace platform::notifications
