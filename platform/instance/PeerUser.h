// Who is at the other end of a local socket.
#pragma once

namespace qev {

// True when the process at the other end of the connected local socket fd runs as this
// process's effective user.
[[nodiscard]] bool PeerIsThisUser(int fd);

}  // namespace qev
