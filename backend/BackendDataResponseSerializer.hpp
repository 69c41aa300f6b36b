#pragma once

#include "platform/http/DataResponseSerializer.hpp"

#include <string>

namespace TVKAPI {

// The status rule of the backend's byte answers: a transfer failure is passed on; a status other
// than 200 fails with HttpError(badStatus) carrying APIError::notFound() for 404 and
// APIError::unexpected(status) otherwise; a 200 gives the body unchanged, and an empty body fails
// with HttpError(noData).
class BackendDataResponseSerializer final : public platform::http::ResponseSerializer<std::string> {
public:
    std::string serialize(const platform::http::HttpRequest& request,
                          const std::optional<platform::http::HttpResponse>& response,
                          const std::optional<std::string>& data, std::exception_ptr error) const override;

    const platform::http::DataResponseSerializer& serializer() const noexcept { return m_serializer; }

private:
    platform::http::DataResponseSerializer m_serializer;
};

} // namespace TVKAPI
