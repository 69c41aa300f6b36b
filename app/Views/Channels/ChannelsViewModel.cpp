/*
 * Turns a binding's grouped channels into list rows, guide channels and sections, and runs
 * per-channel operations as coroutines that nothing waits for. Setters that change the layout
 * (view type, binding, column count) call refresh, which rebuilds the rows and guide list from one
 * sections snapshot; the binding's own changed signal does the same. QML actions enter through
 * trigger, which maps a menu name to play, favourite, deleteRecent or lockUnlock. The writes go
 * through change, which sends the single channel to the store and patches the answer into the
 * binding, whose change signal then rebuilds the rows. The playing channel follows the presenter:
 * presenting another channel, or none, clears it.
 */
#include "app/Views/Channels/ChannelsViewModel.hpp"

#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Views/Channels/ChannelListRows.hpp"
#include "app/Views/Channels/ChannelPlayGate.hpp"
#include "app/Views/Channels/ChannelTypeDisplay.hpp"

#include <QCoreApplication>
#include <QVariantMap>
#include <utility>

namespace {

// The check comes first because a QVariant of another type would otherwise yield a default Channel
// instead of none.
std::optional<Channel> channelOf(const QVariant& value) {
    if (!value.canConvert<Channel>()) {
        return std::nullopt;
    }
    return value.value<Channel>();
}

} // namespace

ChannelsViewModel::ChannelsViewModel(QObject* parent)
    : ScreenModel(parent) {}

void ChannelsViewModel::setStore(ChannelsStore* store) {
    if (store == m_store) {
        return;
    }
    m_store = store;
    emit storeChanged();
}

void ChannelsViewModel::setAuthStore(AuthenticationStore* store) {
    if (store == m_authStore) {
        return;
    }
    m_authStore = store;
    emit authStoreChanged();
}

void ChannelsViewModel::setPresenter(PlayerPresenter* presenter) {
    if (presenter == m_presenter) {
        return;
    }
    // Disconnecting first stops an old presenter's presentationChanged from clearing this screen's
    // playing channel.
    if (m_presenter) {
        disconnect(m_presenter, nullptr, this, nullptr);
    }
    m_presenter = presenter;
    if (presenter) {
        // Closed, or replaced by another screen's presentation: this screen's player is gone.
        connect(presenter, &PlayerPresenter::presentationChanged, this, [this] {
            const auto& shown = m_presenter->channel();
            // Only the id is compared, so a shown channel with the same id and changed fields
            // keeps the playing state.
            if (m_playingChannel && (!shown || shown->id != m_playingChannel->id)) {
                setPlayingChannel(std::nullopt);
            }
        });
    }
    emit presenterChanged();
}

void ChannelsViewModel::setChannelsViewType(ChannelsViewType type) {
    if (type == m_channelsViewType) {
        return;
    }
    m_channelsViewType = type;
    emit channelsViewTypeChanged();
    emit guideTitleChanged();
    // sections() reads the view type, so the rows and guide channels must be rebuilt for the new
    // type.
    refresh();
}

QString ChannelsViewModel::channelsViewTypeName() const {
    return ChannelsViewTypes::name(m_channelsViewType);
}

void ChannelsViewModel::setChannelsViewTypeName(const QString& name) {
    const auto type = ChannelsViewTypes::fromName(name);
    // An unknown name is logged and the current type stays, with no signal.
    if (!type) {
        qWarning("ChannelsViewModel: no view type \"%s\"", qPrintable(name));
        return;
    }
    setChannelsViewType(*type);
}

void ChannelsViewModel::setSectionName(std::optional<QString> name) {
    if (name == m_sectionName) {
        return;
    }
    m_sectionName = std::move(name);
    emit sectionNameChanged();
    emit guideTitleChanged();
}

QVariant ChannelsViewModel::sectionNameValue() const {
    return m_sectionName ? QVariant(*m_sectionName) : QVariant();
}

void ChannelsViewModel::setSectionNameValue(const QVariant& name) {
    // Both an invalid and a null QVariant mean no section; any other value goes through toString,
    // so the number 5 becomes "5".
    if (!name.isValid() || name.isNull()) {
        setSectionName(std::nullopt);
    } else {
        setSectionName(name.toString());
    }
}

