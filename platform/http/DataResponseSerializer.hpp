#pragma once

#include "platform/http/EmptyResponsePolicy.hpp"
#include "platform/http/ResponseSerializer.hpp"

#include <string>

namespace platform::http {

// Gives the body bytes unchanged. A transfer failure is passed on; an empty or absent body gives
// empty bytes only where the empty-response policy allows it and fails with HttpError(noData)
// otherwise. The status is not examined.
class DataResponseSerializer : public ResponseSerializer<std::string> {
public:
    DataResponseSerializer() = default;
    explicit DataResponseSerializer(EmptyResponsePolicy emptyPolicy)
        : m_emptyPolicy(std::move(emptyPolicy)) {}

    std::string serialize(const HttpRequest& request, const std::optional<HttpResponse>& response,
                          const std::optional<std::string>& data, std::exception_ptr error) const override;

    const EmptyResponsePolicy& emptyPolicy() const noexcept { return m_emptyPolicy; }

private:
    EmptyResponsePolicy m_emptyPolicy;
};

} // namespace platform::http
