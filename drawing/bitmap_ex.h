#pragma once
// The system's general picture: a 24-bit (RGB32 with opaque alpha) or 32-bit (ARGB32, straight
// alpha) QImage that also knows its resolution, its size as loaded, its file name and optional
// animation frames, with loading and saving by file extension, resampling, cropping, tiling,
// rotation, alpha-channel tools, colour adjustments and gradient fills.
//
// Colours given as TColor have red in the low byte; a pixel read as one integer (GetPixel) has blue
// in the low byte and red in the third, with alpha on top for 32-bit pictures.

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/color_utils.h"

class QIODevice;
class QPainter;

enum TPixelFormat { pf8bit, pf24bit, pf32bit };
enum TRGBAMode { rgbaDisable, rgbaFromFile, rgbaBottomLeftCorner, rgbaKeyColor };
enum TBitmapRotateMode { rmSameSizeRepeatBorders, rmGrowRepeatBorders, rmGrowFillBgColor, rmSameSizeCrop };
enum TFramesArrangement { faHorizontal, faVerticalDown, faVerticalUp };
// Where the transparent colour of a transparent picture comes from.
enum TTransparentMode { tmAuto, tmFixed };

class TBitmapEx;
using TaTRect = std::vector<QRect>;
using TaBitmapEx = std::vector<std::unique_ptr<TBitmapEx>>;

class TBitmapEx {
 public:
  // Resampling filters by number; -1 or above 6 means B-spline.
  static constexpr int kBoxFilter = 0;
  static constexpr int kBellFilter = 3;
  static constexpr int kDefaultFilter = 4;
  // The class library's "default colour": the picture's transparent colour.
  static constexpr TColor clDefault = 0x20000000;

  // An empty 24-bit picture.
  TBitmapEx();
  // A copy of image; formats other than 24 and 32 bits become 24 bits.
  explicit TBitmapEx(const QImage& image);
  // Loads the file; raises EReadError "Can't open file : " + FileName when it does not exist. With
  // UseLimits a picture larger than 1024 on a side is fitted into 1024 x 1024.
  TBitmapEx(const QString& FileName, bool UseLimits);
  TBitmapEx(int aWidth, int aHeight, TPixelFormat aPF);
  // The program's own pictures are Qt resources ":/<type>/<name>". The first form reads the bitmap
  // resource of that name (type "BITMAP"); the second is LoadFromResource. A missing resource
  // raises EReadError.
  static std::unique_ptr<TBitmapEx> CreateFromResource(const QString& ResourceName);
  static std::unique_ptr<TBitmapEx> CreateFromResource(const QString& ResourceName, const QString& resType,
                                                       const QString& ImgExt);
  ~TBitmapEx();
  TBitmapEx(const TBitmapEx& other);
  TBitmapEx& operator=(const TBitmapEx& other);

  // Copies the picture; from another TBitmapEx also its resolution, size as loaded, file name,
  // frames and alpha mode (not the tags).
  void Assign(const TBitmapEx& Source);
  void Assign(const QImage& Source);

