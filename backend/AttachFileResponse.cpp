/*
 * Decodes the tracker's upload answer. A missing "temporaryAttachments" key fails the whole
 * decode, and each element is decoded as a TemporaryAttachment.
 */
#include "backend/AttachFileResponse.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

AttachFileResponse AttachFileResponse::decode(const JsonObjectReader& reader) {
    AttachFileResponse record;
    record.temporaryAttachments = reader.required<std::vector<TemporaryAttachment>>("temporaryAttachments");
    return record;
}

} // namespace TVKAPI
