/*
 * Plays back queued answers first in, first out, and falls back to the defaults once a queue is
 * empty. Each call is recorded before its answer is chosen, so the counts include calls answered
 * by default.
 */
#include "platform/auth/ScriptedAuthenticator.hpp"

#include <utility>

namespace platform::auth {

QCoro::Task<PolicyCheck> ScriptedAuthenticator::canEvaluate(AuthenticationPolicy policy) {
    m_checkPolicies.push_back(policy);
    if (m_checks.empty()) {
        co_return m_defaultCheck;
    }
    auto check = std::move(m_checks.front());
    m_checks.pop_front();
    co_return check;
}

QCoro::Task<PolicyEvaluation> ScriptedAuthenticator::evaluate(AuthenticationPolicy policy, QString reason) {
    m_promptPolicies.push_back(policy);
    m_reasons.push_back(std::move(reason));
    if (m_evaluations.empty()) {
        co_return m_defaultEvaluation;
    }
    auto evaluation = std::move(m_evaluations.front());
    m_evaluations.pop_front();
    co_return evaluation;
}

} // namespace platform::auth
