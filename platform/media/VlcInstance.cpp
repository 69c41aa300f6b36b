/*
 * Starts one shared libVLC instance with fixed window and subtitle options plus the caller's
 * arguments, sends its log into a Qt debug category, and runs one worker thread that executes
 * queued jobs in order. Jobs go into m_jobs under m_mutex and wake the worker through m_wake.
 * m_idle and m_running let waitForQueuedJobs wait until the queue has drained. The destructor sets
 * m_stopping, lets the worker finish the queue, joins it, then releases libVLC.
 */
#include "platform/media/VlcInstance.hpp"

#include "platform/redaction/Redaction.hpp"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <vector>
#include <vlc/vlc.h>

Q_LOGGING_CATEGORY(vlcLog, "taloven.vlc", QtDebugMsg)

namespace platform::media {

namespace {

// Called on libVLC's threads; the Qt message handler is thread-safe.
void logMessage(void*, int, const libvlc_log_t*, const char* format, va_list arguments) {
    // Longer messages are cut at 1023 characters; formatting from a copy leaves the caller's
    // va_list untouched.
    char buffer[1024];
    va_list copy;
    va_copy(copy, arguments);
    std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    qCDebug(vlcLog).noquote() << QString::fromStdString(redaction::redactAddresses(buffer));
}

std::mutex sharedMutex;

} // namespace

std::shared_ptr<VlcInstance> VlcInstance::shared(const QStringList& extraArguments) {
    // Held weakly: the instance dies with its last holder, and a later call makes a new one with
    // that call's arguments.
    static std::weak_ptr<VlcInstance> current;
    std::lock_guard lock(sharedMutex);
    auto instance = current.lock();
    if (!instance) {
        instance = std::make_shared<VlcInstance>(extraArguments);
        current = instance;
    }
    return instance;
}

VlcInstance::VlcInstance(const QStringList& extraArguments) {
    // Frames come through callbacks, so no window of libVLC's own; no title drawn over the video.
    // Subtitles of 14 points in white and the system font: libVLC 3 takes the text look per
    // instance only (its size in the video's pixels).
    QStringList arguments{QStringLiteral("--no-video-title-show"), QStringLiteral("--no-xlib"),
                          QStringLiteral("--freetype-color=16777215"),
                          QStringLiteral("--freetype-fontsize=14")};
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        arguments.append(QStringLiteral("--freetype-font=") +
                         QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    arguments += extraArguments;
    m_arguments = arguments;
    // storage keeps the UTF-8 bytes alive while argv points into them during libvlc_new.
    std::vector<QByteArray> storage;
    std::vector<const char*> argv;
    for (const auto& argument : m_arguments)
        storage.push_back(argument.toUtf8());
    for (const auto& argument : storage)
        argv.push_back(argument.constData());
    m_instance = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (!m_instance)
        throw std::runtime_error("libVLC could not start");
    libvlc_log_set(m_instance, &logMessage, nullptr);
    // The worker starts only after libVLC has started, so a throw above leaves no thread behind to
    // join.
    m_thread = std::thread([this] { runJobs(); });
}

VlcInstance::~VlcInstance() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    libvlc_log_unset(m_instance);
    libvlc_release(m_instance);
}

void VlcInstance::runOffMainThread(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void VlcInstance::waitForQueuedJobs() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void VlcInstance::runJobs() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Queued jobs still run after m_stopping is set; the worker returns only once the queue is
        // empty.
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            if (m_stopping)
                return;
            continue;
        }
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        // Unlocked while the job runs so that callers can keep queueing meanwhile; the job and its
        // captures are destroyed before m_running clears.
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace platform::media
