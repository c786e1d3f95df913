/*
 * Records a movie as numbered JPEG frames in a folder and has the external ffmpeg program turn
 * them into one file. VideoStartFrames fixes size and rate, VideoAddFrame writes one picture per
 * call, and VideoEndFrames converts them through ConvertImages; VideoAbortFrames ends a recording
 * without converting. The table of sub-formats drives the file extension, the captions in the
 * settings dialog and the converter's arguments. An error is kept in fErrorCode, where it stops a
 * running recording and blocks further frames and conversions. Format, bit rate and the delete
 * choice are loaded from the registry at construction and may be saved there on destruction.
 */
#include "dialogs/movie_maker.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <limits>
#include <system_error>

#include "appframe/message_dialogs.h"
#include "appframe/save_file_dialog.h"
#include "dialogs/movie_config_dialog.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "platform/registry.h"

namespace {

// Within a format the order of entries is the sub-format index that is stored in the registry and
// shown as list row. The GIF conversion also picks the lossless AVI entry by its index 2, so
// inserting or moving AVI entries changes both.
const std::array<TMovieSubFormat, 6>& SubFormats() {
  static const std::array<TMovieSubFormat, 6> table{{
      {ftMP4, "default", "-f mp4", "mp4", {}},
      {ftAVI, "H.264 (MPEG-4)", "-f avi -vcodec libx264", "avi", {}},
      {ftAVI, "XVID (MPEG-4)", "-f avi -vcodec libxvid", "avi", {}},
      {ftAVI, "Lossless HuffYUV", "-f avi -vcodec huffyuv", "avi", {}},
      {ftGIF, "default", "-pix_fmt rgb24", "gif", {mfNoSound, mfNoBitrate}},
      {ftMOV, "default", "-f mov", "mov", {}},
  }};
  return table;
}

QString Tr(const char* key) {
  const QString k = QString::fromLatin1(key);
  return GetLanguageHandler() ? GetLanguageHandler()->GetString(k, k) : k;
}

QString Tr(const char* key, const char* def) {
  const QString k = QString::fromLatin1(key);
  const QString d = QString::fromLatin1(def);
  return GetLanguageHandler() ? GetLanguageHandler()->GetString(k, d) : d;
}

// The converter's standard error kept for the log: its last part only.
constexpr qsizetype kConverterLogLimit = 16 * 1024;
constexpr qint64 kDiskFullLimit = 16777216;
constexpr int kFrameJPEGQuality = 90;

}  // namespace

// Finds the sub-th entry among those of format f. An index out of range falls back to the format's
// first entry, so ftAVI with 1 gives XVID and with 7 gives H.264; null is returned only for a
// format without entries.
const TMovieSubFormat* TMovieMaker::SubFormatEntry(TMovieFormat f, int sub) {
  const TMovieSubFormat* first = nullptr;
  int n = 0;
  for (const TMovieSubFormat& e : SubFormats()) {
    if (e.Format != f) continue;
    if (!first) first = &e;
    if (n++ == sub) return &e;
  }
  return first;
}

TMovieMaker::TMovieMaker(QWidget* owner, const QString& fileName, const QString& regBasePath,
                         const QString& frameFilesPath)
    : fReg(std::make_unique<TRegistry>()), fOwner(owner) {
  fRegKey = (regBasePath.isEmpty() ? QStringLiteral("Software\\Corvimanta") : regBasePath) +
            QStringLiteral("\\AVI Settings");
  fReg->CreateKey(fRegKey);
  // Settings come before the file name, because SetFileName gives the name the extension of the
  // current format.
  ReadSettings();
  SetFileName(fileName);
  // Only the folder part counts: "/tmp/run/" and "/tmp/run/x" both mean "/tmp/run". Text after the
  // last slash is dropped.
  const QFileInfo frames(frameFilesPath);
  if (!frameFilesPath.isEmpty() && frames.absoluteDir().exists()) {
    fTempDir = frames.absolutePath() + u'/';
  } else {
    // A private folder of the current user, removed with the movie maker.
    fOwnTempDir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quivert-frames-XXXXXX"));
    // fTempDir ends in a slash, as frame names are appended directly to it. It stays empty when no
    // folder could be made, which VideoStartFrames reports as erFileCreateError.
    fTempDir = fOwnTempDir->isValid() ? fOwnTempDir->path() + u'/' : QString();
  }
}

