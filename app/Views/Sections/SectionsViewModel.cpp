/*
 * Drives the sections screen. It holds the chosen playlist, type filter, search text and
 * selection, and it fills the owned SectionListModel from the store. appear() starts a gate run,
 * which asks the authentication store when the playlist is locked and then loads. A later filter
 * or search change calls load(), which reads or searches without the gate. Gate runs and loads
 * each take a guard and write their results only while that guard still holds. The overlay and the
 * selected index are worked out again after every change that can move them.
 */
#include "app/Views/Sections/SectionsViewModel.hpp"

#include "app/Views/Channels/ChannelTypeDisplay.hpp"
#include "app/Views/Sections/SectionsFilterOption.hpp"
#include "platform/sql/ReadCancelled.hpp"

#include <QVariantMap>
#include <algorithm>
#include <utility>

using TVKDB::ChannelType;

namespace {

std::string quoted(const QUuid& id) {
    return ScreenReporter::quoted(id);
}

} // namespace

SectionsViewModel::SectionsViewModel(QObject* parent)
    : ScreenModel(parent) {
    // Each replacement of the list can turn it empty or filled, so the overlay follows every model
    // reset.
    connect(&m_sections, &QAbstractItemModel::modelReset, this, &SectionsViewModel::updateOverlay);
}

void SectionsViewModel::setStore(SectionsStore* store) {
    if (m_store != store) {
        m_store = store;
        emit storeChanged();
    }
}

void SectionsViewModel::setAuthStore(AuthenticationStore* store) {
    if (m_authStore != store) {
        m_authStore = store;
        emit authStoreChanged();
    }
}

QVariant SectionsViewModel::playlistValue() const {
    return m_playlist ? QVariant::fromValue(*m_playlist) : QVariant();
}

void SectionsViewModel::setPlaylist(const QVariant& playlist) {
    // A value that does not convert to Playlist leaves the current playlist as it is.
    if (playlist.canConvert<Playlist>()) {
        setPlaylist(playlist.value<Playlist>());
    }
}

void SectionsViewModel::setPlaylist(const Playlist& playlist) {
    if (m_playlist == playlist) {
        return;
    }
    m_playlist = playlist;
    emit playlistChanged();
    if (m_appeared) {
        onChangePlaylist();
    }
}

QVariant SectionsViewModel::selectedSection() const {
    return m_selectedSection ? QVariant::fromValue(*m_selectedSection) : QVariant();
}

void SectionsViewModel::setSelectedSection(const QVariant& section) {
    // Anything that does not convert to Section, an invalid QVariant included, clears the
    // selection.
    std::optional<Section> value;
    if (section.canConvert<Section>()) {
        value = section.value<Section>();
    }
    if (m_selectedSection != value) {
        m_selectedSection = std::move(value);
        emit selectedSectionChanged();
        updateSelectedIndex();
    }
}

int SectionsViewModel::channelTypeValue() const {
    return ChannelTypeDisplay::rawValue(m_channelType);
}

void SectionsViewModel::setChannelType(int channelType) {
    setChannelType(ChannelTypeDisplay::fromRawValue(channelType));
}

void SectionsViewModel::setChannelType(std::optional<ChannelType> channelType) {
    if (m_channelType == channelType) {
        return;
    }
    m_channelType = channelType;
    emit channelTypeChanged();
    updateOverlay();
    if (m_appeared) {
        load();
    }
}

void SectionsViewModel::setSearchText(const QString& text) {
    if (m_searchText == text) {
        return;
    }
    m_searchText = text;
    emit searchTextChanged();
    updateOverlay();
    // Unlike a playlist change, a search change runs load() directly, with no lock gate.
    if (m_appeared) {
        load();
    }
}

SectionsViewModel::Overlay SectionsViewModel::overlay() const {
    return m_overlay;
}

QString SectionsViewModel::title() const {
    return m_playlist ? m_playlist->name : QString();
}

QString SectionsViewModel::emptySymbol() const {
    return QString::fromLatin1(SectionsFilterOption::of(m_channelType).emptySymbol);
}

int SectionsViewModel::selectedIndex() const {
    return m_selectedIndex;
}

QVariantList SectionsViewModel::filterOptions() const {
    QVariantList options;
    for (const auto& option : ChannelTypeDisplay::filterOptions()) {
        options.append(
            QVariantMap{{QStringLiteral("value"), ChannelTypeDisplay::rawValue(option.channelType)},
                        {QStringLiteral("text"), option.title},
                        {QStringLiteral("symbol"), option.symbol}});
    }
    return options;
}

