#pragma once
// How the process's heap gives memory back to the system. The OpenGL driver (Mesa's llvmpipe)
// bins every frame into some hundred 64 KiB blocks and frees them when the frame is drawn; with
// the C library's defaults the freed top of the heap goes back to the system after each frame and
// is faulted in and cleared again for the next, which doubles the frame time of a drag.

#include <cstddef>

// Keeps up to KeptBytes of freed heap for reuse instead of returning it after every free, and
// serves blocks below MappedFromBytes from the heap rather than from mappings of their own. True
// when the C library took the settings (glibc); elsewhere nothing changes.
bool KeepFreedHeapForReuse(std::size_t KeptBytes = std::size_t(64) << 20,
                           std::size_t MappedFromBytes = std::size_t(16) << 20);
