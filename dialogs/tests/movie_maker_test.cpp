#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

#include "dialogs/movie_maker.h"
#include "platform/registry.h"

namespace {

struct TProbe {
  QString Codec;
  int Width = 0;
  int Height = 0;
  int Frames = 0;
};

// What ffprobe reads from the movie's first video stream.
TProbe Probe(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("ffprobe"),
          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
           QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
           QStringLiteral("stream=codec_name,width,height,nb_read_frames"), QStringLiteral("-of"),
           QStringLiteral("default=nw=1"), file});
  p.waitForFinished(60000);
  TProbe r;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
    const QString key = line.section(u'=', 0, 0), value = line.section(u'=', 1).trimmed();
    if (key == QLatin1String("codec_name")) r.Codec = value;
    if (key == QLatin1String("width")) r.Width = value.toInt();
    if (key == QLatin1String("height")) r.Height = value.toInt();
    if (key == QLatin1String("nb_read_frames")) r.Frames = value.toInt();
  }
  return r;
}

QImage Frame(int w, int h, int n) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(QRect(n * 6, h / 4, 12, h / 2), QColor(Qt::blue));
  return img;
}

// A converter on PATH that writes Output into its last argument (the movie) and ends well, and
// keeps the arguments of every call; PATH is put back when it goes.
class TFakeConverter {
 public:
  explicit TFakeConverter(const QByteArray& Output) : fKeptPath(qgetenv("PATH")) {
    QFile f(fBin.filePath(QStringLiteral("ffmpeg")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray log = QFile::encodeName(CallsFile());
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\t' \"$a\" >> '" + log +
            "'; last=$a; done\nprintf '\\n' >> '" + log + "'\nprintf '" + Output + "' > \"$last\"\nexit 0\n");
    f.close();
    EXPECT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  ~TFakeConverter() { qputenv("PATH", fKeptPath); }
  TFakeConverter(const TFakeConverter&) = delete;
  TFakeConverter& operator=(const TFakeConverter&) = delete;
  void Use() { qputenv("PATH", fBin.path().toLocal8Bit()); }
  void Restore() { qputenv("PATH", fKeptPath); }
  // The arguments of each call so far.
  QList<QStringList> Calls() const {
    QFile f(CallsFile());
    QList<QStringList> calls;
    if (!f.open(QIODevice::ReadOnly)) return calls;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) calls << QString::fromLocal8Bit(line).split(u'\t', Qt::SkipEmptyParts);
    return calls;
  }
  void ForgetCalls() { QFile::remove(CallsFile()); }

 private:
  QTemporaryDir fBin;
  QByteArray fKeptPath;
  QString CallsFile() const { return fBin.filePath(QStringLiteral("calls.txt")); }
};

class MovieMakerTest : public ::testing::Test {
 protected:
  // Each test keeps its settings under a key of its own.
  QString RegBase() const { return QStringLiteral("Software\\QuivertTest\\") + fKey; }

