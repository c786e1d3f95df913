#pragma once
// The 32-bit picture that callers register with a canvas and that the picture loaders return: a
// premultiplied ARGB32 QImage with the file it came from and a value free for its owner.

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class TBitmap32Ex : public QImage {
 public:
  static constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

  TBitmap32Ex() = default;
  // A transparent picture of the given size.
  TBitmap32Ex(int width, int height);
  // A copy of image in the premultiplied 32-bit format.
  explicit TBitmap32Ex(const QImage& image);

  // Takes a copy of source's pixels (converted to the 32-bit format); FileName and Tag stay.
  void Assign(const QImage& source);
  // Replaces the picture by the file's, checking the declared size against the picture limits
  // before decoding. Raises EReadError when the file cannot be read or is too large; the picture
  // is unchanged then.
  void LoadFromFile(const QString& fileName);

  QString FileName;
  double Tag = 0;
};

using TBitmap32ExArray = std::vector<std::unique_ptr<TBitmap32Ex>>;
