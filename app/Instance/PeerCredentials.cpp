/*
 * Asks the kernel for the peer's credentials with SO_PEERCRED and compares its user id to the
 * effective one.
 */
#include "app/Instance/PeerCredentials.hpp"

#include <sys/socket.h>
#include <unistd.h>

namespace PeerCredentials {

bool isSameUser(qintptr socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    // Any failure here reads as another user.
    if (socketDescriptor < 0 ||
        getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials)) {
        return false;
    }
    return credentials.uid == geteuid();
}

} // namespace PeerCredentials
