/*
 * Writes the logo cache's record as keyed JSON and reads it back with checks, throwing
 * std::invalid_argument for a relative address or a state other than 0 or 1; also gives the
 * refused-picture error its fixed message.
 */
#include "app/Models/ChannelLogo.hpp"

#include <nlohmann/json.hpp>

ChannelLogoError::ChannelLogoError()
    : std::runtime_error("the picture was refused by its server") {}

void to_json(nlohmann::json& json, const ChannelLogo& logo) {
    json = nlohmann::json::object();
    json["url"] = logo.url.toString(QUrl::FullyEncoded).toStdString();
    if (logo.state) {
        json["state"] = static_cast<int>(*logo.state);
    }
}

void from_json(const nlohmann::json& json, ChannelLogo& logo) {
    // A missing or non-text "url" throws nlohmann's own exception from at or get, not
    // invalid_argument; StrictMode leaves a malformed address invalid instead of correcting it, so
    // the check below rejects it.
    const auto url = QUrl(QString::fromStdString(json.at("url").get<std::string>()), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        throw std::invalid_argument("the logo's \"url\" is no absolute address");
    }
    std::optional<ChannelLogoState> state;
    if (const auto found = json.find("state"); found != json.end()) {
        switch (found->get<int>()) {
        case 0:
            state = ChannelLogoState::valid;
            break;
        case 1:
            state = ChannelLogoState::notFound;
            break;
        default:
            throw std::invalid_argument("the logo's \"state\" is neither 0 nor 1");
        }
    }
    logo = ChannelLogo{url, state};
}
