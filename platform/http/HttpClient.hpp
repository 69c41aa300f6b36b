#pragma once

#include "platform/http/CancellationToken.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/HttpResponse.hpp"
#include "platform/http/RequestInterceptor.hpp"
#include "platform/http/ResponseSerializer.hpp"
#include "platform/http/Sleeper.hpp"

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::http {

class CurlHandlePool;

// Sends requests over libcurl, synchronously on the calling thread: adapt, send, serialize, and on a
// failure ask the interceptor whether to send again. Connections (and TLS sessions) to a host stay open
// between requests and are reused; nothing else (cookies, credentials, headers) carries over.
// Thread-safe: one client serves any number of threads at once; copies share their connections.
class HttpClient {
public:
    struct Configuration {
        std::chrono::milliseconds connectTimeout{10'000};
        // An attempt that moves no byte for this long fails as a failed transfer. With the backend's
        // three retries (1.5, 3 and 4.5 s apart) a silent server fails a call after about 50 s.
        std::chrono::milliseconds idleTimeout{10'000};
        // Waits between retries; a SystemSleeper when empty.
        std::shared_ptr<Sleeper> sleeper{};
        // The only certificate authorities trusted, instead of the system's: for tests and benchmarks
        // against a loopback server with a certificate of their own. Peers are verified either way.
        std::optional<std::filesystem::path> certificateAuthorities{};
    };

    HttpClient();
    explicit HttpClient(Configuration configuration);

    // The process-wide client with the default configuration, made on first use.
    static const HttpClient& shared();

    // Sends `request` until it succeeds or the interceptor stops it, and gives the serializer's value.
    // Throws HttpError: the failure of the last attempt when the interceptor answers doNotRetry (or
    // there is no interceptor), HttpError(retryFailed) carrying the interceptor's error and that
    // failure when it answers doNotRetryWithError, HttpError(cancelled) when `cancellation` fires
    // (during a transfer or a retry wait), and the interceptor's own exception when adapt throws.
    template <class T>
    T send(HttpRequest request, const ResponseSerializer<T>& serializer,
           RequestInterceptor* interceptor = nullptr,
           const CancellationToken& cancellation = CancellationToken()) const {
        std::optional<T> value;
        run(std::move(request), interceptor, cancellation,
            [&](const HttpRequest& sent, const std::optional<HttpResponse>& response,
                const std::optional<std::string>& data, std::exception_ptr error) {
                value.emplace(serializer.serialize(sent, response, data, error));
            });
        return std::move(*value);
    }

    const Configuration& configuration() const noexcept { return m_configuration; }

private:
    using Consumer = std::function<void(const HttpRequest&, const std::optional<HttpResponse>&,
                                        const std::optional<std::string>&, std::exception_ptr)>;
    void run(HttpRequest request, RequestInterceptor* interceptor, const CancellationToken& cancellation,
             const Consumer& consume) const;

    Configuration m_configuration;
    std::shared_ptr<CurlHandlePool> m_handles;
};

} // namespace platform::http
