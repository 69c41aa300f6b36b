#pragma once

#include "platform/auth/DeviceOwnerAuthenticator.hpp"

#include <QString>
#include <deque>
#include <vector>

namespace platform::auth {

// The double: answers from scripts and records what it was asked. With an empty script it answers
// the default it was given (can evaluate; a successful evaluation). Every evaluate() counts as one
// prompt shown. Main thread only.
class ScriptedAuthenticator final : public DeviceOwnerAuthenticator {
public:
    QCoro::Task<PolicyCheck> canEvaluate(AuthenticationPolicy policy) override;
    QCoro::Task<PolicyEvaluation> evaluate(AuthenticationPolicy policy, QString reason) override;

    void queueCheck(PolicyCheck check) { m_checks.push_back(std::move(check)); }
    void queueEvaluation(PolicyEvaluation evaluation) { m_evaluations.push_back(std::move(evaluation)); }
    void setDefaultCheck(PolicyCheck check) { m_defaultCheck = std::move(check); }
    void setDefaultEvaluation(PolicyEvaluation evaluation) { m_defaultEvaluation = std::move(evaluation); }

    int checks() const noexcept { return static_cast<int>(m_checkPolicies.size()); }
    int prompts() const noexcept { return static_cast<int>(m_promptPolicies.size()); }
    const std::vector<AuthenticationPolicy>& checkPolicies() const noexcept { return m_checkPolicies; }
    const std::vector<AuthenticationPolicy>& promptPolicies() const noexcept { return m_promptPolicies; }
    const std::vector<QString>& reasons() const noexcept { return m_reasons; }

private:
    std::deque<PolicyCheck> m_checks;
    std::deque<PolicyEvaluation> m_evaluations;
    PolicyCheck m_defaultCheck{true, std::nullopt};
    PolicyEvaluation m_defaultEvaluation{true, std::nullopt};
    std::vector<AuthenticationPolicy> m_checkPolicies;
    std::vector<AuthenticationPolicy> m_promptPolicies;
    std::vector<QString> m_reasons;
};

} // namespace platform::auth
