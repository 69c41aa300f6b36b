#pragma once

#include <QtGlobal>

// Who is at the other end of a local socket, as the kernel tells it.
namespace PeerCredentials {

// True only when the peer's user is this process's effective user; false when it cannot be read.
bool isSameUser(qintptr socketDescriptor);

} // namespace PeerCredentials
