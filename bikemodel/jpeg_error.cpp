/*
 * Turns libjpeg errors into a stored message and a longjmp. The caller runs InitJpegError and sets
 * its setjmp before the codec can fail. LimitJpegDecode comes after jpeg_create_decompress, which
 * supplies mem and clears progress.
 */
#include "bikemodel/jpeg_error.h"

#include "bikemodel/picture_stream.h"

namespace {

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  // The cast holds because pub is the first member of TJpegError.
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (corrupt data that libjpeg works around) are not printed.
void JpegOutputMessage(j_common_ptr) {}

void JpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  // A scan number equal to kMaxJpegScans still passes.
  if (d->input_scan_number > kMaxJpegScans) {
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "JPEG has more than %d scans", kMaxJpegScans);
    std::longjmp(err->jump, 1);
  }
}

}  // namespace

void InitJpegError(TJpegError& Err) {
  jpeg_std_error(&Err.pub);
  Err.pub.error_exit = JpegErrorExit;
  Err.pub.output_message = JpegOutputMessage;
  Err.message[0] = '\0';
}

void LimitJpegDecode(jpeg_decompress_struct& Decoder, jpeg_progress_mgr& Progress) {
  Progress.progress_monitor = JpegProgress;
  Decoder.progress = &Progress;
  Decoder.mem->max_memory_to_use = kMaxJpegMemory;
}
