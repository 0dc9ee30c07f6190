/*
 * Asks the kernel for the peer's credentials on a connected local socket; a bad descriptor or
 * failed query counts as another user.
 */
#include "platform/instance/PeerUser.h"

#include <sys/socket.h>
#include <unistd.h>

namespace qev {

bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}

}  // namespace qev
