#pragma once

#include "platform/auth/AuthenticationPolicy.hpp"
#include "platform/auth/PolicyCheck.hpp"
#include "platform/auth/PolicyEvaluation.hpp"

#include <QString>
#include <qcoro/qcorotask.h>

namespace platform::auth {

// The system's device-owner authentication. Neither operation throws: every failure comes back in
// the answer. Both are asynchronous because the system is asked over IPC; evaluate() waits for as
// long as the user takes at the prompt. Main thread only.
class DeviceOwnerAuthenticator {
public:
    virtual ~DeviceOwnerAuthenticator() = default;

    // Asks without prompting whether the policy could be evaluated.
    virtual QCoro::Task<PolicyCheck> canEvaluate(AuthenticationPolicy policy) = 0;
    // Prompts the owner with `reason` as the text the system shows where it can.
    virtual QCoro::Task<PolicyEvaluation> evaluate(AuthenticationPolicy policy, QString reason) = 0;
};

} // namespace platform::auth
