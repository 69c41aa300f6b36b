/*
 * Converts a recent entry to and from its stored record and hashes it over the same three fields
 * that its equality compares.
 */
#include "app/Models/Recent.hpp"

#include "app/Models/ModelHash.hpp"
#include "app/Models/RecordConversion.hpp"

#include <chrono>

Recent Recent::fromDao(const Dao& record) {
    return Recent{RecordConversion::uuid(record.id), record.position, record.entityUrn};
}

Recent::Dao Recent::toDao() const {
    Dao record;
    record.id = RecordConversion::uuid(id);
    record.position = position;
    record.entityUrn = entityUrn;
    // The record is stamped with the current time, cut down to whole microseconds.
    record.lastModifiedDate = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
    return record;
}

size_t qHash(const Recent& recent, size_t seed) {
    return ModelHash(seed)
        .add(recent.id)
        .add(recent.position)
        .addHash(std::hash<TVKDB::EntityUrn>{}(recent.entityUrn))
        .value();
}
