#include "platform/nowplaying/RemoteCommandHandlers.hpp"

#include <algorithm>

namespace platform::nowplaying {

void RemoteCommandHandlers::add(RemoteCommand command, const QObject* context, RemoteCommandHandler handler) {
    prune();
    m_entries.push_back(Entry{command, context, std::move(handler)});
}

int RemoteCommandHandlers::dispatch(RemoteCommand command) {
    prune();
    // A handler may add handlers: run a copy.
    const auto entries = m_entries;
    int run = 0;
    for (const auto& entry : entries) {
        if (entry.command == command && entry.context) {
            entry.handler();
            ++run;
        }
    }
    return run;
}

int RemoteCommandHandlers::count(RemoteCommand command) const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [command](const Entry& entry) {
        return entry.command == command && entry.context;
    }));
}

void RemoteCommandHandlers::prune() {
    std::erase_if(m_entries, [](const Entry& entry) { return entry.context.isNull(); });
}

} // namespace platform::nowplaying
