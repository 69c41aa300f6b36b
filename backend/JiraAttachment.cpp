/*
 * Reads and writes an attachment. The name is plain text, and fileURL travels as a file address,
 * so a remote or malformed address fails the read.
 */
#include "backend/JiraAttachment.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

JiraAttachment JiraAttachment::decode(const JsonObjectReader& reader) {
    JiraAttachment record;
    record.name = reader.required<std::string>("name");
    record.fileURL = reader.required<std::filesystem::path>("fileURL");
    return record;
}

void JiraAttachment::encode(JsonObjectWriter& writer) const {
    writer.set("name", name);
    writer.set("fileURL", fileURL);
}

} // namespace TVKAPI
