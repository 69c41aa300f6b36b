#include "app/Views/Player/PlayerInformationModel.hpp"

#include "app/Stores/ChannelsStore.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Player/ResumeRule.hpp"

using TVKDB::ChannelType;

namespace {

std::string upperCaseId(const Channel& channel) {
    return channel.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

} // namespace

// Every co_await below awaits a named task: g++ 12 can destroy the temporaries of a co_await
// expression twice.

PlayerInformationModel::PlayerInformationModel(QObject* parent)
    : ScreenModel(parent) {}

void PlayerInformationModel::setDependencies(Dependencies dependencies) {
    m_dependencies = dependencies;
}

void PlayerInformationModel::setChannel(Channel channel) {
    m_channel = std::move(channel);
}

QString PlayerInformationModel::currentProgrammeTitle() const {
    return m_currentProgramme ? m_currentProgramme->title : QString();
}

QString PlayerInformationModel::movieTitle() const {
    return m_movieInfo ? m_movieInfo->title : QString();
}

QString PlayerInformationModel::tvShowTitle() const {
    return m_tvShowInfo ? m_tvShowInfo->title : QString();
}

QCoro::Task<> PlayerInformationModel::loader() {
    // The load of a channel that zapping has replaced writes nothing more.
    const auto guard = beginLoad();
    const auto channel = m_channel;
    try {
        switch (channel.channelType) {
        case ChannelType::live: {
            auto currentRead = m_dependencies.programmesStore->getCurrentProgramme(channel.indexableName);
            auto programme = co_await std::move(currentRead);
            if (!guard) {
                co_return;
            }
            m_currentProgramme = std::move(programme);
            emit informationChanged();
            auto nextRead = m_dependencies.programmesStore->getNextProgramme(channel.indexableName);
            auto next = co_await std::move(nextRead);
            if (!guard) {
                co_return;
            }
            m_nextProgramme = std::move(next);
            emit informationChanged();
            break;
        }
        case ChannelType::vod: {
            auto fetch = m_dependencies.movieStore->getMovieInfo(channel);
            auto info = co_await std::move(fetch);
            if (!guard) {
                co_return;
            }
            m_movieInfo = std::move(info);
            emit informationChanged();
            break;
        }
        case ChannelType::tvSerie: {
            auto fetch = m_dependencies.movieStore->getTvSerieInfo(channel);
            auto info = co_await std::move(fetch);
            if (!guard) {
                co_return;
            }
            m_tvShowInfo = std::move(info);
            emit informationChanged();
            break;
        }
        }
        if (m_channel.channelType != ChannelType::live) {
            co_return;
        }
        auto sameSection =
            m_dependencies.channelsStore->getChannelsInSameSection(channel.id, ChannelType::live);
        auto grouped = co_await std::move(sameSection);
        if (!guard) {
            co_return;
        }
        const auto live = grouped.find(ChannelType::live);
        m_zappingChannels = live == grouped.end() ? std::vector<Channel>{} : std::move(live->second);
        emit zappingChannelsChanged();
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "getting player info by channel type \"" +
                              std::string(TVKDB::description(channel.channelType)) + "\": ",
                          "loader()", sourceFile, __LINE__);
        }
    }
}

QCoro::Task<std::optional<std::int64_t>>
PlayerInformationModel::resumeSeconds(std::int64_t lengthMilliseconds) {
    const auto guard = beginAction();
    const auto channel = m_channel;
    try {
        auto read = m_dependencies.channelsStore->getRecent(channel);
        const auto recent = co_await std::move(read);
        if (!guard) {
            co_return std::nullopt;
        }
        co_return ResumeRule::seekSeconds(recent ? std::optional<double>(recent->position) : std::nullopt,
                                          m_channel.channelType, lengthMilliseconds);
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "fetching recent for channel " + upperCaseId(channel) + ": ",
                          "setTimeFromRecent(with:)", sourceFile, __LINE__);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> PlayerInformationModel::saveRecent(ChannelsStore* store, const ScreenReporter* reporter,
                                                 Channel channel,
                                                 std::optional<RecentSaveRule::Reached> reached) {
    try {
        auto seconds = RecentSaveRule::seconds(channel.channelType, reached);
        if (!seconds) {
            // Closed before the first report: the stored position stays, only the date is renewed.
            auto read = store->getRecent(channel);
            const auto recent = co_await std::move(read);
            seconds = recent ? recent->position : 0.0;
        }
        auto save = store->saveRecent(channel, *seconds);
        co_await std::move(save);
    } catch (...) {
        if (reporter) {
            reporter->report(std::current_exception(),
                             "saving recent for channel " + upperCaseId(channel) + ": ", "dismiss()",
                             sourceFile, __LINE__);
        }
    }
}