// A recording still running is dropped along with its frames, not converted.
TMovieMaker::~TMovieMaker() {
  if (fSaveSettingsToRegistry) WriteSettings();
  VideoAbortFrames(true);
}

bool TMovieMaker::Configure() {
  TMovieConfigDialog1 dlg(fOwner);
  dlg.SetMovieMaker(this);
  return dlg.exec() == QDialog::Accepted;
}

void TMovieMaker::ReadSettings() {
  // WriteSettings stores this value along with the others, so its absence means nothing was saved
  // and the initial values stay.
  if (!fReg->ValueExists(fRegKey, QStringLiteral("fileFormat"))) return;
  const int f = fReg->ReadInteger(fRegKey, QStringLiteral("fileFormat"), ftAVI);
  // A stored number outside the enum becomes ftAVI. A sub-format that is too high is left alone
  // here, since SubFormatEntry falls back to the first entry.
  fFormat = f >= ftMP4 && f <= ftMOV ? TMovieFormat(f) : ftAVI;
  fSubFormat = std::max(0, fReg->ReadInteger(fRegKey, QStringLiteral("subFormat"), 0));
  if (fReg->ValueExists(fRegKey, QStringLiteral("bitRate")))
    fBitRate = unsigned(std::max(0, fReg->ReadInteger(fRegKey, QStringLiteral("bitRate"), 4096)));
  if (fReg->ValueExists(fRegKey, QStringLiteral("delTmpFiles")))
    fDeleteTmpFiles = fReg->ReadInteger(fRegKey, QStringLiteral("delTmpFiles"), 1) != 0;
}

void TMovieMaker::WriteSettings() {
  fReg->WriteInteger(fRegKey, QStringLiteral("fileFormat"), fFormat);
  fReg->WriteInteger(fRegKey, QStringLiteral("subFormat"), fSubFormat);
  // The registry value is a signed int, so the unsigned rate is capped at its maximum rather than
  // wrapping to a negative number.
  fReg->WriteInteger(fRegKey, QStringLiteral("bitRate"), int(std::min<unsigned>(fBitRate, 0x7FFFFFFF)));
  fReg->WriteInteger(fRegKey, QStringLiteral("delTmpFiles"), fDeleteTmpFiles ? 1 : 0);
}

void TMovieMaker::SetFormat(TMovieFormat f, int sub) {
  if (f == fFormat && sub == fSubFormat) return;
  fFormat = f;
  fSubFormat = sub;
  // Setting the same name again swaps its extension: "run.avi" becomes "run.mp4" when the format
  // changes to MP4.
  SetFileName(fFileName);
}

QString TMovieMaker::FileName() const {
  if (fFileName.isEmpty()) return fFileName;
  const QFileInfo fi(fFileName);
  const QString ext = GetFileExt();
  // "Run.MP4" is the file the save dialog asked about, not "Run.mp4".
  if (fi.suffix().compare(ext.mid(1), Qt::CaseInsensitive) == 0) return fFileName;
  // Cuts the old suffix and its dot before adding the new one: for "clip.avi", 8 - 3 - 1 leaves
  // the 4 characters of "clip".
  const QString base =
      fi.suffix().isEmpty() ? fFileName : fFileName.left(fFileName.size() - fi.suffix().size() - 1);
  return base + ext;
}

void TMovieMaker::SetFileName(const QString& s) {
  fFileName = s;
  fFileName = FileName();
}

QString TMovieMaker::GetFileExt() const {
  const TMovieSubFormat* e = SubFormatEntry(fFormat, fSubFormat);
  return e ? u'.' + QString::fromLatin1(e->Ext) : QString();
}

QString TMovieMaker::GetFileFilter() const {
  const QString ext = GetFileExt();
  // For MP4 the key is "MP4Files" and the finished filter reads "MP4 files (*.mp4)" when there is
  // no translation.
  const QString key = ext.mid(1).toUpper() + QStringLiteral("Files");
  const QString name = GetLanguageHandler()
                           ? GetLanguageHandler()->GetString(key, ext.mid(1).toUpper() + " files")
                           : ext.mid(1).toUpper() + " files";
  return QStringLiteral("%1 (*%2)").arg(name, ext);
}

