#pragma once

#include <string_view>

namespace TVKAPI {

// The tracker's answer to attaching files (RemoteJiraService's wire form). Nothing of it is read:
// any JSON document will do, but text that is not JSON fails with DecodingError(dataCorrupted).
struct CreateJiraAttachmentResponse {
    static CreateJiraAttachmentResponse fromJson(std::string_view text);

    bool operator==(const CreateJiraAttachmentResponse&) const = default;
};

} // namespace TVKAPI
