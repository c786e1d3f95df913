#include "drawing/jpeg_data_check.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "bikemodel/jpeg_error.h"

// The warning codes; jpeglib.h comes first, with the error handling.
#include <jerror.h>

namespace {

// The shared error handling, and whether the compressed data ended inside a scan.
struct TJpegCheck {
  TJpegError err;
  bool cutShort;
};

// Warnings are not printed. The one that means "the compressed data ended inside a scan" is noted
// (a file cut short meets it too, after the end of the file); a missing end marker alone is not.
void CheckMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  if (cinfo->err->msg_code == JWRN_HIT_MARKER) reinterpret_cast<TJpegCheck*>(cinfo->err)->cutShort = true;
  ++cinfo->err->num_warnings;
}

struct TJpegFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Decodes the whole file at an eighth of its size, in grey where it can: every compressed byte is
// read, little else is done. False when the decoder gave up (the caller then judges nothing).
bool Decode(std::FILE* file, TJpegCheck& check, std::vector<JSAMPLE>& row) {
  jpeg_decompress_struct cinfo;
  jpeg_progress_mgr progress;
  InitJpegError(check.err);
  check.err.pub.emit_message = CheckMessage;
  check.cutShort = false;
  cinfo.err = &check.err.pub;
  if (setjmp(check.err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  LimitJpegDecode(cinfo, progress);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_num = 1;
  cinfo.scale_denom = 8;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  if (cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_GRAYSCALE)
    cinfo.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&cinfo);
  row.resize(size_t(cinfo.output_width) * size_t(cinfo.output_components));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool JpegDataCutShort(const QString& FileName) {
  std::unique_ptr<std::FILE, TJpegFileCloser> file(std::fopen(QFile::encodeName(FileName).constData(), "rb"));
  if (!file) return false;
  TJpegCheck check{};
  std::vector<JSAMPLE> row;
  return Decode(file.get(), check, row) && check.cutShort;
}