  // --- The picture.
  const QImage& Image() const { return fImage; }
  int Width() const { return fImage.width(); }
  int Height() const { return fImage.height(); }
  bool Empty() const { return fImage.isNull() || Width() == 0 || Height() == 0; }
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat pf);
  // The class library's transparency: with tmAuto the transparent colour is the bottom-left pixel's.
  bool Transparent = false;
  TTransparentMode TransparentMode = tmAuto;
  TColor TransparentColor() const;
  void SetTransparentColor(TColor c);

  float DPI() const { return fDPI; }
  void SetDPI(float dpi) { fDPI = dpi; }
  int OriginalWidth() const { return fOrigWidth; }
  int OriginalHeight() const { return fOrigHeight; }
  const QString& FileName() const { return fFileName; }
  int Tag = 0;
  QString StringTag;

  // --- Loading and saving; the extension (without case and dot) chooses the format.
  static bool SupportsExtension(const QString& FileName);
  // Raises EReadError when the file cannot be read or declares a size beyond the picture limits.
  void LoadFromFile(const QString& Filename);
  // The BMP form.
  void LoadFromStream(QIODevice& Stream);
  // ForcedExt empty or "BMP": the BMP form with its resolution; else the rest of the stream as a
  // file of that extension.
  void LoadFromStreamEx(QIODevice& Stream, QString ForcedExt);
  // The resource of that name and type read as a picture of the extension ImgExt.
  void LoadFromResource(const QString& name, const QString& resType, const QString& ImgExt);
  // BMP, JPEG (with the resolution) or PNG; other extensions raise EInvalidArgument, a failed
  // write EWriteError.
  void SaveToFile(const QString& Filename) const;
  // The BMP form with the resolution in both pixels-per-metre fields.
  void SaveToStream(QIODevice& Stream) const;
  static bool HasAlphaChannel(const QString& FileName);

  // --- Size and geometry.
  // A negative side keeps that side.
  void SetSize(int W, int H);
  void SetWidth(int W);
  void SetHeight(int H);
  // Stretches without a filter.
  void Resize(int NewWidth, int NewHeight);
  // A side of 0 or less follows the aspect ratio; with KeepAspectRateAndFillRest the picture is
  // fitted into the box, centred on FillBgColor.
  void Resample(int NewWidth, int NewHeight, int Method = kDefaultFilter,
                bool KeepAspectRateAndFillRest = false, TColor FillBgColor = 0);
  void ResampleBy(float ScaleX, float ScaleY, int Method = kDefaultFilter);
  // The largest size with the picture's aspect ratio within the box; enlarges as well.
  void ResampleFit(int MaxWidth, int MaxHeight, int Method = kDefaultFilter);
  void ResampleLS(int LargeSideSize, int Method = kDefaultFilter);
  // Resamples the SrcRect part into Dst at DstRect; an empty Dst becomes a 24-bit picture of
  // DstRect.right() + 1 x DstRect.bottom() + 1.
  void ResampleToNew(TBitmapEx& Dst, const QRect& SrcRect, const QRect& DstRect,
                     int Method = kDefaultFilter) const;
  void AdjustSizeTo2n(int MinSize, int MaxSize, bool AllowGlobalLimits);
  std::unique_ptr<TBitmapEx> Tile(int NewWidth, int NewHeight) const;
  void Crop(const QRect& R);
  void Crop(TColor BGColor, int ColorEps);
  void Explode(int MaxW, int MaxH, TaBitmapEx& Res, TaTRect& Rects, bool Adjust2n) const;
  // Turns the picture clockwise on the screen for a positive angle, keeping its size.
  void Rotate(double AngleDeg, TBitmapRotateMode Mode, TColor BgColor);
  void StretchDraw(QPainter& C, const QRect& DstRect, bool UseResample) const;
  void StretchDraw(QPainter& C, const QRect& SrcRect, const QRect& DstRect, bool UseResample) const;

  // --- Frames (frame 0 is the picture itself).
  int FrameCount() const { return int(fExtraFrames.size()) + 1; }
  bool Animated() const { return FrameCount() > 1; }
  int AvgFrameDuration() const { return fCommonFrameDuration; }
  // Appends an animation frame (it becomes frame FrameCount() - 1). Frames without a duration of
  // their own show for the common duration, AvgFrameDuration.
  void AddFrame(const TBitmapEx& Frame, int Duration);
  void SetAvgFrameDuration(int Ms);
  // Frame n (0 or out of range: the picture itself); the copy, when asked for, is the caller's.
  const TBitmapEx* GetFrame(int n) const;
  std::unique_ptr<TBitmapEx> GetFrameCopy(int n) const;
  int GetFrameDuration(int n) const;
  // The frame shown at time ms of the animation; none when ResNILIfSameAsPrevCall and it is the
  // frame of the previous call.
  const TBitmapEx* GetAnimatedFrame(int time, bool ResNILIfSameAsPrevCall);
  std::unique_ptr<TBitmapEx> GetFramesAsOneImage(TFramesArrangement Arrangement) const;

  // --- Pixels.
  quint32 GetPixel(int x, int y) const;
  quint32 GetPixelOnlyRGB(int x, int y) const { return GetPixel(x, y) & 0xFFFFFFu; }
  void SetPixel(int x, int y, quint32 c);
  void Fill(quint32 Color);

  // --- Alpha.
  TRGBAMode RGBAMode() const { return fRGBAMode; }
  void SetRGBAMode(TRGBAMode value);
  void CalcAlphaChannel(TColor BgColor, quint8 Tolerance, quint8 MaxAlpha, bool InverseAlpha, bool AllFrames,
                        quint8 Noise);
  void ReverseAlpha(bool AllFrames);
  // Reads alpha as transparency: 0 keeps the pixel, up to AllTranspMin blends towards BgColor,
  // from AllTranspMin on BgColor; the picture becomes 24-bit.
  void FlattenAlpha(TColor BgColor, bool aReverseAlpha, quint8 AllTranspMin);
  void SetSingleColorWithAlpha(TColor NewC, bool aReverseAlpha);
  void SetBackgroundColor(TColor BGC, bool AllFrames);
  void SetTranspToBlack(TColor ReplaceBlack, TColor NewBlack, bool AllFrames);
  void SetLeftBtmPixelNoTransp();

  // --- Colour.
  void AdjustHSV(double DHue, double DSaturation, double DIntensityValue);
  void AdjustBCGS(double Brightness, double Contrast, double Gamma, double Saturation);
  void Adjust(const TColorAdjustRec& Adj);
  void AdjustToColor(TColor C);
  void FillGradient(TColor C1, TColor C2, float DirX, float DirY, const QRect* ARect);
  // Data holds (colour, length) pairs.
  void FillGradient(const std::vector<quint32>& Data, float DirX, float DirY, const QRect* ARect);

 private:
  void RequireTrueColor(const char* message) const;
  void LoadImage(QImage image, const QString& ext);
  void ForEachFrame(bool allFrames, const std::function<void(TBitmapEx&)>& f);
  void SumAnimDuration();

  QImage fImage;
  float fDPI = 72;
  int fOrigHeight = 0;
  int fOrigWidth = 0;
  QString fFileName;
  std::vector<std::unique_ptr<TBitmapEx>> fExtraFrames;
  std::vector<int> fFrameDuration;
  int fTotalAnimDuration = 0;
  int fCommonFrameDuration = 100;
  bool fResampling = false;
  int fPrevAnimFrameRes = -1;
  TRGBAMode fRGBAMode = rgbaFromFile;
  TColor fTransparentColor = 0;
};