  QTemporaryDir dir;
  QString fKey = QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(MovieMakerTest, SettingsAreReadOnlyWithAStoredFormat) {
  {
    TRegistry reg;
    reg.WriteInteger(RegBase() + QStringLiteral("\\AVI Settings"), QStringLiteral("bitRate"), 1000);
  }
  {
    TMovieMaker m(nullptr, QString(), RegBase(), QString());
    EXPECT_EQ(m.MovieFormat(), ftAVI);
    EXPECT_EQ(m.SubFormat(), 0);
    EXPECT_EQ(m.EncodeBitRate(), 4096u);
    EXPECT_TRUE(m.DeleteTmpFiles());
    m.SetFormat(ftMOV, 0);
    m.SetEncodeBitRate(1500);
    m.SetDeleteTmpFiles(false);
  }
  TMovieMaker m(nullptr, QString(), RegBase(), QString());
  EXPECT_EQ(m.MovieFormat(), ftMOV);
  EXPECT_EQ(m.EncodeBitRate(), 1500u);
  EXPECT_FALSE(m.DeleteTmpFiles());
}

TEST_F(MovieMakerTest, EntriesExtensionsAndArguments) {
  EXPECT_STREQ(TMovieMaker::SubFormatEntry(ftAVI, 5)->Caption, "H.264 (MPEG-4)");
  EXPECT_STREQ(TMovieMaker::SubFormatEntry(ftMP4, 1)->Params, "-f mp4");
  TMovieMaker m(nullptr, dir.filePath(QStringLiteral("bike.avi")), RegBase(), QString());
  m.SetFormat(ftMP4, 0);
  EXPECT_EQ(m.FileName(), dir.filePath(QStringLiteral("bike.mp4")));
  m.SetFileName(dir.filePath(QStringLiteral("x.y.avi")));
  EXPECT_EQ(QFileInfo(m.FileName()).fileName(), QStringLiteral("x.y.mp4"));
  EXPECT_EQ(m.CollectSubFormatCaps().size(), 1);
  m.SetMovieFormat(ftAVI);
  EXPECT_EQ(m.CollectSubFormatCaps().size(), 3);

  m.SetFormat(ftMP4, 0);
  m.SetEncodeBitRate(2048);
  m.VideoStartFrames(25, 640, 480, 0);
  const QStringList args = m.ConverterArguments(QStringLiteral("in_%d.jpg"), QStringLiteral("out.mp4"), true);
  EXPECT_EQ(args, (QStringList{"-nostdin", "-y", "-r", "25", "-i", "in_%d.jpg", "-f", "mp4", "-aspect",
                               "1.333", "-s", "640x480", "-b:v", "2048k", "out.mp4"}));
  m.VideoAbortFrames(true);
}

TEST_F(MovieMakerTest, AdjustMovieResolution) {
  struct Case {
    int X, Y;
    bool Crop;
    int WantX, WantY;
  };
  for (const Case& c : std::vector<Case>{{642, 481, true, 640, 480},
                                         {643, 481, false, 644, 482},
                                         {1, 1, false, 4, 4},
                                         {1281, 721, true, 1280, 720}}) {
    int x = c.X, y = c.Y;
    TMovieMaker::AdjustMovieResolution(x, y, c.Crop);
    EXPECT_EQ(x, c.WantX) << c.X;
    EXPECT_EQ(y, c.WantY) << c.Y;
  }
}

TEST_F(MovieMakerTest, EveryFormatMakesTheMovieAskedFor) {
  if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
    GTEST_SKIP() << "ffmpeg is not installed";
  struct Case {
    TMovieFormat Format;
    int Sub;
    const char* Codec;
  };
  const std::vector<Case> cases{{ftMP4, 0, "h264"},    {ftAVI, 0, "h264"}, {ftAVI, 1, "mpeg4"},
                                {ftAVI, 2, "huffyuv"}, {ftGIF, 0, "gif"},  {ftMOV, 0, "h264"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Codec);
    const QString name = QStringLiteral("movie_%1_%2").arg(int(c.Format)).arg(c.Sub);
    // A frame folder of the test's own: the movie maker takes only its own files out of it.
    QTemporaryDir frames;
    TMovieMaker m(nullptr, dir.filePath(name), RegBase(), frames.filePath(QStringLiteral("frame")));
    QStringList errors;
    m.OnErrorMessage = [&](const QString& s) { errors << s; };
    m.SetFormat(c.Format, c.Sub);
    m.VideoStartFrames(10, 64, 48, 5);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m.VideoAddFrame(Frame(i == 2 ? 128 : 64, 48, i)).isEmpty());
    m.VideoEndFrames(true);
    EXPECT_EQ(m.ErrorCode(), erNone) << m.ConverterLog().toStdString();
    EXPECT_TRUE(errors.isEmpty());
    const TProbe p = Probe(m.FileName());
    EXPECT_EQ(p.Codec, QLatin1String(c.Codec));
    EXPECT_EQ(p.Width, 64);
    EXPECT_EQ(p.Height, 48);
    EXPECT_EQ(p.Frames, 5);
    // The frame files are gone, the intermediate movie of a GIF too: nothing is left in the folder.
    EXPECT_EQ(QDir(frames.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
  }
}

// A GIF is made in two passes: the frames into a lossless movie beside them at the bit rate, then
// that movie into the GIF without one; the intermediate movie goes only when temporary files do.
TEST_F(MovieMakerTest, AGifPassesThroughALosslessMovie) {
  TFakeConverter fake("GIF89a");
  fake.Use();
  for (const bool deleteTmp : {true, false}) {
    SCOPED_TRACE(deleteTmp);
    fake.ForgetCalls();
    QTemporaryDir frames;
    TMovieMaker m(nullptr, dir.filePath(QStringLiteral("bike.gif")), RegBase(),
                  frames.filePath(QStringLiteral("frame")));
    m.SetSaveSettingsToRegistry(false);
    m.SetFormat(ftGIF, 0);
    m.SetEncodeBitRate(2048);
    m.SetDeleteTmpFiles(deleteTmp);
    m.VideoStartFrames(10, 64, 48, 3);
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(m.VideoAddFrame(Frame(64, 48, i)).isEmpty());
    m.VideoEndFrames(true);
    ASSERT_EQ(m.ErrorCode(), erNone) << m.ConverterLog().toStdString();
    const QList<QStringList> calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2);
    const QStringList &first = calls[0], &second = calls[1];
    const auto after = [](const QStringList& args, const char* option) {
      const qsizetype i = args.indexOf(QString::fromLatin1(option));
      return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString intermediate = first.last();
    EXPECT_EQ(after(first, "-i"), frames.filePath(QStringLiteral("frame_%d.jpg")));
    EXPECT_EQ(QFileInfo(intermediate).absolutePath(), QFileInfo(frames.path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(intermediate).suffix(), QStringLiteral("avi"));
    EXPECT_EQ(after(first, "-vcodec"), QStringLiteral("huffyuv"));
    EXPECT_EQ(after(first, "-b:v"), QStringLiteral("2048k"));
    EXPECT_EQ(after(second, "-i"), intermediate);
    EXPECT_EQ(after(second, "-pix_fmt"), QStringLiteral("rgb24"));
    EXPECT_FALSE(second.contains(QStringLiteral("-b:v"))) << second.join(u' ').toStdString();
    EXPECT_EQ(QFileInfo::exists(intermediate), !deleteTmp) << intermediate.toStdString();
    QFile gif(m.FileName());
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    EXPECT_EQ(gif.readAll(), QByteArray("GIF89a"));
  }
}

TEST_F(MovieMakerTest, OddFramesAreCroppedWhenResamplingIsAllowed) {
  if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
    GTEST_SKIP() << "ffmpeg is not installed";
  TMovieMaker m(nullptr, dir.filePath(QStringLiteral("crop.mp4")), RegBase(), QString());
  m.SetFormat(ftMP4, 0);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(Frame(66, 49, i).save(dir.filePath(QStringLiteral("f_%1.jpg").arg(i))));
  ASSERT_TRUE(m.ConvertImages(dir.filePath(QStringLiteral("f_%d.jpg")), true))
      << m.ConverterLog().toStdString();
  EXPECT_EQ(QImage(dir.filePath(QStringLiteral("f_1.jpg"))).size(), QSize(64, 48));
  const TProbe p = Probe(m.FileName());
  EXPECT_EQ(p.Width, 64);
  EXPECT_EQ(p.Frames, 3);
}

TEST_F(MovieMakerTest, AbortedRecordingMakesNoMovie) {
  TMovieMaker m(nullptr, dir.filePath(QStringLiteral("abort.avi")), RegBase(), QString());
  m.VideoStartFrames(10, 32, 32, 3);
  m.VideoAddFrame(Frame(32, 32, 0));
  m.VideoAbortFrames(true);
  EXPECT_EQ(m.ErrorCode(), erNone);
  EXPECT_FALSE(QFileInfo::exists(m.FileName()));
  EXPECT_FALSE(QFileInfo::exists(m.GetFrameFileName(0)));
  // Frames after the end are not taken.
  EXPECT_TRUE(m.VideoAddFrame(Frame(32, 32, 1)).isEmpty());
}

TEST_F(MovieMakerTest, AnOlderMovieStaysUntilTheNewOneIsComplete) {
  const QString name = dir.filePath(QStringLiteral("keep.avi"));
  QFile old(name);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("older movie");
  old.close();
  // A converter that ends well but leaves an empty movie.
  TFakeConverter empty("");
  enum TEnd { Aborted, NoConverter, EmptyMovie };
  const QByteArray keptPath = qgetenv("PATH");
  for (TEnd end : {Aborted, NoConverter, EmptyMovie}) {
    SCOPED_TRACE(int(end));
    TMovieMaker m(nullptr, name, RegBase(), QString());
    QStringList errors;
    m.OnErrorMessage = [&](const QString& s) { errors << s; };
    if (end == NoConverter) qputenv("PATH", dir.path().toLocal8Bit());
    if (end == EmptyMovie) empty.Use();
    m.VideoStartFrames(10, 32, 32, 2);
    m.VideoAddFrame(Frame(32, 32, 0));
    if (end == Aborted)
      m.VideoAbortFrames(true);
    else
      m.VideoEndFrames(true);
    qputenv("PATH", keptPath);
    // Only a made movie is success, and a failure is told.
    EXPECT_EQ(m.ErrorCode(), end == Aborted ? erNone : erConvertError);
    EXPECT_EQ(errors.size(), end == Aborted ? 0 : 1);
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("older movie"));
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(MovieMakerTest, MissingConverterIsNamed) {
  const QByteArray keptPath = qgetenv("PATH");
  qputenv("PATH", dir.path().toLocal8Bit());
  TMovieMaker m(nullptr, dir.filePath(QStringLiteral("none.avi")), RegBase(), QString());
  QStringList errors;
  m.OnErrorMessage = [&](const QString& s) { errors << s; };
  m.VideoStartFrames(10, 32, 32, 2);
  m.VideoAddFrame(Frame(32, 32, 0));
  m.VideoEndFrames(true);
  qputenv("PATH", keptPath);
  EXPECT_EQ(m.ErrorCode(), erConvertError);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("ffmpeg")));
  EXPECT_FALSE(QFileInfo::exists(m.FileName()));
}

// A picture named without a frame number is the whole series: it is looked at once, cropped to a
// size the converter takes, and made into a movie. (Looking at it again and again would never end;
// the watchdog below ends such a loop by taking the picture away, which the test then sees.)
TEST_F(MovieMakerTest, OnePictureWithoutAFrameNumberIsLookedAtOnce) {
  TFakeConverter converter("movie");
  converter.Use();
  const QString still = dir.filePath(QStringLiteral("still.jpg"));
  ASSERT_TRUE(Frame(66, 49, 0).save(still));
  TMovieMaker m(nullptr, dir.filePath(QStringLiteral("still.mp4")), RegBase(), QString());
  QStringList errors;
  m.OnErrorMessage = [&](const QString& s) { errors << s; };
  m.SetFormat(ftMP4, 0);
  int passes = 0;
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    // Only the passes before the converter runs count: its wait turns the event loop too.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool converting = std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
      return w->objectName() == QLatin1String("MovieProgress");
    });
    if (!converting && ++passes == 50) QFile::remove(still);
  });
  watchdog.start(0);
  for (bool resample : {false, true}) {
    SCOPED_TRACE(resample);
    EXPECT_TRUE(m.ConvertImages(still, resample)) << m.ConverterLog().toStdString();
    ASSERT_TRUE(QFileInfo::exists(still)) << "the picture was looked at over and over";
  }
  EXPECT_EQ(QImage(still).size(), QSize(64, 48));
  EXPECT_TRUE(QFileInfo(m.FileName()).size() > 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The failures of a recording, each told by ErrorMessage and each ending the recording without a
// movie: a frame file that cannot be written, one not written on a full disk, and a start refused
// because the movie's place cannot take it.
TEST_F(MovieMakerTest, FailedFramesAndARefusedStartAreToldAndMakeNoMovie) {
  enum TFault { FrameNameTaken, FrameFolderGone, DiskFull, MovieNameIsAFolder, MovieFolderMissing };
  struct Case {
    TFault Fault;
    TMovieError Error;
  };
  std::map<TMovieError, QString> told;
  for (const Case& c : std::vector<Case>{{FrameNameTaken, erFileCreateError},
                                         {FrameFolderGone, erFileCreateError},
                                         {DiskFull, erDiskFull},
                                         {MovieNameIsAFolder, erFileCreateError},
                                         {MovieFolderMissing, erFileCreateError}}) {
    SCOPED_TRACE(int(c.Fault));
    QTemporaryDir work;
    const QString frames = work.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    QString movie = work.filePath(QStringLiteral("bike.avi"));
    if (c.Fault == MovieNameIsAFolder) {
      ASSERT_TRUE(QDir().mkpath(movie));
    }
    if (c.Fault == MovieFolderMissing) movie = work.filePath(QStringLiteral("gone/bike.avi"));
    if (c.Fault == FrameNameTaken) {
      ASSERT_TRUE(QDir().mkpath(frames + QStringLiteral("/frame_0.jpg")));
    }
    TMovieMaker m(nullptr, movie, RegBase(), frames + QStringLiteral("/any"));
    ASSERT_EQ(m.GetTempImageDir(), frames + u'/');
    QStringList errors;
    m.OnErrorMessage = [&](const QString& s) { errors << s; };
    // The disk's own free space elsewhere: the test's disk is not full.
    if (c.Fault == DiskFull) m.FreeSpace = [](const QString&) -> qint64 { return 1 << 20; };
    m.VideoStartFrames(10, 32, 32, 3);
    if (c.Fault == FrameFolderGone || c.Fault == DiskFull) {
      ASSERT_TRUE(QDir(frames).removeRecursively());
    }
    EXPECT_TRUE(m.VideoAddFrame(Frame(32, 32, 0)).isEmpty());
    EXPECT_EQ(m.ErrorCode(), c.Error);
    // The recording is over: later frames are not taken and the end makes no movie.
    EXPECT_TRUE(m.VideoAddFrame(Frame(32, 32, 1)).isEmpty());
    m.VideoEndFrames(true);
    EXPECT_EQ(m.ErrorCode(), c.Error);
    EXPECT_FALSE(QFileInfo(movie).isFile());
    EXPECT_FALSE(QFileInfo::exists(m.GetFrameFileName(1)));
    // Told by the caller with the maker's words, not by a dialog of the maker's own.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    told[c.Error] = m.ErrorMessage();
    EXPECT_FALSE(told[c.Error].isEmpty());
    EXPECT_NE(told[c.Error], TMovieMaker(nullptr, QString(), RegBase(), QString()).ErrorMessage());
  }
  EXPECT_NE(told[erDiskFull], told[erFileCreateError]);
}

}  // namespace