TMovieFeatures TMovieMaker::GetMovieFormatFeatures() const {
  const TMovieSubFormat* e = SubFormatEntry(fFormat, fSubFormat);
  return e ? e->Features : TMovieFeatures{};
}

QStringList TMovieMaker::CollectSubFormatCaps() const {
  QStringList l;
  for (const TMovieSubFormat& e : SubFormats())
    if (e.Format == fFormat) l << Tr(e.Caption);
  return l;
}

QString TMovieMaker::ChooseFileName(const QString& Default) {
  QString start = fPath;
  // A bare name has the path ".", so it is placed in fPath; a name with a folder is used as given.
  if (!Default.isEmpty())
    start = QFileInfo(Default).path() == QStringLiteral(".") ? fPath + u'/' + Default : Default;
  const QFileInfo at(start);
  const bool folder = start.isEmpty() || at.isDir();
  const QString name =
      ExecSaveDialog(fOwner, QStringLiteral("MovieSaveDialog"), folder ? start : at.absolutePath(),
                     folder ? QString() : at.fileName(), {GetFileFilter()});
  // Cancelling returns an empty string and leaves the current file name untouched. Otherwise the
  // result may differ from the dialog's in its extension.
  if (name.isEmpty()) return QString();
  SetFileName(name);
  return fFileName;
}

QString TMovieMaker::GetConverterFileName() const {
  return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString TMovieMaker::GetFrameFileName(int n) const {
  return fTempDir + QStringLiteral("frame_%1.jpg").arg(n);
}

// Brings a size to a width divisible by 4 and an even height. Cropping may only shrink, so
// 1023x769 becomes 1020x768; otherwise the nearest size is taken, 1024x770, and neither side falls
// below 4.
void TMovieMaker::AdjustMovieResolution(int& XRes, int& YRes, bool OnlyCropAllowed) {
  if (OnlyCropAllowed) {
    XRes = XRes / 4 * 4;
    YRes = YRes / 2 * 2;
    return;
  }
  XRes = std::max(4, int(std::lround(XRes / 4.0)) * 4);
  YRes = std::max(4, int(std::lround(YRes / 2.0)) * 2);
}

void TMovieMaker::SetError(TMovieError e) {
  if (e == fErrorCode) return;
  fErrorCode = e;
  // Stops a running recording but keeps its frames on disk. Outside a recording only the code is
  // stored, which lets VideoEndFrames and ConvertImages report errors without starting an abort.
  if (fStarted && e != erNone) VideoAbortFrames(false);
}

QString TMovieMaker::ErrorMessage() const {
  switch (fErrorCode) {
    case erNone:
      return Tr("OK");
    case erFileCreateError:
      return Tr("ErrFileCreate", "The file could not be created.");
    case erDiskFull:
      return Tr("ErrDiskFull", "The disk is full.");
    case erConvertError:
      return Tr("ConversionError", "The movie could not be made.");
    default:
      return QString();
  }
}

void TMovieMaker::VideoStartFrames(int FPS, int Width, int Height, int) {
  // A recording still open is discarded with its frames before the members are set for the new
  // one.
  if (fStarted) VideoAbortFrames(true);
  fResX = Width;
  fResY = Height;
  fFPS = FPS;
  fFrameCount = 0;
  // A movie of that name stays until the new one is complete; its folder must take the new one,
  // and no folder may stand where it goes.
  const QString movie = FileName();
  if (!movie.isEmpty() &&
      (!QFileInfo(QFileInfo(movie).absolutePath()).isWritable() || QFileInfo(movie).isDir())) {
    SetError(erFileCreateError);
    return;
  }
  fAborted = false;
  // The folder may have been removed after an earlier recording, so it is created again here;
  // mkpath also succeeds when it already exists.
  if (fTempDir.isEmpty() || !QDir().mkpath(fTempDir)) {
    SetError(erFileCreateError);
    return;
  }
  fStarted = true;
}

QString TMovieMaker::VideoAddFrame(const QImage& BM) {
  if (fErrorCode != erNone || !fStarted) return QString();
  QImage frame = BM;
  // All frames must have the size fixed at the start. Another size is stretched to fit, without
  // keeping its proportions, and transparent parts turn white because JPEG has no transparency.
  if (frame.size() != QSize(fResX, fResY)) {
    QImage resized(fResX, fResY, QImage::Format_RGB32);
    resized.fill(Qt::white);
    QPainter p(&resized);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, fResX, fResY), BM);
    p.end();
    frame = resized;
  }
  const QString name = GetFrameFileName(fFrameCount);
  if (QFileInfo::exists(name)) QFile::remove(name);
  // Still there after the removal means a locked file or a folder of that name, so the frame
  // cannot be written.
  if (QFileInfo::exists(name)) {
    SetError(erFileCreateError);
    return QString();
  }
  if (frame.save(name, "JPG", kFrameJPEGQuality) && QFileInfo::exists(name)) {
    // Counted only after a successful save, which keeps the numbers free of gaps; the converter
    // and CheckFrames both follow them.
    ++fFrameCount;
    return name;
  }
  SetError(erFileCreateError);
  // The first error has already ended the recording, so this second call only replaces the code
  // with the more exact one.
  if (FreeBytes(fTempDir) < kDiskFullLimit) SetError(erDiskFull);
  return QString();
}

