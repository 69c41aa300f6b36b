#pragma once

#include "platform/nowplaying/RemoteCommand.hpp"

#include <QObject>
#include <QPointer>
#include <vector>

namespace platform::nowplaying {

// The handlers of every remote command, each tied to the object whose life it shares.
class RemoteCommandHandlers {
public:
    void add(RemoteCommand command, const QObject* context, RemoteCommandHandler handler);
    // Runs the command's live handlers in the order added; the number run.
    int dispatch(RemoteCommand command);
    // Handlers whose context is still alive.
    int count(RemoteCommand command) const;

private:
    struct Entry {
        RemoteCommand command;
        QPointer<const QObject> context;
        RemoteCommandHandler handler;
    };
    void prune();

    std::vector<Entry> m_entries;
};

} // namespace platform::nowplaying
