#pragma once

#include <QUrl>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>

// What the logo cache knows of a channel key's picture.
enum class ChannelLogoState {
    valid = 0,    // the address came from the channel's fetcher
    notFound = 1, // its server answered a download with a status outside 200-299
};

// The logo cache's record: a picture's absolute address and, when known, its state. No identity.
struct ChannelLogo {
    QUrl url;
    std::optional<ChannelLogoState> state;

    friend bool operator==(const ChannelLogo&, const ChannelLogo&) = default;
};

// The failure of the placeholder state: the address is on record as refused.
class ChannelLogoError : public std::runtime_error {
public:
    ChannelLogoError();
};

// {"url": text, "state": 0 or 1}; "state" is left out when absent.
void to_json(nlohmann::json& json, const ChannelLogo& logo);
// Requires "url" as an absolute address; a missing "state" is absent; any state but 0 and 1 throws.
void from_json(const nlohmann::json& json, ChannelLogo& logo);