void ChannelsViewModel::setGroupedChannels(GroupedChannelsBinding* binding) {
    if (binding == m_groupedChannels) {
        return;
    }
    // The old binding's changes would otherwise keep rebuilding rows from a map this screen no
    // longer shows.
    if (m_groupedChannels) {
        disconnect(m_groupedChannels, nullptr, this, nullptr);
    }
    m_groupedChannels = binding;
    if (binding) {
        connect(binding, &GroupedChannelsBinding::changed, this, &ChannelsViewModel::refresh);
    }
    emit groupedChannelsChanged();
    // Runs for a null binding too: sections() then passes a null snapshot and the rows are rebuilt
    // from it.
    refresh();
}

void ChannelsViewModel::setChannelType(ChannelTypeFilter* filter) {
    if (filter == m_channelType) {
        return;
    }
    // Nothing is connected here; the filter is only written through chooseFilter.
    m_channelType = filter;
    emit channelTypeChanged();
}

QVariant ChannelsViewModel::playingChannelValue() const {
    return m_playingChannel ? QVariant::fromValue(*m_playingChannel) : QVariant();
}

void ChannelsViewModel::setShowChannelIsLockedAlert(bool shown) {
    if (shown == m_showChannelIsLockedAlert) {
        return;
    }
    m_showChannelIsLockedAlert = shown;
    emit showChannelIsLockedAlertChanged();
}

QVariant ChannelsViewModel::epgChannelsValue() const {
    // A closed guide answers an undefined value, while an open guide with no live channels answers
    // an empty list, so QML can tell the two apart.
    if (!m_epgChannels) {
        return {};
    }
    QVariantList channels;
    for (const auto& channel : *m_epgChannels) {
        channels.append(QVariant::fromValue(channel));
    }
    return channels;
}

void ChannelsViewModel::setAvailableWidth(double width) {
    if (width == m_availableWidth) {
        return;
    }
    m_availableWidth = width;
    emit availableWidthChanged();
    // The rows depend on the column count only, so a width that keeps the count rebuilds nothing.
    const auto columns = ChannelListRows::columns(width);
    if (columns != m_columns) {
        m_columns = columns;
        refresh();
    }
    // The column width follows every change of the width.
    emit columnsChanged();
}

double ChannelsViewModel::columnWidth() const {
    return ChannelListRows::columnWidth(m_availableWidth, m_columns);
}

double ChannelsViewModel::columnSpacing() const {
    return ChannelListRows::columnSpacing;
}

bool ChannelsViewModel::showsGuideButton() const {
    return !m_guideChannels.empty();
}

QString ChannelsViewModel::guideTitle() const {
    return ChannelsViewSections::guideTitle(m_channelsViewType, m_sectionName);
}

QString ChannelsViewModel::filterLabel() const {
    return ChannelTypeDisplay::filterLabel();
}

QString ChannelsViewModel::filterSymbol() const {
    return QString::fromLatin1(ChannelTypeDisplay::filterSymbol);
}

QVariantList ChannelsViewModel::filterOptions() const {
    QVariantList options;
    // Each option's optional type goes through the same raw mapping as the filter, so a choice can
    // be written back unchanged by chooseFilter.
    for (const auto& option : ChannelTypeDisplay::filterOptions()) {
        options.append(
            QVariantMap{{QStringLiteral("title"), option.title},
                        {QStringLiteral("symbol"), option.symbol},
                        {QStringLiteral("rawValue"), ChannelTypeDisplay::rawValue(option.channelType)}});
    }
    return options;
}

QString ChannelsViewModel::lockedAlertTitle() const {
    return QCoreApplication::translate("ChannelsView", "Locked content");
}

QString ChannelsViewModel::lockedAlertMessage() const {
    return QCoreApplication::translate("ChannelsView", "This content cannot be played as it is locked.");
}

void ChannelsViewModel::chooseFilter(int rawValue) {
    // Without a filter the choice is dropped silently.
    if (m_channelType) {
        m_channelType->setRawValue(rawValue);
    }
}

void ChannelsViewModel::openGuide() {
    // The guide gets a copy taken now; a later refresh replaces m_guideChannels but leaves the
    // open guide's list as it was.
    m_epgChannels = m_guideChannels.toVector();
    emit epgChannelsChanged();
}

void ChannelsViewModel::guideClosed() {
    // A second close, or a close without an open guide, emits nothing.
    if (!m_epgChannels) {
        return;
    }
    m_epgChannels.reset();
    emit epgChannelsChanged();
}

