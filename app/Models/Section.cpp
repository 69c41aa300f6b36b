/*
 * Converts a playlist group from a parser record and to and from its stored record, builds its
 * entity reference and hashes it. The hash takes every field in a fixed order, as the defaulted
 * equality does.
 */
#include "app/Models/Section.hpp"

#include "app/Models/ModelHash.hpp"
#include "app/Models/RecordConversion.hpp"

Section Section::fromParser(const ParserType& section) {
    Section model;
    // Both ids are random on each call, so the same parsed group converted twice gives two
    // different sections.
    model.id = QUuid::createUuid();
    model.name = QString::fromStdString(section.name);
    model.order = section.order;
    model.playlistId = QUuid::createUuid();
    return model;
}

Section Section::fromDao(const Dao& record) {
    Section model;
    model.id = RecordConversion::uuid(record.id);
    model.name = QString::fromStdString(record.name);
    model.order = record.order;
    model.playlistId = RecordConversion::uuid(record.playlistId);
    // A record that has no computed lock value reads as unlocked.
    model.isLocked = record.isLocked.value.value_or(false);
    return model;
}

Section::Dao Section::toDao() const {
    Dao record;
    record.id = RecordConversion::uuid(id);
    record.name = name.toStdString();
    record.order = order;
    record.playlistId = RecordConversion::uuid(playlistId);
    return record;
}

TVKDB::EntityUrn Section::entityUrn() const {
    return TVKDB::EntityUrn::fromUuid(RecordConversion::uuid(id), TVKDB::EntityUrnType::section);
}

size_t qHash(const Section& section, size_t seed) {
    return ModelHash(seed)
        .add(section.id)
        .add(section.name)
        .add(section.order)
        .add(section.playlistId)
        .add(section.numberOfChannels)
        .add(section.isLocked)
        .value();
}
