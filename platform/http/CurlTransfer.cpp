/*
 * Runs one HTTP request on a pooled handle and drives libcurl's multi interface itself, so that
 * cancellation and a silence timeout can end the transfer. perform() leases a handle, builds the
 * form and the header list, and sets the method and callbacks. It then loops on curl_multi_perform
 * and curl_multi_poll while the callbacks fill a Sink with headers, body and activity time.
 * Afterwards the status, headers and body become the result, any failure becomes an HttpError in
 * it, and the handle is reset before it returns to the pool.
 */
#include "platform/http/CurlTransfer.hpp"

#include "platform/http/CurlEasy.hpp"
#include "platform/http/CurlHandlePool.hpp"
#include "platform/http/CurlMime.hpp"
#include "platform/http/HttpError.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <curl/curl.h>
#include <memory>
#include <optional>

namespace platform::http {

namespace {
struct SlistDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

using Clock = std::chrono::steady_clock;

// What the callbacks fill while the transfer runs.
struct Sink {
    const CancellationToken* cancellation = nullptr;
    std::string body;
    HttpHeaders headers;
    bool answered = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t downloaded = 0;
    curl_off_t uploaded = 0;
};

// Returning the full count tells libcurl every byte was taken; a smaller count would abort the
// transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    sink->lastActivity = Clock::now();
    sink->body.append(data, size * count);
    return size * count;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // Header lines end in CR LF, so those characters are removed only from the back.
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    sink->lastActivity = Clock::now();
    const std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after a redirect or an interim 1xx): only the last one counts.
        sink->headers = HttpHeaders();
        sink->body.clear();
        sink->answered = true;
        return size * count;
    }
    const auto colon = line.find(':');
    // Lines without a colon, such as the blank line that ends the headers, are skipped, and so are
    // lines that start with one.
    if (colon != std::string_view::npos && colon > 0) {
        try {
            sink->headers.add(std::string(trim(line.substr(0, colon))),
                              std::string(trim(line.substr(colon + 1))));
        } catch (const std::invalid_argument&) {
            // A field we cannot hold is dropped; it is the server's.
        }
    }
    return size * count;
}

// The counts are of bytes on the wire, so a compressed answer whose first bytes decode to nothing
// yet still counts as moving.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* sink = static_cast<Sink*>(user);
    // Only a change in the counts counts as activity; libcurl also calls this while nothing moves.
    if (downloaded != sink->downloaded || uploaded != sink->uploaded) {
        sink->downloaded = downloaded;
        sink->uploaded = uploaded;
        sink->lastActivity = Clock::now();
    }
    // A nonzero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
    // perform() reports as a cancellation.
    return sink->cancellation->isCancelled() ? 1 : 0;
}

std::exception_ptr cancelledError() {
    return std::make_exception_ptr(HttpError(HttpError::Kind::cancelled, "the request was cancelled"));
}

Slist headerList(const HttpRequest& request) {
    Slist list;
    auto append = [&](const std::string& line) {
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown == nullptr) {
            throw HttpError(HttpError::Kind::transferFailed, "cannot build the request headers");
        }
        // curl_slist_append returns the head of the grown list, which still holds the old nodes.
        // Releasing first keeps reset() from freeing them. On failure, the old list stays owned
        // and is freed.
        list.release();
        list.reset(grown);
    };
    for (const auto& [name, value] : request.headers.fields()) {
        // libcurl's form for a field with an empty value is "Name;".
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (!request.headers.contains("Expect")) {
        // Servers that do not answer "100 Continue" would otherwise stall every larger body.
        append("Expect:");
    }
    return list;
}

// GET and HEAD send no body; every other method sends the form, the body or an empty body.
void setMethod(CURL* handle, const HttpRequest& request, curl_mime* mime) {
    if (request.method == HttpMethod::get) {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (request.method == HttpMethod::head) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
        return;
    }
    if (mime != nullptr) {
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime);
    } else {
        // With the size given, libcurl sends exactly that many bytes, zero bytes included, and an
        // empty string gives an empty body. libcurl does not copy these bytes; the request is held
        // by perform() until the transfer ends.
        const char* body = request.body ? request.body->data() : "";
        const auto size = static_cast<curl_off_t>(request.body ? request.body->size() : 0);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, size);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body);
    }
    // Other methods go as a POST with the method name replaced, which keeps the body set above.
    if (request.method != HttpMethod::post) {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, methodName(request.method));
    }
}
} // namespace