qint64 TMovieMaker::FreeBytes(const QString& Folder) const {
  // A function set in FreeSpace takes precedence over the real disk. Below, an unknown disk counts
  // as unlimited, so it is not reported as full.
  if (FreeSpace) return FreeSpace(Folder);
  // A frame folder removed under the recording: its disk is that of the nearest folder left.
  QString dir = QDir(Folder).absolutePath();
  while (!QFileInfo(dir).isDir() && QFileInfo(dir).absolutePath() != dir) dir = QFileInfo(dir).absolutePath();
  const QStorageInfo disk(dir);
  return disk.isValid() ? disk.bytesAvailable() : std::numeric_limits<qint64>::max();
}

void TMovieMaker::VideoEndFrames(bool DeleteTmpIfNeeded) {
  if (!fStarted) return;
  // Cleared before converting: a second call made while events are processed returns at once, and
  // SetError no longer triggers an abort.
  fStarted = false;
  fFrameCount = 0;
  // An aborted recording keeps its frames unconverted.
  if (fAborted) {
    if (DeleteTmpIfNeeded) DeleteFrameFolder();
    return;
  }
  if (!ConvertImages(QString(), false)) {
    // ConvertImages can fail without setting a code, for example when ffmpeg is missing; a
    // cancelled conversion keeps erAborted. Either way the frames are kept.
    if (fErrorCode != erAborted) SetError(erConvertError);
    return;
  }
  if (DeleteTmpIfNeeded && fDeleteTmpFiles && fErrorCode == erNone) DeleteFrameFolder();
}

void TMovieMaker::VideoAbortFrames(bool DeleteTmp) {
  // Set first, so that VideoEndFrames takes the branch that skips the conversion.
  fAborted = true;
  VideoEndFrames(DeleteTmp);
}

void TMovieMaker::DeleteFrameFolder() {
  if (fOwnTempDir) {
    QDir(fTempDir).removeRecursively();
    return;
  }
  // A folder the caller named: only the frame files go.
  for (const QString& f : QDir(fTempDir).entryList({QStringLiteral("frame_*.jpg")}, QDir::Files))
    QFile::remove(fTempDir + f);
}

