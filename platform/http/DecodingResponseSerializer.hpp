#pragma once

#include "platform/http/EmptyResponsePolicy.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/ResponseSerializer.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform::http {

// Decodes the body into a T with the given decoder. A transfer failure is passed on. An empty body
// gives `emptyValue` where the empty-response policy allows it and there is one; otherwise it
// fails with HttpError(noData). A decoder failure becomes HttpError(decoding) carrying it.
// The status is not examined unless `acceptsStatus` is given: then a status it refuses fails with
// HttpError(badStatus) carrying the status, before the body is looked at.
template <class T>
class DecodingResponseSerializer : public ResponseSerializer<T> {
public:
    using Decoder = std::function<T(const std::string& body)>;

    explicit DecodingResponseSerializer(Decoder decoder, EmptyResponsePolicy emptyPolicy = {},
                                        std::function<T()> emptyValue = {},
                                        std::function<bool(long status)> acceptsStatus = {})
        : m_decoder(std::move(decoder))
        , m_emptyPolicy(std::move(emptyPolicy))
        , m_emptyValue(std::move(emptyValue))
        , m_acceptsStatus(std::move(acceptsStatus)) {}

    T serialize(const HttpRequest& request, const std::optional<HttpResponse>& response,
                const std::optional<std::string>& data, std::exception_ptr error) const override {
        if (error) {
            std::rethrow_exception(error);
        }
        const std::optional<long> status = response ? std::optional<long>(response->status) : std::nullopt;
        if (m_acceptsStatus && status && !m_acceptsStatus(*status)) {
            throw HttpError(HttpError::Kind::badStatus, "HTTP status " + std::to_string(*status),
                            std::nullopt, status);
        }
        if (!data || data->empty()) {
            if (m_emptyValue && m_emptyPolicy.allowsEmpty(request, response)) {
                return m_emptyValue();
            }
            throw HttpError(HttpError::Kind::noData, "the answer has no body", std::nullopt, status);
        }
        try {
            return m_decoder(*data);
        } catch (const HttpError&) {
            throw;
        } catch (...) {
            throw HttpError(HttpError::Kind::decoding, "the answer could not be decoded", std::nullopt,
                            status, std::current_exception());
        }
    }

private:
    Decoder m_decoder;
    EmptyResponsePolicy m_emptyPolicy;
    std::function<T()> m_emptyValue;
    std::function<bool(long)> m_acceptsStatus;
};

// True for statuses 200 to 299.
inline bool isSuccessStatus(long status) noexcept {
    return status >= 200 && status < 300;
}

} // namespace platform::http
