/*
 * Drives one section's channel list: on appearing it asks the authentication store when the
 * section is locked, then loads channels from the store narrowed by the type filter, and a
 * non-empty search text runs a store search instead. Each load or search goes through beginQuery,
 * and the guard it returns tells the finished query whether its answer still counts, so only the
 * latest one replaces m_groupedChannels. The busy state combines a count of loads in flight with a
 * flag that holds while stopped loads wait for their successor to answer. Every change of the busy
 * state, the lock, the search text or the grouped value recomputes the placeholder.
 */
#include "app/Views/Channels/CombinedChannelsViewModel.hpp"

#include "app/Views/Screen/ScreenReporter.hpp"
#include "platform/sql/ReadCancelled.hpp"

#include <utility>

CombinedChannelsViewModel::CombinedChannelsViewModel(QObject* parent)
    : ScreenModel(parent) {
    // The placeholder depends on the grouped value, so each new result can switch it between
    // noChannels, none and searchWithoutResults.
    connect(&m_groupedChannels, &GroupedChannelsBinding::changed, this,
            &CombinedChannelsViewModel::updatePlaceholder);
}

void CombinedChannelsViewModel::setStore(ChannelsStore* store) {
    if (store == m_store) {
        return;
    }
    m_store = store;
    emit storeChanged();
}

void CombinedChannelsViewModel::setAuthStore(AuthenticationStore* store) {
    if (store == m_authStore) {
        return;
    }
    m_authStore = store;
    emit authStoreChanged();
}

void CombinedChannelsViewModel::setSection(Section section) {
    if (section == m_section) {
        return;
    }
    m_section = std::move(section);
    emit sectionChanged();
    // Before completion the section is only stored; appear() runs the first gate.
    if (!m_complete) {
        return;
    }
    // Queries of the previous section no longer count.
    beginQuery();
    start(authenticateAndLoad());
}

QVariant CombinedChannelsViewModel::sectionValue() const {
    return QVariant::fromValue(m_section);
}

void CombinedChannelsViewModel::setSectionValue(const QVariant& section) {
    if (!section.canConvert<Section>()) {
        qWarning("CombinedChannelsViewModel: the section is no Section value");
        return;
    }
    setSection(section.value<Section>());
}

void CombinedChannelsViewModel::setChannelType(ChannelTypeFilter* filter) {
    if (filter == m_channelType) {
        return;
    }
    if (m_channelType) {
        disconnect(m_channelType, nullptr, this, nullptr);
    }
    m_channelType = filter;
    if (filter) {
        // Disconnecting the previous filter above keeps only the current filter's changes
        // reloading this model.
        connect(filter, &ChannelTypeFilter::changed, this, [this] {
            if (m_complete) {
                start(load());
            }
        });
    }
    emit channelTypeChanged();
}

void CombinedChannelsViewModel::setSearchText(const QString& text) {
    if (text == m_searchText) {
        return;
    }
    m_searchText = text;
    emit searchTextChanged();
    // Recomputed at once, since searchWithoutResults depends on the text before the search
    // answers.
    updatePlaceholder();
    if (m_complete) {
        // An emptied text makes search() fall back to a plain load.
        start(search());
    }
}

CombinedChannelsPlaceholder CombinedChannelsViewModel::placeholder() const {
    return m_placeholder;
}

QString CombinedChannelsViewModel::placeholderName() const {
    return CombinedChannelsPlaceholders::name(m_placeholder);
}

QString CombinedChannelsViewModel::placeholderTitle() const {
    return CombinedChannelsPlaceholders::title(m_placeholder);
}

QString CombinedChannelsViewModel::placeholderDescription() const {
    return CombinedChannelsPlaceholders::description(m_placeholder);
}

QString CombinedChannelsViewModel::placeholderSymbol() const {
    return CombinedChannelsPlaceholders::symbol(m_placeholder);
}

void CombinedChannelsViewModel::componentComplete() {
    m_complete = true;
}

void CombinedChannelsViewModel::appear() {
    // Completion is set here too, so appear() starts the gate even if componentComplete() never
    // ran.
    m_complete = true;
    start(authenticateAndLoad());
}

void CombinedChannelsViewModel::disappear() {
    // Beginning a new gate generation and dropping its result makes a gate still awaiting the
    // authentication test false and return.
    m_gates.begin(this);
}

QCoro::Task<> CombinedChannelsViewModel::authenticateAndLoad() {
    const auto gate = m_gates.begin(this);
    bool locked = false;
    if (m_section.isLocked) {
        // A locked section without an authentication store does nothing: the lock state stays and
        // no load runs.
        if (!m_authStore) {
            co_return;
        }
        auto asked = m_authStore->authenticate();
        const auto granted = co_await std::move(asked);
        // A later gate or disappear() overtook this one while authentication was pending, so its
        // result is dropped.
        if (!gate) {
            co_return;
        }
        locked = !granted;
    }
    setIsLocked(locked);
    if (locked) {
        // No load follows: a load of the section before is not waited for.
        answered();
        co_return;
    }
    // Awaited so the tracking task started for this gate covers the load as well.
    auto loading = load();
    co_await std::move(loading);
}

