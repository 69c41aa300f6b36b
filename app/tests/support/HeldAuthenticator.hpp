#pragma once

#include "platform/auth/DeviceOwnerAuthenticator.hpp"

#include <QFuture>
#include <QPromise>
#include <deque>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>

namespace testsupport {

// A device-owner authenticator whose prompts stay open until the test answers them, so that a
// screen's gate can be caught half-way. With an automatic answer set, every prompt gets it at once.
// A test answers every prompt it opened: an open one keeps its caller's coroutines waiting for
// ever. Main thread only.
class HeldAuthenticator final : public platform::auth::DeviceOwnerAuthenticator {
public:
    QCoro::Task<platform::auth::PolicyCheck> canEvaluate(platform::auth::AuthenticationPolicy) override {
        co_return platform::auth::PolicyCheck{true, std::nullopt};
    }

    QCoro::Task<platform::auth::PolicyEvaluation> evaluate(platform::auth::AuthenticationPolicy,
                                                           QString) override {
        ++m_prompts;
        if (automaticAnswer) {
            co_return platform::auth::PolicyEvaluation{*automaticAnswer, std::nullopt};
        }
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        m_open.push_back(promise);
        auto future = promise->future();
        const bool success = co_await future;
        co_return platform::auth::PolicyEvaluation{success, std::nullopt};
    }

    // Answers the oldest open prompt; false when none is open.
    bool answer(bool yes) {
        if (m_open.empty()) {
            return false;
        }
        const auto promise = m_open.front();
        m_open.pop_front();
        promise->addResult(yes);
        promise->finish();
        return true;
    }

    int prompts() const noexcept { return m_prompts; }
    int open() const noexcept { return static_cast<int>(m_open.size()); }

    std::optional<bool> automaticAnswer;

private:
    int m_prompts = 0;
    std::deque<std::shared_ptr<QPromise<bool>>> m_open;
};

} // namespace testsupport
