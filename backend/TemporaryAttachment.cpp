/*
 * Reads one uploaded file from the tracker's answer; there is no encode, since this type is only
 * ever received.
 */
#include "backend/TemporaryAttachment.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

TemporaryAttachment TemporaryAttachment::decode(const JsonObjectReader& reader) {
    TemporaryAttachment record;
    record.temporaryAttachmentId = reader.required<std::string>("temporaryAttachmentId");
    // Required although RemoteJiraService keeps only the ids, so an answer lacking fileName fails
    // to decode.
    record.fileName = reader.required<std::string>("fileName");
    return record;
}

} // namespace TVKAPI
