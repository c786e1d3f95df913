#include "bikemodel/picture_text_filter.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kPieceBytes = 64 * 1024;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

constexpr unsigned char kJpegSos = 0xDA;
constexpr unsigned char kJpegEoi = 0xD9;

// Markers that stand alone, without a length: SOI, EOI, the restart markers and TEM.
bool StandAlone(unsigned char code) {
  return code == 0xD8 || code == kJpegEoi || (code >= 0xD0 && code <= 0xD7) || code == 0x01;
}

// Comments and application blocks; APP0 (JFIF: the resolution) and APP14 (Adobe: the colour
// transform) are read by the decoder itself.
bool LeftOutJpeg(unsigned char code) {
  return code == 0xFE || (code >= 0xE1 && code <= 0xEF && code != 0xEE);
}

bool LeftOutPng(const char* type) {
  for (const char* t : {"tEXt", "zTXt", "iTXt", "iCCP", "eXIf"})
    if (std::memcmp(type, t, 4) == 0) return true;
  return false;
}

quint32 BigEndian(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | u[3];
}

}  // namespace

TPictureTextFilter::TPictureTextFilter(QIODevice& Source) : fSource(Source) {
  QIODevice::open(QIODevice::ReadOnly);
}

TPictureTextFilter::~TPictureTextFilter() = default;

std::unique_ptr<QIODevice> TPictureTextFilter::OpenPicture(const QString& FileName) {
  auto file = std::make_unique<QFile>(FileName);
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray head = file->peek(8);
  const bool jpeg = head.startsWith("\xFF\xD8");
  const bool png = head == QByteArray(reinterpret_cast<const char*>(kPngSignature), 8);
  if (!jpeg && !png) return file;
  auto filter = std::make_unique<TPictureTextFilter>(*file);
  filter->fOwnedSource = std::move(file);
  return filter;
}

TPictureFileReader::TPictureFileReader(const QString& FileName, const QByteArray& Format)
    : fPicture(TPictureTextFilter::OpenPicture(FileName)) {
  if (fPicture)
    fReader.setDevice(fPicture.get());
  else
    fReader.setFileName(FileName);
  if (Format.isEmpty())
    fReader.setDecideFormatFromContent(true);
  else
    fReader.setFormat(Format);
}

bool TPictureTextFilter::atEnd() const {
  return QIODevice::bytesAvailable() == 0 && fOutPos == fOut.size() && (fSourceDone || fSource.atEnd());
}

qint64 TPictureTextFilter::bytesAvailable() const {
  // What is left of the source may still be left out: an upper bound.
  return QIODevice::bytesAvailable() + qint64(fOut.size() - fOutPos) +
         (fSourceDone ? 0 : fSource.bytesAvailable());
}

qint64 TPictureTextFilter::readData(char* data, qint64 maxSize) {
  while (fOutPos == fOut.size() && Fill()) {
  }
  const qint64 n = std::min<qint64>(maxSize, qint64(fOut.size() - fOutPos));
  if (n <= 0) return 0;
  std::memcpy(data, fOut.data() + fOutPos, size_t(n));
  fOutPos += size_t(n);
  return n;
}

// Reads one piece of the source into the output; false once the source is exhausted or the
// picture has ended.
bool TPictureTextFilter::Fill() {
  if (fSourceDone) return false;
  fOut.clear();
  fOutPos = 0;
  fPiece.resize(size_t(kPieceBytes));
  // Looked at first and taken only as far as the picture goes: what follows it in the source
  // (the next picture of a stream) stays there.
  const qint64 n = fSource.peek(fPiece.data(), kPieceBytes);
  if (n <= 0) {
    // A cut-short file ends where it ends: what was held back goes on as it is.
    fSourceDone = true;
    Emit(fHeld.data(), qint64(fHeld.size()));
    fHeld.clear();
    return !fOut.empty();
  }
  const qint64 taken = Take(fPiece.data(), n);
  fSource.skip(taken);
  return true;
}

void TPictureTextFilter::Emit(const char* p, qint64 n) {
  fOut.insert(fOut.end(), p, p + n);
}

void TPictureTextFilter::PassFromHere() {
  Emit(fHeld.data(), qint64(fHeld.size()));
  fHeld.clear();
  fKind = kPass;
}

