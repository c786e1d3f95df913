/*
 * Asks the kernel through getsockopt who is at a socket's other end; a failed lookup gives false,
 * so it matches no user.
 */
#include "platform/channel/peer_credentials.h"

#include <sys/socket.h>

bool GetPeerUid(int fd, uid_t* uid) {
  if (fd < 0) return false;
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) return false;
  *uid = cred.uid;
  return true;
}

bool PeerIsUser(int fd, uid_t uid) {
  uid_t peer = 0;
  return GetPeerUid(fd, &peer) && peer == uid;
}
