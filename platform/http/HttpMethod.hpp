#pragma once

namespace platform::http {

enum class HttpMethod { get, head, post, put, patch, del };

// The method's token as it goes on the request line ("GET", "POST" ...).
const char* methodName(HttpMethod method) noexcept;

} // namespace platform::http
