#pragma once

#include "platform/tasks/AppRefreshTaskRequest.hpp"

#include <functional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace platform::tasks {

class BackgroundTaskSchedulerError : public std::runtime_error {
public:
    enum class Code { notPermitted, unavailable, tooManyPendingTaskRequests };
    BackgroundTaskSchedulerError(Code code, const std::string& text)
        : std::runtime_error(text)
        , m_code(code) {}
    Code code() const noexcept { return m_code; }

private:
    Code m_code;
};

// Runs registered work later. Main thread only.
class BackgroundTaskScheduler {
public:
    using Handler = std::function<QCoro::Task<>()>;

    virtual ~BackgroundTaskScheduler() = default;
    // One handler per identifier; registering again replaces it.
    virtual void registerTask(const QString& identifier, Handler handler) = 0;
    // Replaces a pending request of the same identifier. Throws BackgroundTaskSchedulerError
    // (notPermitted) for an identifier without a handler.
    virtual void submit(const AppRefreshTaskRequest& request) = 0;
    virtual void cancel(const QString& identifier) = 0;
};

} // namespace platform::tasks