void SectionsViewModel::appear() {
    m_appeared = true;
    // Set to the generation that the gate run started just below is expected to take, so that
    // disappear() can tell whether that run is still the latest.
    m_appearanceGate = m_gates.current() + 1;
    onChangePlaylist();
}

void SectionsViewModel::disappear() {
    // Nothing to drop when no appearance run is pending, or when a newer gate run, such as one
    // from a playlist change, has already started.
    if (!m_appearanceGate || *m_appearanceGate != m_gates.current()) {
        return;
    }
    // The appearance's run is still the latest: drop it, and its load with it.
    m_gates.begin(this);
    // A load started by that gate run is cancelled by taking a new load generation, and the busy
    // state is cleared because that load will no longer end it. A load started by load() records
    // owner 0 and is left running.
    if (m_loadOwnerGate == *m_appearanceGate) {
        beginLoad();
        setIsLoading(false);
    }
    m_appearanceGate.reset();
}

void SectionsViewModel::lockUnlockRow(int row) {
    const auto& rows = m_sections.sections();
    // Rows outside the list are ignored.
    if (row >= 0 && static_cast<std::size_t>(row) < rows.size()) {
        lockUnlock(rows[static_cast<std::size_t>(row)]);
    }
}

int SectionsViewModel::pickFilter(int channelType) {
    setChannelType(channelType);
    // Answers the filter as it is stored after the write, read back in its raw form.
    return channelTypeValue();
}

QCoro::Task<> SectionsViewModel::load() {
    // Without a playlist or a store there is nothing to read, and the busy state is left as it is.
    if (!m_playlist || !m_store) {
        co_return;
    }
    const auto guard = beginLoad();
    // Copies are taken so that later changes of the members cannot reach this read while it waits.
    const auto playlist = *m_playlist;
    const auto channelType = m_channelType;
    const auto searchText = m_searchText;
    // Marks this load as owned by no gate run, so that hiding the screen leaves it running.
    m_loadOwnerGate = 0;
    setIsLoading(true);
    try {
        // Empty only without any character: a text of blanks is searched as typed.
        auto read = searchText.isEmpty()
                        ? m_store->getSections(playlist, channelType, guard.cancellation())
                        : m_store->searchSections(searchText, channelType, playlist, guard.cancellation());
        auto sections = co_await std::move(read);
        // The members may have changed during the await; only a guard that still tests true may
        // write the rows and end the busy state.
        if (guard) {
            setSections(std::move(sections));
            setIsLoading(false);
        }
    } catch (const platform::sql::ReadCancelled&) {
        // Superseded: no failure; the load or the hiding that superseded it sets the busy state.
    } catch (...) {
        // Two separate guard tests: isAlive() decides the report, while the guard's truth decides
        // whether this load may end the busy state.
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          std::string("filtering by ") + SectionsFilterOption::of(channelType).logWord +
                              " sections in playlist " + quoted(playlist.id) + ": ",
                          "load()", sourceFile, __LINE__);
        }
        if (guard) {
            setIsLoading(false);
        }
    }
}

QCoro::Task<> SectionsViewModel::onChangePlaylist() {
    // Taking a new gate generation supersedes any gate run that is still waiting. The run receives
    // that generation so it can compare it with m_appearanceGate.
    auto gateGuard = m_gates.begin(this);
    return gate(std::move(gateGuard), m_gates.current());
}

