/*
 * Parses the attachment answer only to reject non-JSON text; nothing parsed is kept.
 */
#include "backend/CreateJiraAttachmentResponse.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

CreateJiraAttachmentResponse CreateJiraAttachmentResponse::fromJson(std::string_view text) {
    static_cast<void>(parseJson(text));
    return {};
}

} // namespace TVKAPI