void ChannelsViewModel::playerClosed() {
    setPlayingChannel(std::nullopt);
}

QVariantList ChannelsViewModel::contextMenu(const QVariant& value) const {
    QVariantList items;
    const auto channel = channelOf(value);
    // A value that is not a Channel gives an empty menu.
    if (!channel) {
        return items;
    }
    for (const auto& item : ChannelContextMenu::items(*channel, m_channelsViewType)) {
        items.append(QVariantMap{{QStringLiteral("action"), ChannelContextMenu::name(item.action)},
                                 {QStringLiteral("title"), item.title},
                                 {QStringLiteral("symbol"), item.symbol}});
    }
    return items;
}

void ChannelsViewModel::trigger(const QString& action, const QVariant& value) {
    const auto channel = channelOf(value);
    const auto operation = ChannelContextMenu::fromName(action);
    // Both the channel and the action name must resolve; otherwise nothing starts and the action
    // is logged.
    if (!channel || !operation) {
        qWarning("ChannelsViewModel: cannot run \"%s\"", qPrintable(action));
        return;
    }
    // Each entry point starts its own task; nothing waits for it.
    switch (*operation) {
    case ChannelListAction::play:
        start(play(*channel));
        break;
    case ChannelListAction::favourite:
        start(favourite(*channel));
        break;
    case ChannelListAction::deleteRecent:
        start(deleteRecent(*channel));
        break;
    case ChannelListAction::lockUnlock:
        start(lockUnlock(*channel));
        break;
    }
}

void ChannelsViewModel::detailAction(const QVariant& channel, const QString& action) {
    // Only these two names are forwarded; trigger then resolves them through the context menu
    // names like any menu item.
    if (action == QLatin1String("play") || action == QLatin1String("favourite")) {
        trigger(action, channel);
    } else {
        qWarning("ChannelsViewModel: no detail action \"%s\"", qPrintable(action));
    }
}

QString ChannelsViewModel::destination(const QVariant& value) const {
    const auto channel = channelOf(value);
    if (channel && channel->channelType == TVKDB::ChannelType::vod) {
        return QStringLiteral("VodChannelDetailView");
    }
    if (channel && channel->channelType == TVKDB::ChannelType::tvSerie) {
        return QStringLiteral("TvSerieDetailView");
    }
    // Nothing here pushes a live channel; should one arrive, nothing opens and the app goes on.
    const auto id = channel ? ScreenReporter::quoted(channel->id) : std::string("\"\"");
    reportFailure(std::make_exception_ptr(std::invalid_argument("not supported")),
                  "no destination for channel " + id + ": ", "navigationDestination", sourceFile, __LINE__);
    return {};
}

QString ChannelsViewModel::channelName(const QVariant& value) const {
    const auto channel = channelOf(value);
    return channel ? channel->name : QString();
}

QCoro::Task<> ChannelsViewModel::play(Channel channel) {
    // The guard is taken before the gate is awaited and checked again after it, so a guard that no
    // longer holds ends the task with neither player nor alert.
    const auto guard = beginAction();
    if (!m_store) {
        co_return;
    }
    auto gate = ChannelPlayGate::mayPlay(
        m_store, m_authStore, channel, [this, guard, channel](std::exception_ptr error) {
            if (guard.isAlive()) {
                reportFailure(error,
                              "reading the lock of channel " + ScreenReporter::quoted(channel.id) + ": ",
                              "play(channel:)", sourceFile, __LINE__);
            }
        });
    // A refused gate, whether the channel is locked or the lock could not be read, raises the
    // locked alert below.
    const auto allowed = co_await std::move(gate);
    if (!guard) {
        co_return;
    }
    if (allowed) {
        // The playing channel is set before presenting, so the presentationChanged handler sees a
        // matching id and keeps it.
        setPlayingChannel(channel);
        if (m_presenter) {
            m_presenter->present(channel);
        }
    } else {
        setShowChannelIsLockedAlert(true);
    }
}

