#pragma once
// libjpeg's error handling, shared by the picture stream of project files and the check of user
// pictures: errors jump back to the caller, warnings are not printed, and a decode is held to
// limits of memory and scans, since the pictures may come from anyone.

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

// Working memory of one JPEG decode (coefficient buffers of progressive pictures).
inline constexpr long kMaxJpegMemory = 256L * 1024 * 1024;

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// setjmp of the function that drives the codec. Those functions keep only trivially destructible
// objects of their own, so the jump skips no destructor.
struct TJpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Errors jump to Err.jump with their text in Err.message; warnings are not printed.
void InitJpegError(TJpegError& Err);
// Holds a decoder whose error manager is a TJpegError to kMaxJpegMemory and kMaxJpegScans (beyond
// them it jumps like an error). Progress must live as long as the decoder.
void LimitJpegDecode(jpeg_decompress_struct& Decoder, jpeg_progress_mgr& Progress);
