#include "platform/crash/ReportingAddress.hpp"

#include <algorithm>
#include <cctype>

namespace platform::crash {
namespace {

template <typename Predicate>
bool allOf(std::string_view text, Predicate predicate) {
    // An empty text fails, so an empty host or project is refused. Each char goes through unsigned
    // char because the <cctype> tests are undefined for negative values.
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [&](char c) { return predicate(static_cast<unsigned char>(c)); });
}

bool isHostChar(int c) {
    return std::isalnum(c) != 0 || c == '.' || c == '-' || c == ':';
}

} // namespace

std::optional<ReportingAddress> ReportingAddress::parse(std::string_view text) {
    constexpr std::string_view scheme = "https://";
    if (!text.starts_with(scheme)) {
        return std::nullopt;
    }
    text.remove_prefix(scheme.size());
    const auto at = text.find('@');
    const auto slash = text.find('/');
    if (at == std::string_view::npos || slash == std::string_view::npos || slash < at) {
        return std::nullopt;
    }
    const auto key = text.substr(0, at);
    const auto host = text.substr(at + 1, slash - at - 1);
    auto project = text.substr(slash + 1);
    // Only one trailing slash is dropped: ".../42/" gives "42", while "host/" leaves an empty
    // project that fails the digit check below.
    if (project.ends_with('/')) {
        project.remove_suffix(1);
    }
    if (key.size() != 32 || !allOf(key, [](int c) { return std::isxdigit(c) != 0; }) ||
        !allOf(host, isHostChar) || !allOf(project, [](int c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    return ReportingAddress{std::string(key), std::string(host), std::string(project)};
}

} // namespace platform::crash
