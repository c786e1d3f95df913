#pragma once
// Who is at the other end of a local socket: the kernel's record of the connecting process
// (SO_PEERCRED), which the peer cannot forge.

#include <sys/types.h>

// The user id of the peer of the connected local socket fd; false when the kernel gives none.
bool GetPeerUid(int fd, uid_t* uid);
// Whether the peer of fd runs as user uid. False when it cannot be told.
bool PeerIsUser(int fd, uid_t uid);
