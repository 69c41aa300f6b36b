#include "app/Views/Channels/ChannelsTabViewModel.hpp"

#include "platform/sql/ReadCancelled.hpp"

#include <utility>

ChannelsTabViewModel::ChannelsTabViewModel(QObject* parent)
    : ScreenModel(parent) {
    connect(&m_groupedChannels, &GroupedChannelsBinding::changed, this,
            &ChannelsTabViewModel::placeholderChanged);
}

void ChannelsTabViewModel::setStore(ChannelsStore* store) {
    if (store != m_store) {
        m_store = store;
        emit storeChanged();
    }
}

void ChannelsTabViewModel::setChannelType(ChannelTypeFilter* filter) {
    if (filter == m_channelType) {
        return;
    }
    if (m_channelType) {
        disconnect(m_channelType, nullptr, this, nullptr);
    }
    m_channelType = filter;
    if (filter) {
        connect(filter, &ChannelTypeFilter::changed, this, [this] {
            if (m_appeared) {
                start();
            }
        });
    }
    emit channelTypeChanged();
}

void ChannelsTabViewModel::setSearchText(const QString& text) {
    if (text == m_searchText) {
        return;
    }
    m_searchText = text;
    emit searchTextChanged();
    emit placeholderChanged();
    if (m_appeared) {
        start();
    }
}

QString ChannelsTabViewModel::placeholder() const {
    if (m_isLoading && !isSearchTab()) {
        return QStringLiteral("loading");
    }
    // Only keys count: a key left with an empty list by the list's actions shows no placeholder.
    if (m_groupedChannels.value().empty()) {
        return m_searchText.isEmpty() && !isSearchTab() ? QStringLiteral("empty")
                                                        : QStringLiteral("searchWithoutResults");
    }
    return QStringLiteral("none");
}

void ChannelsTabViewModel::appear() {
    m_appeared = true;
    start();
}

void ChannelsTabViewModel::refresh() {
    [](ChannelsTabViewModel* self) -> QCoro::Task<> {
        const QPointer<ChannelsTabViewModel> guard(self);
        auto loading = self->load();
        co_await std::move(loading);
        if (guard) {
            emit guard->refreshed();
        }
    }(this);
}

void ChannelsTabViewModel::start() {
    load();
}

QCoro::Task<> ChannelsTabViewModel::load() {
    // A load overtaken by a later one keeps its result to itself, and its read stops.
    const auto guard = beginLoad();
    if (!m_store) {
        co_return;
    }
    ++m_runningLoads;
    setIsLoading(true);
    const auto text = m_searchText;
    const auto type = m_channelType ? m_channelType->value() : std::nullopt;
    std::optional<GroupedChannels> loaded;
    bool superseded = false;
    try {
        auto query = read(*m_store, text, type, guard.cancellation());
        loaded = co_await std::move(query);
    } catch (const platform::sql::ReadCancelled&) {
        // No failure: a later load shows what this one was to show.
        superseded = true;
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(), logPrefix(), "load()", sourceFile(), __LINE__);
        }
    }
    if (!guard.isAlive()) {
        co_return;
    }
    --m_runningLoads;
    if (superseded) {
        // The load that superseded it ends the spinner.
        co_return;
    }
    if (loaded && guard.isCurrent()) {
        m_groupedChannels.setValue(std::move(*loaded));
    }
    // Every load that ends clears the flag, so overlapping loads end the spinner with the first.
    setIsLoading(false);
}

void ChannelsTabViewModel::setIsLoading(bool loading) {
    if (loading != m_isLoading) {
        m_isLoading = loading;
        emit isLoadingChanged();
        emit placeholderChanged();
    }
}