CurlTransfer::Result CurlTransfer::perform(const HttpRequest& request, const Options& options,
                                           const CancellationToken& cancellation, CurlHandlePool& pool) {
    Result result;
    if (cancellation.isCancelled()) {
        result.error = cancelledError();
        return result;
    }
    Sink sink;
    sink.cancellation = &cancellation;

    std::optional<CurlHandlePool::Lease> lease;
    std::optional<CurlMime> mime;
    Slist headers;
    // Declared after what the handle points at, so that it forgets them first: a pooled handle outlives
    // this attempt.
    struct ForgetSettings {
        CurlHandlePool::Lease* lease = nullptr;
        ~ForgetSettings() {
            if (lease != nullptr) {
                (*lease)->easy.reset();
            }
        }
    } forget;
    try {
        lease.emplace(pool.acquire());
        // From here on, every return resets the handle before the form and header list it points
        // at are freed.
        forget.lease = &*lease;
        (*lease)->easy.setUrl(request.url);
        if (request.form) {
            mime.emplace((*lease)->easy.get(), *request.form);
        }
        headers = headerList(request);
    } catch (...) {
        result.error = std::current_exception();
        return result;
    }

    CURL* handle = (*lease)->easy.get();
    CURLM* multi = (*lease)->multi;
    setMethod(handle, request, mime ? mime->get() : nullptr);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &sink);
    // This replaces CurlEasy's 30-second default for this attempt only; reset() restores it.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    if (options.certificateAuthorities) {
        // Copied by libcurl; verification itself stays on.
        curl_easy_setopt(handle, CURLOPT_CAINFO, options.certificateAuthorities->c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }

    CURLcode code = CURLE_OK;
    bool cancelled = false;
    // Restarted here so that the time spent leasing and setting up does not count as silence.
    sink.lastActivity = Clock::now();
    {
        if (curl_multi_add_handle(multi, handle) != CURLM_OK) {
            result.error = std::make_exception_ptr(
                HttpError(HttpError::Kind::transferFailed, "cannot start the transfer", CURLE_OUT_OF_MEMORY));
            return result;
        }
        // Detached after every attempt: the connection stays in the multi handle's cache for the next.
        struct Detach {
            CURLM* multi;
            CURL* handle;
            ~Detach() { curl_multi_remove_handle(multi, handle); }
        } detach{multi, handle};
        // Wakes a waiting curl_multi_poll as soon as cancellation comes. The registration ends
        // with this block, before the handle is detached.
        const auto registration = cancellation.onCancel([multi] { curl_multi_wakeup(multi); });

        int running = 1;
        while (true) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_OUT_OF_MEMORY;
                break;
            }
            if (cancellation.isCancelled()) {
                cancelled = true;
                break;
            }
            if (running == 0) {
                int queued = 0;
                // The one handle's done message carries its result. The queue is drained so that
                // no message is left for the next attempt on this multi handle.
                while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                    if (message->msg == CURLMSG_DONE) {
                        code = message->data.result;
                    }
                }
                break;
            }
            // libcurl's own low-speed check only starts once the request is sent and counts an
            // average; this one counts silence from the first moment, in milliseconds.
            const auto silentFor = Clock::now() - sink.lastActivity;
            if (silentFor >= options.idleTimeout) {
                code = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            // The poll waits until the idle limit would run out, but at most a second, and is
            // rounded up so it never asks for zero. With a 10000 ms limit, 9400 ms of silence
            // waits up to 600 ms, 2000 ms waits up to 1000 ms, and 0.3 ms left waits 1 ms.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(options.idleTimeout - silentFor);
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)),
                            nullptr);
        }
    }

    // A cancellation seen by the loop and an abort from onProgress both end as a cancellation,
    // with no partial response.
    if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = cancelledError();
        return result;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // No response is reported unless a status line was seen. A transfer that failed after an
    // answer began still returns that answer and its body, along with the error.
    if (status > 0 && sink.answered) {
        result.response = HttpResponse{status, std::move(sink.headers)};
        result.data = std::move(sink.body);
    }
    if (code != CURLE_OK) {
        // The error carries the libcurl code and, when known, the status; its text holds no
        // address.
        result.error = std::make_exception_ptr(
            HttpError(HttpError::Kind::transferFailed, CurlEasy::describe(code), static_cast<int>(code),
                      result.response ? std::optional<long>(result.response->status) : std::nullopt));
    }
    return result;
}

} // namespace platform::http
