#pragma once
// Turns a series of pictures into a movie file (MP4, AVI, animated GIF, MOV): frames are stored as
// numbered JPEG files in a frame folder of their own, then Debian's ffmpeg encodes them. The
// settings (format, sub-format, bit rate, deletion of the frame files) live in a registry key.

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/enum_set.h"

class QTemporaryDir;
class QWidget;
class TRegistry;

enum TMovieFormat : std::uint8_t { ftMP4, ftAVI, ftGIF, ftMOV };
enum TMovieFeature : std::uint8_t { mfNoSound, mfNoBitrate, mfDontSetAspect };
using TMovieFeatures = TEnumSet<TMovieFeature, mfDontSetAspect + 1>;
enum TMovieError : std::uint8_t {
  erNone,
  erFileCreateError,
  erDiskFull,
  erConvertError,
  erAborted,
  erInvalidParams,
  erOther
};

// One entry of the sub-format table.
struct TMovieSubFormat {
  TMovieFormat Format;
  const char* Caption;  // translation key
  const char* Params;   // converter arguments, blank-separated
  const char* Ext;
  TMovieFeatures Features;
};

class TMovieMaker {
 public:
  TMovieMaker(QWidget* owner, const QString& fileName, const QString& regBasePath,
              const QString& frameFilesPath);
  ~TMovieMaker();
  TMovieMaker(const TMovieMaker&) = delete;
  TMovieMaker& operator=(const TMovieMaker&) = delete;

  // Shows the movie settings dialog; true when closed with OK.
  bool Configure();
  void VideoStartFrames(int FPS, int Width, int Height, int TotalFrames);
  // The frame's file name; empty when nothing was written.
  QString VideoAddFrame(const QImage& BM);
  void VideoEndFrames(bool DeleteTmpIfNeeded);
  // An aborted recording makes no movie.
  void VideoAbortFrames(bool DeleteTmp);

  QString ErrorMessage() const;
  QString GetFileExt() const;
  QString GetFileFilter() const;
  TMovieFeatures GetMovieFormatFeatures() const;
  QStringList CollectSubFormatCaps() const;
  QString ChooseFileName(const QString& Default);
  // ffmpeg as found on the path; empty when it is not installed.
  QString GetConverterFileName() const;
  QString GetTempImageDir() const { return fTempDir; }
  QString GetFrameFileName(int n) const;
  bool ConvertImages(const QString& framefilesname, bool AllowFrameResample);
  // The converter's arguments for the current entry: frame pattern in, movie out.
  QStringList ConverterArguments(const QString& input, const QString& output, bool withBitRate) const;
  static void AdjustMovieResolution(int& XRes, int& YRes, bool OnlyCropAllowed);
  static const TMovieSubFormat* SubFormatEntry(TMovieFormat f, int sub);

  QString FileName() const;
  void SetFileName(const QString& s);
  QString FilePath() const { return fPath; }
  void SetFilePath(const QString& s) { fPath = s; }
  TMovieFormat MovieFormat() const { return fFormat; }
  void SetMovieFormat(TMovieFormat f) { SetFormat(f, 0); }
  int SubFormat() const { return fSubFormat; }
  void SetSubFormat(int n) { SetFormat(fFormat, n); }
  void SetFormat(TMovieFormat f, int sub);
  unsigned EncodeBitRate() const { return fBitRate; }
  void SetEncodeBitRate(unsigned b) { fBitRate = b; }
  bool DeleteTmpFiles() const { return fDeleteTmpFiles; }
  void SetDeleteTmpFiles(bool b) { fDeleteTmpFiles = b; }
  bool SaveSettingsToRegistry() const { return fSaveSettingsToRegistry; }
  void SetSaveSettingsToRegistry(bool b) { fSaveSettingsToRegistry = b; }
  int FPS() const { return fFPS; }
  int FrameCount() const { return fFrameCount; }
  TMovieError ErrorCode() const { return fErrorCode; }
  QWidget* ProgressHandle() const { return fOwner; }

  // Where error messages go; the program's error dialog unless replaced.
  std::function<void(const QString&)> OnErrorMessage;
  // The free bytes on the disk of a folder; the system's answer unless replaced (tests).
  std::function<qint64(const QString& Folder)> FreeSpace;
  // The converter's last standard error, bounded.
  const QString& ConverterLog() const { return fConverterLog; }

 private:
  void ReadSettings();
  void WriteSettings();
  void SetError(TMovieError e);
  bool CheckFrames(bool AllowFrameResample, const QString& pattern);
  bool RunConverter(const QStringList& args);
  void DeleteFrameFolder();
  qint64 FreeBytes(const QString& Folder) const;

  bool fSaveSettingsToRegistry = true;
  std::unique_ptr<TRegistry> fReg;
  QString fRegKey;
  QWidget* fOwner = nullptr;
  QString fFileName;
  QString fPath;
  QString fTempDir;
  std::unique_ptr<QTemporaryDir> fOwnTempDir;
  bool fStarted = false;
  bool fAborted = false;
  int fResX = 0;
  int fResY = 0;
  unsigned fBitRate = 4096;
  int fFPS = 25;
  int fFrameCount = 0;
  bool fDeleteTmpFiles = true;
  TMovieError fErrorCode = erNone;
  bool fConverting = false;
  TMovieFormat fFormat = ftAVI;
  int fSubFormat = 0;
  QString fConverterLog;
};
