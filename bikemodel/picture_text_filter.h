#pragma once
// A JPEG or PNG picture read without the texts it carries: a JPEG's comments and application blocks
// (Exif, XMP, ICC profile and the like; the JFIF and Adobe blocks the decoder needs stay), a PNG's
// text, Exif and ICC chunks. A bike uses none of them, and Qt's readers keep them whole (a JPEG's
// comments as the picture's texts). The source is read in pieces as the reader asks, so what is
// left out is never held in memory, and only up to the picture's end (a JPEG's end marker, a PNG's
// end chunk), so that a stream of pictures can be read one after another. Anything that is no JPEG
// or PNG, or whose structure breaks, passes on unchanged from where the breach is; the decoder
// judges it.

#include <QIODevice>
#include <QImageReader>
#include <QString>
#include <memory>
#include <vector>

class TPictureTextFilter : public QIODevice {
 public:
  // Reads Source (open for reading) from its current position; Source must outlive the filter.
  explicit TPictureTextFilter(QIODevice& Source);
  ~TPictureTextFilter() override;

  // Opens FileName: a filter over it when it starts as a JPEG or a PNG, the file itself otherwise
  // (other formats' readers may seek, which a filter cannot). Null when the file cannot be opened.
  static std::unique_ptr<QIODevice> OpenPicture(const QString& FileName);

  bool isSequential() const override { return true; }
  bool atEnd() const override;
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  // kEnded: the picture's last block is under way or done; the source is read no further.
  enum TKind { kUnknown, kJpeg, kPng, kPass, kEnded };
  // Where a JPEG is: before a marker, at its code, at its length, in a scan, at a 0xFF in a scan.
  enum TJpegState { sMarker, sMarkerCode, sLength, sScan, sScanMarker };

  bool Fill();
  // How many of the n bytes at p were taken: all, or those up to the end of the picture.
  qint64 Take(const char* p, qint64 n);
  void TakeSignature(unsigned char c);
  void TakeJpeg(unsigned char c);
  void TakePng(unsigned char c);
  void PassFromHere();
  void Emit(const char* p, qint64 n);

  QIODevice& fSource;
  std::unique_ptr<QIODevice> fOwnedSource;
  TKind fKind = kUnknown;
  TJpegState fState = sMarker;
  std::vector<char> fHeld;  // a signature, marker or chunk head whose fate is not known yet
  qint64 fSkip = 0;         // bytes of a left-out block still to come
  qint64 fPassBody = 0;     // bytes of a kept block still to come
  bool fSourceDone = false;
  std::vector<char> fPiece;
  std::vector<char> fOut;  // filtered bytes not yet read
  size_t fOutPos = 0;
};

// A reader of the picture file FileName through OpenPicture, of the format Format or, without one,
// the format its content tells; a file that cannot be opened is left to the reader, which tells why.
class TPictureFileReader {
 public:
  explicit TPictureFileReader(const QString& FileName, const QByteArray& Format = {});
  QImageReader& Reader() { return fReader; }

 private:
  std::unique_ptr<QIODevice> fPicture;  // declared first: the reader reads it to its end
  QImageReader fReader;
};
