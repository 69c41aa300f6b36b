/*
 * Builds guide entries from backend entries and stored records, writes them back as records, and
 * measures how far an entry has run. fromDto gives each call a new random id, so converting the
 * same backend entry twice gives two distinct entries, while fromDao and toDao keep the stored id,
 * language and favourite flag. Dates pass through RecordConversion as UTC.
 */
#include "app/Models/Programme.hpp"

#include "app/Models/RecordConversion.hpp"

Programme Programme::fromDto(const Dto& entry) {
    Programme programme;
    // A new random id on each call, since nothing in the backend entry identifies it.
    programme.id = QUuid::createUuid();
    programme.indexableName = QString::fromStdString(entry.indexableName);
    programme.title = QString::fromStdString(entry.title);
    programme.summary = RecordConversion::optional(entry.summary);
    programme.subtitle = RecordConversion::optional(entry.subtitle);
    programme.startDate = RecordConversion::date(entry.startDate);
    programme.endDate = RecordConversion::date(entry.endDate);
    return programme;
}

Programme Programme::fromDao(const Dao& record) {
    Programme programme;
    programme.id = RecordConversion::uuid(record.id);
    programme.indexableName = QString::fromStdString(record.indexableName);
    programme.title = QString::fromStdString(record.title);
    programme.summary = RecordConversion::optional(record.summary);
    programme.subtitle = RecordConversion::optional(record.subtitle);
    programme.language = RecordConversion::optional(record.language);
    programme.startDate = RecordConversion::date(record.startDate);
    programme.endDate = RecordConversion::date(record.endDate);
    programme.isFavourite = record.isFavourite;
    return programme;
}

Programme::Dao Programme::toDao() const {
    Dao record;
    record.id = RecordConversion::uuid(id);
    record.indexableName = indexableName.toStdString();
    record.title = title.toStdString();
    record.summary = RecordConversion::optional(summary);
    record.subtitle = RecordConversion::optional(subtitle);
    record.language = RecordConversion::optional(language);
    record.startDate = RecordConversion::date(startDate);
    record.endDate = RecordConversion::date(endDate);
    record.isFavourite = isFavourite;
    return record;
}

double Programme::progress() const {
    return progress(QDateTime::currentDateTimeUtc());
}

double Programme::progress(const QDateTime& now) const {
    // Covers a now before, at or after either bound, and an entry whose end is not after its
    // start, so the division below always has a positive length.
    if (!(startDate < now && now < endDate)) {
        return 0;
    }
    const auto elapsed = static_cast<double>(startDate.msecsTo(now));
    const auto length = static_cast<double>(startDate.msecsTo(endDate));
    // For a start of 20:00, an end of 21:00 and a now of 20:15 this gives 900000 / 3600000 = 0.25;
    // the result is always strictly between 0 and 1.
    return elapsed / length;
}
