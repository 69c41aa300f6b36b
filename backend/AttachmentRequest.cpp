/*
 * Writes the attach body: the uploaded file ids, plus the flag under the key "public".
 */
#include "backend/AttachmentRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

void AttachmentRequest::encode(JsonObjectWriter& writer) const {
    writer.set("temporaryAttachmentIds", temporaryAttachmentIds);
    writer.set("public", isPublic);
}

} // namespace TVKAPI