qint64 TPictureTextFilter::Take(const char* p, qint64 n) {
  const qint64 all = n;
  while (n > 0) {
    qint64 k = 0;
    if (fKind == kEnded && fPassBody == 0) {
      fSourceDone = true;
      break;
    }
    if (fSkip > 0) {
      k = std::min(fSkip, n);
      fSkip -= k;
    } else if (fPassBody > 0) {
      k = std::min(fPassBody, n);
      fPassBody -= k;
      Emit(p, k);
    } else if (fKind == kPass) {
      k = n;
      Emit(p, k);
    } else if (fKind == kJpeg && fState == sScan) {
      // Scan data up to the next 0xFF, which may start a marker.
      const void* ff = std::memchr(p, 0xFF, size_t(n));
      k = ff ? static_cast<const char*>(ff) - p : n;
      Emit(p, k);
      if (ff) {
        fHeld.assign(1, '\xFF');
        fState = sScanMarker;
        ++k;
      }
    } else {
      k = 1;
      const auto c = static_cast<unsigned char>(*p);
      if (fKind == kUnknown) {
        TakeSignature(c);
      } else if (fKind == kJpeg) {
        TakeJpeg(c);
      } else {
        TakePng(c);
      }
    }
    p += k;
    n -= k;
  }
  if (fKind == kEnded && fPassBody == 0) fSourceDone = true;
  return all - n;
}

void TPictureTextFilter::TakeSignature(unsigned char c) {
  fHeld.push_back(char(c));
  const auto first = static_cast<unsigned char>(fHeld[0]);
  const size_t n = fHeld.size();
  if (first == 0xFF && n == 2) {
    if (c != 0xD8) {
      PassFromHere();
      return;
    }
    Emit(fHeld.data(), 2);
    fHeld.clear();
    fKind = kJpeg;
    fState = sMarker;
  } else if (first == kPngSignature[0] && first != 0xFF) {
    if (c != kPngSignature[n - 1]) {
      PassFromHere();
    } else if (n == sizeof kPngSignature) {
      Emit(fHeld.data(), qint64(n));
      fHeld.clear();
      fKind = kPng;
    }
  } else if (first != 0xFF) {
    PassFromHere();
  }
}

void TPictureTextFilter::TakeJpeg(unsigned char c) {
  switch (fState) {
    case sMarker:
      fHeld.push_back(char(c));
      if (c != 0xFF) {
        PassFromHere();
        return;
      }
      fState = sMarkerCode;
      return;
    case sMarkerCode:
    case sScanMarker: {
      // A fill byte before a marker goes on; one 0xFF stays held.
      if (c == 0xFF) {
        Emit("\xFF", 1);
        return;
      }
      const bool inScan = fState == sScanMarker;
      fHeld.push_back(char(c));
      if (inScan && (c == 0x00 || (c >= 0xD0 && c <= 0xD7))) {
        // A stuffed 0xFF or a restart marker: the scan goes on.
        Emit(fHeld.data(), 2);
        fHeld.clear();
        fState = sScan;
      } else if (c == 0x00) {
        PassFromHere();
      } else if (StandAlone(c)) {
        Emit(fHeld.data(), 2);
        fHeld.clear();
        // The picture ends here; nothing after it is read.
        if (c == kJpegEoi) fKind = kEnded;
        fState = sMarker;
      } else {
        fState = sLength;
      }
      return;
    }
    case sLength: {
      fHeld.push_back(char(c));
      if (fHeld.size() < 4) return;
      const auto code = static_cast<unsigned char>(fHeld[1]);
      const int length = static_cast<unsigned char>(fHeld[2]) << 8 | static_cast<unsigned char>(fHeld[3]);
      if (length < 2) {
        PassFromHere();
        return;
      }
      if (LeftOutJpeg(code)) {
        fSkip = length - 2;
      } else {
        Emit(fHeld.data(), 4);
        fPassBody = length - 2;
      }
      fHeld.clear();
      fState = code == kJpegSos ? sScan : sMarker;
      return;
    }
    case sScan:
      return;  // taken in pieces by Take
  }
}

void TPictureTextFilter::TakePng(unsigned char c) {
  fHeld.push_back(char(c));
  if (fHeld.size() < 8) return;
  const quint32 length = BigEndian(fHeld.data());
  if (length > 0x7FFFFFFFu) {
    PassFromHere();
    return;
  }
  const char* type = fHeld.data() + 4;
  // The chunk's data and its check sum.
  const qint64 rest = qint64(length) + 4;
  if (LeftOutPng(type)) {
    fSkip = rest;
  } else {
    Emit(fHeld.data(), 8);
    fPassBody = rest;
    if (std::memcmp(type, "IEND", 4) == 0) fKind = kEnded;
  }
  fHeld.clear();
}
