/*
 * Keeps one live row's channel and its two programme lines, filling them first from the shared
 * memory and then from the programmes store. A new channel id clears the lines and, once the row
 * has been shown, starts a load. loadTask reads only the missing lines, current before next, and
 * drops any answer that arrives after a later beginLoad().
 */
#include "app/Views/Channels/Live/LiveChannelListItemModel.hpp"

#include <QLocale>
#include <exception>

LiveChannelListItemModel::LiveChannelListItemModel(QObject* parent)
    : ScreenModel(parent) {}

void LiveChannelListItemModel::setChannelValue(const QVariant& value) {
    // A value that is not a Channel is ignored, and the row keeps its channel.
    if (value.canConvert<Channel>()) {
        setChannel(value.value<Channel>());
    }
}

void LiveChannelListItemModel::setChannel(const Channel& channel) {
    if (channel == m_channel) {
        return;
    }
    // The same id with other fields, such as a new name or lock, only updates the shown channel;
    // the programme lines stay.
    const bool another = channel.id != m_channel.id;
    m_channel = channel;
    emit channelChanged();
    if (!another) {
        return;
    }
    beginLoad(); // an answer for the previous channel is not this row's any more
    m_currentProgramme.reset();
    m_nextProgramme.reset();
    // Refilled from the memory before programmesChanged, so the row shows remembered lines at once
    // instead of blank ones.
    recall();
    emit programmesChanged();
    // Only a row already shown loads here; a row not yet on screen waits for its first load().
    if (m_shown) {
        load();
    }
}

void LiveChannelListItemModel::setMemory(LiveProgrammeMemory* memory) {
    if (memory == m_memory) {
        return;
    }
    m_memory = memory;
    emit memoryChanged();
    // Only a row with a line missing asks the new memory, and recall() never replaces a line the
    // row already holds.
    if (!m_currentProgramme || !m_nextProgramme) {
        recall();
        emit programmesChanged();
    }
}

void LiveChannelListItemModel::recall() {
    if (!m_memory || m_channel.id.isNull()) {
        return;
    }
    auto remembered = m_memory->lines(m_channel.id);
    if (!m_currentProgramme) {
        m_currentProgramme = std::move(remembered.current);
    }
    if (!m_nextProgramme) {
        m_nextProgramme = std::move(remembered.next);
    }
}

void LiveChannelListItemModel::setWithProgrammes(bool value) {
    if (value == m_withProgrammes) {
        return;
    }
    m_withProgrammes = value;
    emit withProgrammesChanged();
}

void LiveChannelListItemModel::setStore(ProgrammesStore* store) {
    if (store == m_store) {
        return;
    }
    m_store = store;
    emit storeChanged();
}

QString LiveChannelListItemModel::lineOf(const std::optional<Programme>& programme) {
    if (!programme) {
        return {};
    }
    return shortTime(programme->startDate) + QLatin1Char(' ') + programme->title;
}

QString LiveChannelListItemModel::shortTime(const QDateTime& date) {
    // The locale's short time, without seconds where its short form has them (the C locale's).
    auto format = QLocale().timeFormat(QLocale::ShortFormat);
    // The C locale's "HH:mm:ss" becomes "HH:mm"; a format without seconds stays unchanged.
    format.remove(QLatin1String(":ss")).remove(QLatin1String(".ss"));
    return QLocale().toString(date.toLocalTime().time(), format);
}

void LiveChannelListItemModel::load() {
    // Marked as shown before loadTask's checks, so a later setChannel() loads even when this call
    // found no store or programmes were off.
    m_shown = true;
    loadTask();
}

QCoro::Task<> LiveChannelListItemModel::loadTask() {
    if (!m_withProgrammes || !m_store) {
        co_return;
    }
    const auto guard = beginLoad();
    // Channel and store are copied before the first co_await, because the row may get another
    // channel while the reads are on the way. The QPointer becomes null if the store goes away,
    // and the check before the next read catches that.
    const Channel channel = m_channel;
    const QPointer<ProgrammesStore> store = m_store;
    try {
        if (!m_currentProgramme) {
            auto read = store->getCurrentProgramme(channel.indexableName);
            auto current = co_await std::move(read);
            // A newer load or another channel has begun, so this answer belongs to no line of the
            // row.
            if (!guard) {
                co_return;
            }
            // An empty answer leaves the line empty, and a later load() asks again.
            if (current) {
                m_currentProgramme = std::move(current);
                remember();
                emit programmesChanged();
            }
        }
        if (!m_nextProgramme && store) {
            auto read = store->getNextProgramme(channel.indexableName);
            auto next = co_await std::move(read);
            if (!guard) {
                co_return;
            }
            if (next) {
                m_nextProgramme = std::move(next);
                remember();
                emit programmesChanged();
            }
        }
    } catch (...) {
        // A failure from a load that has since been superseded is not reported.
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "loading programmes for channel " + channel.indexableName.toStdString() + ": ",
                          "body", sourceFile, __LINE__);
        }
    }
}

void LiveChannelListItemModel::remember() {
    if (m_memory) {
        // Both lines are stored together; the memory ignores a pair in which both are empty.
        m_memory->remember(m_channel.id, {m_currentProgramme, m_nextProgramme});
    }
}