QCoro::Task<> SectionsViewModel::gate(LoadGuard gateGuard, std::uint64_t gateGeneration) {
    // Clears the appearance marker only when this run is the one appear() recorded, so a run
    // started by a playlist change never clears another run's marker.
    const auto finish = [&] {
        if (gateGuard.isAlive() && m_appearanceGate == gateGeneration) {
            m_appearanceGate.reset();
        }
    };
    // Missing collaborators end the run at once, without touching the lock or busy state.
    if (!m_playlist || !m_store || !m_authStore) {
        finish();
        co_return;
    }
    const auto playlist = *m_playlist;
    bool locked = false;
    // Only a locked playlist asks for authentication; an unlocked one goes straight to the load
    // with locked set to false.
    if (playlist.isLocked) {
        auto ask = m_authStore->authenticate();
        const bool granted = co_await std::move(ask);
        // A superseded run stops here without writing the lock state or the marker, because the
        // newer run owns both.
        if (!gateGuard) {
            co_return;
        }
        locked = !granted;
    }
    setIsLocked(locked);
    // Announced for both outcomes, after the lock state has been written.
    emit gateAnswered(playlist.id, locked);
    if (locked) {
        finish();
        co_return;
    }
    // Over a filled list no busy indicator: the old rows stay until the new ones arrive.
    setIsLoading(m_sections.rowCount() == 0);
    const auto guard = beginLoad();
    // Records which gate run owns this load, so that hiding the screen while this run is current
    // cancels the load too.
    m_loadOwnerGate = gateGeneration;
    try {
        // The search text is not applied here.
        auto read = m_store->getSections(playlist, m_channelType, guard.cancellation());
        auto sections = co_await std::move(read);
        if (guard) {
            setSections(std::move(sections));
            setIsLoading(false);
        }
    } catch (const platform::sql::ReadCancelled&) {
        // Superseded: no failure; the load or the hiding that superseded it sets the busy state.
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "loading sections in playlist " + quoted(playlist.id) + ": ", "onChangePlaylist()",
                          sourceFile, __LINE__);
        }
        if (guard) {
            setIsLoading(false);
        }
    }
    // Reached after success, after a reported failure and after a cancelled read alike.
    finish();
}

QCoro::Task<> SectionsViewModel::lockUnlock(Section section) {
    if (!m_playlist || !m_store || !m_authStore) {
        co_return;
    }
    const auto guard = beginAction();
    // Copied now so that the failure message names the playlist of this action, even if the
    // playlist changes during the prompt.
    const auto playlistId = m_playlist->id;
    auto ask = m_authStore->authenticate();
    const bool granted = co_await std::move(ask);
    // A refusal ends quietly. The store is tested again because the QPointer becomes null if the
    // store object is destroyed while the prompt is open.
    if (!guard || !granted || !m_store) {
        co_return;
    }
    try {
        // The store receives the section together with the current rows, and it answers a list of
        // sections.
        auto change = m_store->lockUnlock(section, m_sections.sections());
        const auto changed = co_await std::move(change);
        if (!guard) {
            co_return;
        }
        // Only this section's lock goes into the list as it is now; a load may have replaced the
        // list meanwhile.
        const auto entry = std::find_if(changed.begin(), changed.end(),
                                        [&](const Section& row) { return row.id == section.id; });
        // patchLock answers false when a load has removed the row. The selection is matched by
        // whole value, so a changed lock flag can move or clear the marked row.
        if (entry != changed.end() && m_sections.patchLock(*entry)) {
            updateSelectedIndex();
        }
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(), "lock/unlock playlist " + quoted(playlistId) + ": ",
                          "lockUnlock(_:)", sourceFile, __LINE__);
        }
    }
}

void SectionsViewModel::setIsLocked(bool value) {
    // Emits and updates the overlay only on a real change.
    if (m_isLocked != value) {
        m_isLocked = value;
        emit isLockedChanged();
        updateOverlay();
    }
}

void SectionsViewModel::setIsLoading(bool value) {
    if (m_isLoading != value) {
        m_isLoading = value;
        emit isLoadingChanged();
        updateOverlay();
    }
}

void SectionsViewModel::setSections(std::vector<Section> sections) {
    m_sections.reset(std::move(sections));
    updateSelectedIndex();
}

void SectionsViewModel::updateOverlay() {
    Overlay overlay = Overlay::NoSections;
    if (m_isLocked) {
        overlay = Overlay::Locked;
    } else if (m_isLoading) {
        overlay = Overlay::Loading;
    } else if (m_sections.rowCount() > 0) {
        overlay = Overlay::None;
    } else if (!m_searchText.isEmpty()) {
        overlay = Overlay::SearchEmpty;
    }
    if (m_overlay != overlay) {
        m_overlay = overlay;
        emit overlayChanged();
    }
}

void SectionsViewModel::updateSelectedIndex() {
    // Stays -1 when nothing is selected or no row equals the selected value; whole Section values
    // are compared, not ids.
    int index = -1;
    if (m_selectedSection) {
        const auto& rows = m_sections.sections();
        const auto entry = std::find(rows.begin(), rows.end(), *m_selectedSection);
        if (entry != rows.end()) {
            index = static_cast<int>(entry - rows.begin());
        }
    }
    if (m_selectedIndex != index) {
        m_selectedIndex = index;
        emit selectedIndexChanged();
    }
}