// Builds the command line in the order ffmpeg needs: "-r" before "-i" is the rate at which the
// pictures are read, and options after the input apply to the output. MP4 at 25 frames, 1280x720
// and 4096 gives "-nostdin -y -r 25 -i input -f mp4 -aspect 1.778 -s 1280x720 -b:v 4096k output".
QStringList TMovieMaker::ConverterArguments(const QString& input, const QString& output,
                                            bool withBitRate) const {
  QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-r"),
                   QString::number(fFPS),      QStringLiteral("-i"), input};
  if (const TMovieSubFormat* e = SubFormatEntry(fFormat, fSubFormat)) {
    args << QString::fromLatin1(e->Params).split(u' ', Qt::SkipEmptyParts);
    if (!e->Features.Contains(mfDontSetAspect)) {
      const double aspect = fResY > 0 ? double(fResX) / fResY : 1.0;
      args << QStringLiteral("-aspect") << QString::number(aspect, 'f', 3) << QStringLiteral("-s")
           << QStringLiteral("%1x%2").arg(fResX).arg(fResY);
    }
  }
  if (withBitRate)
    args << QStringLiteral("-b:v") << QStringLiteral("%1k").arg(fBitRate == 0 ? 4096 : fBitRate);
  args << output;
  return args;
}

// Fills in a missing movie size from the pictures and, with AllowFrameResample, crops each one to
// a size AdjustMovieResolution accepts. Without it, the first readable picture is enough and the
// loop stops there. False is returned only when a cropped picture cannot be saved.
bool TMovieMaker::CheckFrames(bool AllowFrameResample, const QString& pattern) {
  const bool numbered = pattern.contains(QStringLiteral("%d"));
  for (int n = 0;; ++n) {
    // A name without a number is one picture: looking at it again would find it again, forever.
    if (!numbered && n > 0) break;
    const QString name =
        numbered ? QString(pattern).replace(QStringLiteral("%d"), QString::number(n)) : pattern;
    // Numbers 0 and 1 may be missing, so a sequence can start at 0, 1 or 2; from 2 on, the first
    // gap is the end.
    if (n >= 2 && !QFileInfo::exists(name)) break;
    QCoreApplication::processEvents();
    if (!QFileInfo::exists(name)) continue;
    QImage img(name);
    if (img.isNull()) continue;
    if (!AllowFrameResample) {
      if (fResX == 0) fResX = img.width();
      if (fResY == 0) fResY = img.height();
      break;
    }
    int w = img.width(), h = img.height();
    AdjustMovieResolution(w, h, true);
    if (fResX == 0) fResX = w;
    if (fResY == 0) fResY = h;
    if (img.size() != QSize(w, h) && !img.copy(0, 0, w, h).save(name, nullptr, kFrameJPEGQuality))
      return false;
  }
  return true;
}

// Runs the converter and waits in a local event loop, so the window keeps painting and the
// progress dialog can be cancelled. True means a normal end with exit code 0; whether a movie
// exists is checked by the caller.
bool TMovieMaker::RunConverter(const QStringList& args) {
  QProcess proc;
  proc.setProgram(GetConverterFileName());
  proc.setArguments(args);
  proc.setStandardInputFile(QProcess::nullDevice());
  proc.setProcessChannelMode(QProcess::SeparateChannels);
  proc.setStandardOutputFile(QProcess::nullDevice());
  QEventLoop loop;
  bool cancelled = false;
  QProgressDialog progress(Tr("ConvertingMovie", "Making the movie..."), Tr("Cancel"), 0, 0, fOwner);
  progress.setObjectName(QStringLiteral("MovieProgress"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(700);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
    cancelled = true;
    // Killing the process makes it report finished, which ends the loop; the flag tells this end
    // from a crash.
    proc.kill();
  });
  QObject::connect(&proc, &QProcess::readyReadStandardError, &loop, [&] {
    fConverterLog += QString::fromLocal8Bit(proc.readAllStandardError());
    if (fConverterLog.size() > kConverterLogLimit) fConverterLog = fConverterLog.right(kConverterLogLimit);
  });
  QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&proc, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    // A program that failed to start sends no finished signal, so without this the loop would not
    // end.
    if (e == QProcess::FailedToStart) loop.quit();
  });
  proc.start();
  if (proc.state() != QProcess::NotRunning || proc.error() != QProcess::FailedToStart) {
    progress.setValue(0);
    // Setting the value of a modal progress dialog can process events, so the process may already
    // be done here; entering the loop then would wait for a signal that has passed.
    if (proc.state() != QProcess::NotRunning) loop.exec();
  }
  progress.reset();
  if (auto* log = GetLogger(); log && !fConverterLog.isEmpty())
    log->Log(llInfo, QStringLiteral("Movie converter: ") + fConverterLog.right(4096));
  if (cancelled) {
    SetError(erAborted);
    return false;
  }
  return proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0 &&
         proc.error() != QProcess::FailedToStart;
}

