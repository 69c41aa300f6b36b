#include "app/Views/Channels/Live/LiveChannelListItemModel.hpp"

#include <QLocale>
#include <exception>

LiveChannelListItemModel::LiveChannelListItemModel(QObject* parent)
    : ScreenModel(parent) {}

void LiveChannelListItemModel::setChannelValue(const QVariant& value) {
    if (value.canConvert<Channel>()) {
        setChannel(value.value<Channel>());
    }
}

void LiveChannelListItemModel::setChannel(const Channel& channel) {
    if (channel == m_channel) {
        return;
    }
    m_channel = channel;
    emit channelChanged();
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
    format.remove(QLatin1String(":ss")).remove(QLatin1String(".ss"));
    return QLocale().toString(date.toLocalTime().time(), format);
}

void LiveChannelListItemModel::load() {
    loadTask();
}

QCoro::Task<> LiveChannelListItemModel::loadTask() {
    if (!m_withProgrammes || !m_store) {
        co_return;
    }
    const auto guard = beginLoad();
    const Channel channel = m_channel;
    const QPointer<ProgrammesStore> store = m_store;
    try {
        if (!m_currentProgramme) {
            auto read = store->getCurrentProgramme(channel.indexableName);
            auto current = co_await std::move(read);
            if (!guard) {
                co_return;
            }
            if (current) {
                m_currentProgramme = std::move(current);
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
                emit programmesChanged();
            }
        }
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "loading programmes for channel " + channel.indexableName.toStdString() + ": ",
                          "body", sourceFile, __LINE__);
        }
    }
}
