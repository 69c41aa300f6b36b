#pragma once

#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct libvlc_instance_t;

namespace platform::media {

// The app's one libVLC instance, made on first use and kept while anyone holds it. libVLC's log
// goes into the app's log at debug level, with addresses redacted. It also owns the thread on which
// media players stop and are released: stopping can block on network streams, so it never runs on
// the main thread. Thread-safe.
class VlcInstance {
public:
    // The shared instance; the arguments count only when this call makes it (tests pass
    // "--aout=dummy"). Throws std::runtime_error when libVLC cannot start.
    static std::shared_ptr<VlcInstance> shared(const QStringList& extraArguments = {});

    explicit VlcInstance(const QStringList& extraArguments);
    ~VlcInstance();
    VlcInstance(const VlcInstance&) = delete;
    VlcInstance& operator=(const VlcInstance&) = delete;

    libvlc_instance_t* get() const noexcept { return m_instance; }
    // What libVLC was started with (it refuses options it does not know).
    const QStringList& arguments() const noexcept { return m_arguments; }

    // Runs the job on the stopping thread, after the jobs queued before it. The destructor runs
    // what is still queued, then joins.
    void runOffMainThread(std::function<void()> job);
    // Blocks until every job queued so far has run (tests, benchmarks).
    void waitForQueuedJobs();

private:
    void runJobs();

    QStringList m_arguments;
    libvlc_instance_t* m_instance = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace platform::media