QCoro::Task<> CombinedChannelsViewModel::load() {
    // Taken before the store check, so even a load without a store stops the queries before it.
    const auto guard = beginQuery();
    if (!m_store) {
        answered();
        co_return;
    }
    // Counts this load as running; beginQuery may already have set the awaiting flag for earlier
    // loads.
    setLoadState(m_runningLoads + 1, m_awaitingSuccessor);
    std::optional<GroupedChannels> loaded;
    try {
        auto read = m_store->getChannels(m_section.id, filter(), guard.cancellation());
        loaded = co_await std::move(read);
    } catch (const platform::sql::ReadCancelled&) {
        // Superseded: no failure, and nothing to show.
    } catch (...) {
        // A failure is reported only while the model is alive.
        if (guard.isAlive()) {
            reportFailure(std::current_exception(), "loading channels: ", "load()", sourceFile, __LINE__);
        }
    }
    // The model is gone, so no member is touched.
    if (!guard.isAlive()) {
        co_return;
    }
    if (!guard.isCurrent()) {
        // Stopped: the busy state stands until the load or search that stopped it answers.
        setLoadState(m_runningLoads - 1, m_awaitingSuccessor);
        co_return;
    }
    // A cancelled or failed load leaves the previous channels shown.
    if (loaded) {
        m_groupedChannels.setValue(std::move(*loaded));
    }
    // With one load running the count goes from 1 to 0 and the flag to false, so isLoading turns
    // false and the placeholder is recomputed.
    setLoadState(m_runningLoads - 1, false);
}

QCoro::Task<> CombinedChannelsViewModel::search() {
    if (m_searchText.isEmpty()) {
        auto loading = load();
        co_await std::move(loading);
        co_return;
    }
    const auto guard = beginQuery();
    if (!m_store) {
        answered();
        co_return;
    }
    // Copied before the await so the failure report names what was searched even if the text or
    // section change meanwhile.
    const auto text = m_searchText;
    const auto sectionId = m_section.id;
    try {
        auto read = m_store->search(text, filter(), sectionId, guard.cancellation());
        auto found = co_await std::move(read);
        if (guard) {
            m_groupedChannels.setValue(std::move(found));
        }
    } catch (const platform::sql::ReadCancelled&) {
        // Superseded: no failure, and nothing to show.
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "searching " + text.toStdString() + " channels in section " +
                              ScreenReporter::quoted(sectionId) + ": ",
                          "body", sourceFile, __LINE__);
        }
    }
    // Clears the awaiting flag so loads this search stopped no longer count as busy; search itself
    // never changes m_runningLoads.
    if (guard) {
        answered();
    }
}

std::optional<TVKDB::ChannelType> CombinedChannelsViewModel::filter() const {
    // No filter object, or a filter holding nullopt, asks for every type.
    return m_channelType ? m_channelType->value() : std::nullopt;
}

void CombinedChannelsViewModel::setIsLocked(bool locked) {
    if (locked == m_isLocked) {
        return;
    }
    m_isLocked = locked;
    emit isLockedChanged();
    updatePlaceholder();
}

// If load A is running (count 1) when a search begins, the flag is set; A then ends not current
// and drops the count to 0, yet isLoading stays true until the search's answered() clears the
// flag.
LoadGuard CombinedChannelsViewModel::beginQuery() {
    auto guard = beginLoad();
    if (m_runningLoads > 0) {
        setLoadState(m_runningLoads, true);
    }
    return guard;
}

void CombinedChannelsViewModel::answered() {
    setLoadState(m_runningLoads, false);
}

void CombinedChannelsViewModel::setLoadState(int runningLoads, bool awaitingSuccessor) {
    // The signal and placeholder update fire only when the combined isLoading flips, not on every
    // count change.
    const auto wasLoading = isLoading();
    m_runningLoads = runningLoads;
    m_awaitingSuccessor = awaitingSuccessor;
    if (wasLoading != isLoading()) {
        emit isLoadingChanged();
        updatePlaceholder();
    }
}

void CombinedChannelsViewModel::updatePlaceholder() {
    const auto placeholder =
        CombinedChannelsPlaceholders::of(m_isLocked, isLoading(), m_groupedChannels.value(), m_searchText);
    if (placeholder != m_placeholder) {
        m_placeholder = placeholder;
        emit placeholderChanged();
    }
}

void CombinedChannelsViewModel::start(QCoro::Task<> task) {
    // The tracking coroutine's frame outlives its task object and frees itself when it ends.
    track(std::move(task));
}

QCoro::Task<> CombinedChannelsViewModel::track(QCoro::Task<> task) {
    const auto guard = beginAction();
    ++m_runningTasks;
    co_await std::move(task);
    // After the model is destroyed the counter is left alone.
    if (guard.isAlive()) {
        --m_runningTasks;
    }
}
