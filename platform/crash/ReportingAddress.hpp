#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::crash {

// The crash reporter's address: "https://<public key>@<ingest host>/<project number>", the public
// key being 32 hexadecimal digits. It is a setting, never a literal, and never logged.
struct ReportingAddress {
    std::string publicKey;
    std::string host;
    std::string projectId;

    static std::optional<ReportingAddress> parse(std::string_view text);
};

} // namespace platform::crash