QCoro::Task<> ChannelsViewModel::favourite(Channel channel) {
    const auto guard = beginAction();
    auto task = change(channel, &ChannelsStore::toggleFavourite, "mark/unmark favourite for channel ",
                       "favourite(channel:)");
    const auto stored = co_await std::move(task);
    // The signal is sent only while the guard holds; on a failed write change answers none and the
    // channel as passed is sent.
    if (guard.isAlive()) {
        // A failed write leaves the stored mark as it was.
        emit favouriteStored(QVariant::fromValue(stored.value_or(channel)));
    }
}

QCoro::Task<> ChannelsViewModel::deleteRecent(Channel channel) {
    // change holds its own guard and reports its own failures, so this task needs no guard.
    auto task = change(std::move(channel), &ChannelsStore::deleteRecent, "deleting recent for channel ",
                       "deleteRecent(channel:)");
    co_await std::move(task);
}

QCoro::Task<> ChannelsViewModel::lockUnlock(Channel channel) {
    const auto guard = beginAction();
    if (!m_authStore) {
        co_return;
    }
    // The store is written only after authentication succeeds; a refusal ends the task without a
    // write.
    auto asked = m_authStore->authenticate();
    const auto allowed = co_await std::move(asked);
    if (!guard || !allowed) {
        co_return;
    }
    auto task =
        change(std::move(channel), &ChannelsStore::lockUnlock, "lock/unlock for channel ", "lockUnlock(_:)");
    co_await std::move(task);
}

QCoro::Task<std::optional<Channel>> ChannelsViewModel::change(Channel channel, StoreChange operation,
                                                              const char* prefix, const char* function) {
    const auto guard = beginAction();
    if (!m_store) {
        co_return std::nullopt;
    }
    // A store that throws is logged only while the guard holds, and the caller gets none.
    GroupedChannels answer;
    try {
        // The channel alone: the answer then says exactly what changed for it.
        auto call = (m_store->*operation)(channel, GroupedChannels{{channel.channelType, {channel}}});
        answer = co_await std::move(call);
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(), prefix + ScreenReporter::quoted(channel.id) + ": ",
                          function, sourceFile, __LINE__);
        }
        co_return std::nullopt;
    }
    const auto entry = answer.find(channel.channelType);
    // For example, a vod channel answered as {vod: [c2]} gives c2; an answer with no vod key, or
    // an empty vod list, gives the channel as sent.
    const auto stored = entry != answer.end() && !entry->second.empty() ? entry->second.front() : channel;
    // The stored channel is answered even when the map can no longer be patched, so favourite can
    // still report it.
    if (!guard || !m_groupedChannels) {
        co_return stored;
    }
    std::optional<Channel> changed;
    if (entry != answer.end() && !entry->second.empty()) {
        // An unchanged answer leaves the map untouched, which spares the refresh that setValue
        // would set off.
        if (entry->second.front() == channel) {
            co_return stored; // the store changed nothing
        }
        changed = entry->second.front();
    }
    // When the answer lists nothing for the type, changed stays none and patchFirst receives none
    // for the channel.
    m_groupedChannels->setValue(ChannelsStoreGrouping::patchFirst(
        m_groupedChannels->value(), channel, [&changed](const Channel&) { return changed; }));
    co_return stored;
}

std::vector<ChannelsViewSection> ChannelsViewModel::sections() const {
    // Without a binding a null snapshot is passed, which the sections receive as their source.
    return ChannelsViewSections::of(m_groupedChannels ? m_groupedChannels->snapshot() : nullptr,
                                    m_channelsViewType);
}

void ChannelsViewModel::refresh() {
    // The rows share the binding's channels: a long list is shown without copying it.
    const auto sections = this->sections();
    // Read before m_guideChannels is replaced, so the signal is sent only when the guide list goes
    // from empty to non-empty or back.
    const auto hadGuide = showsGuideButton();
    m_rows.setRows(ChannelListRows::of(sections, m_columns));
    m_guideChannels = ChannelsViewSections::guideChannels(sections);
    if (hadGuide != showsGuideButton()) {
        emit showsGuideButtonChanged();
    }
}

void ChannelsViewModel::setPlayingChannel(std::optional<Channel> channel) {
    // Equal values emit nothing, so repeated closes or presentations of the same channel stay
    // quiet.
    if (channel == m_playingChannel) {
        return;
    }
    m_playingChannel = std::move(channel);
    emit playingChannelChanged();
}

void ChannelsViewModel::start(QCoro::Task<> task) {
    // The coroutine frame outlives its task object and frees itself when it ends.
    Q_UNUSED(task);
}