// Checks the frames, converts them to a file beside the movie and moves that into place, so an
// existing movie is lost only to a complete one. An empty framefilesname means the recorded
// frames. Returns false at once if a conversion is running or an error is set.
bool TMovieMaker::ConvertImages(const QString& framefilesname, bool AllowFrameResample) {
  if (fConverting || fErrorCode != erNone) return false;
  const QString converter = GetConverterFileName();
  if (converter.isEmpty()) {
    const QString msg = Format(Tr("FileNotFoundParam", "File not found: %s"), QStringLiteral("ffmpeg"));
    if (OnErrorMessage)
      OnErrorMessage(msg);
    else
      ShowErrorDlg(msg);
    return false;
  }
  // Clears the flag on every way out, including the early return after CheckFrames. The flag is
  // needed because the converter's event loop can lead back into this method.
  struct TConvertingGuard {
    bool& Flag;
    ~TConvertingGuard() { Flag = false; }
  } guard{fConverting};
  fConverting = true;
  if (fBitRate == 0) fBitRate = 4096;
  const QString pattern =
      framefilesname.isEmpty() ? fTempDir + QStringLiteral("frame_%d.jpg") : framefilesname;
  if (!CheckFrames(AllowFrameResample, pattern)) return false;
  // The converter writes beside the movie under a name of its own; the movie is replaced only
  // by a complete file.
  const QString target = FileName();
  const QFileInfo targetInfo(target);
  // "/films/run.mp4" is written as "/films/.run-partial.mp4". Staying in the same folder lets the
  // final rename replace the movie without copying, and the suffix still names the format.
  const QString movie = targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.completeBaseName() +
                        QStringLiteral("-partial.") + targetInfo.suffix();
  QFile::remove(movie);

  bool ok = false;
  if (fFormat == ftGIF) {
    // A lossless intermediate movie first: the palette pass reads whole frames from it.
    const QString gifArgsSource = pattern;
    const TMovieFormat keptFormat = fFormat;
    const int keptSub = fSubFormat;
    const QString intermediate = QFileInfo(pattern).absolutePath() + u'/' +
                                 QFileInfo(movie).completeBaseName() + QStringLiteral(".avi");
    // ConverterArguments reads the format from these members, so they point to the lossless AVI
    // entry for the first pass. They must be restored before the second pass, which needs the GIF
    // parameters.
    fFormat = ftAVI;
    fSubFormat = 2;
    QFile::remove(intermediate);
    ok = RunConverter(ConverterArguments(gifArgsSource, intermediate, true));
    fFormat = keptFormat;
    fSubFormat = keptSub;
    if (ok) ok = RunConverter(ConverterArguments(intermediate, movie, false));
    if (fDeleteTmpFiles) QFile::remove(intermediate);
  } else {
    ok = RunConverter(ConverterArguments(pattern, movie, true));
  }
  // A converter may end well without a movie (a full disk, a damaged build): only a file with
  // something in it is one.
  if (ok) {
    const QFileInfo made(movie);
    ok = made.isFile() && !made.isSymLink() && made.size() > 0;
    auto* log = GetLogger();
    if (!ok && log) log->Log(llError, QStringLiteral("Movie converter ended without a movie: ") + movie);
  }
  if (ok) {
    std::error_code failed;
    // This rename replaces an existing movie, which QFile::rename refuses to do. The error code
    // overload reports failure without throwing.
    std::filesystem::rename(QFile::encodeName(movie).toStdString(), QFile::encodeName(target).toStdString(),
                            failed);
    ok = !failed;
  }
  if (!ok) QFile::remove(movie);
  // A cancelled conversion shows no message, since the user asked for it.
  if (!ok && fErrorCode != erAborted) {
    SetError(erConvertError);
    const QString msg = Tr("ConversionError", "The movie could not be made.");
    if (OnErrorMessage)
      OnErrorMessage(msg);
    else
      ShowErrorDlg(msg);
  }
  return ok;
}
