#include "dialogs/export_writers.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "bikemodel/csv_in_out.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/export_drawing_bounds.h"
#include "dialogs/movie_maker.h"
#include "drawing/drawing_gr32.h"
#include "drawing/recording_drawing.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/settings_store.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/odd_files.h"

namespace {

using projectwindowtests::DrawnBox;

struct TDxfLines : DL_CreationAdapter {
  std::vector<DL_LineData> Lines;
  std::vector<DL_CircleData> Circles;
  std::vector<std::string> Layers;
  std::optional<QPointF> ExtMin, ExtMax, LimMin, LimMax;
  QRectF Geometry;  // what the lines, outlines and circles cover (y up)
  void Cover(double x, double y) { Geometry |= QRectF(x, y, 1e-9, 1e-9); }
  void addLine(const DL_LineData& d) override {
    Lines.push_back(d);
    Cover(d.x1, d.y1);
    Cover(d.x2, d.y2);
  }
  void addCircle(const DL_CircleData& d) override {
    Circles.push_back(d);
    Cover(d.cx - d.radius, d.cy - d.radius);
    Cover(d.cx + d.radius, d.cy + d.radius);
  }
  void addArc(const DL_ArcData& d) override {
    // Counter-clockwise from angle1 to angle2 in degrees, sampled finely enough for a box.
    const double end = d.angle2 < d.angle1 ? d.angle2 + 360 : d.angle2;
    for (double a = d.angle1; a < end + 0.25; a += 0.25) {
      const double r = std::min(a, end) * std::numbers::pi / 180;
      Cover(d.cx + d.radius * std::cos(r), d.cy + d.radius * std::sin(r));
    }
  }
  void addVertex(const DL_VertexData& d) override { Cover(d.x, d.y); }
  void addLayer(const DL_LayerData& d) override { Layers.push_back(d.name); }
  void addText(const DL_TextData& d) override { Texts.push_back(d); }
  std::vector<DL_TextData> Texts;
  void setVariableVector(const std::string& key, double x, double y, double, int) override {
    if (key == "$EXTMIN") ExtMin = QPointF(x, y);
    if (key == "$EXTMAX") ExtMax = QPointF(x, y);
    if (key == "$LIMMIN") LimMin = QPointF(x, y);
    if (key == "$LIMMAX") LimMax = QPointF(x, y);
  }
};

// The size an SVG document gives itself, in millimetres ("210mm"); empty when it gives none.
QSizeF SvgDocumentSizeMM(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&f);
  while (xml.readNextStartElement()) {
    if (xml.name() != QLatin1String("svg")) continue;
    const auto mm = [&](const char* name) {
      const QString v = xml.attributes().value(QLatin1String(name)).toString();
      return v.endsWith(QLatin1String("mm")) ? v.chopped(2).toDouble() : 0.0;
    };
    return {mm("width"), mm("height")};
  }
  return {};
}

// The box the bike's wheels span at RearPos, in millimetres (y up).
QRectF WheelsBox(const TFrameCalculator& b, int RearPos) {
  const TPointsCollection& p = *b.GetResultPoints(RearPos);
  const TQvPoint rw = p.PointRef(piRW), fw = p.PointRef(piFW);
  const double rr = b.GetRWheelOuterRadius(), rf = b.GetFWheelOuterRadius();
  return QRectF(QPointF(rw.X - rr, rw.Y - rr), QPointF(rw.X + rr, rw.Y + rr)) |
         QRectF(QPointF(fw.X - rf, fw.Y - rf), QPointF(fw.X + rf, fw.Y + rf));
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Runs a Debian program; its standard output, or nothing when it is not there or failed.
std::optional<QString> RunTool(const QString& program, const QStringList& args) {
  if (!QFileInfo(program).isExecutable()) return std::nullopt;
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString();
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

class ExportWritersTest : public projectwindowtests::SampleWindowTest {
 protected:
  void SetUp() override {
    SampleWindowTest::SetUp();
    ASSERT_TRUE(w->Bike()->Calculated);
  }
  TExportRun Run() {
    TExportRun r(*w, dir.path());
    r.OnError = [this](const QString& m) { errors << m; };
    r.AskReplace = [this](const QStringList& existing) {
      ++questions;
      asked = existing;
      return replace;
    };
    return r;
  }
  int FullTravel() const { return w->Bike()->LastResultPosition(); }
  // Frame pictures of 800 x 600 every Step millimetres.
  static TExportPageOptions FrameOptions(int Step, const char* Ext) {
    TExportPageOptions o;
    o.Step = Step;
    o.FrameSize = QSize(800, 600);
    o.ImageExt = QString::fromLatin1(Ext);
    return o;
  }
  // Writes the frames of O with Run; the travel positions they stand for.
  QList<int> WriteFrames(TExportRun& Run, const TExportPageOptions& O) {
    EXPECT_TRUE(Run.FramePictures(O)) << errors.join(u'\n').toStdString();
    return ExportTravelPositions(O.Step, FullTravel());
  }
  // Copies File into the build folder (Dir) as Name, to be looked at. Runs of the program at once
  // share the folder: each copy is put in place whole by a rename.
  static void KeepInBuildFolder(const QString& File, const QString& Name,
                                const QString& Dir = QStringLiteral(QUIVERT_PICTURE_DIR)) {
    QDir().mkpath(Dir);
    const QString kept = Dir + u'/' + Name;
    const QString part = kept + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
    QFile::remove(part);
    std::error_code failed;
    if (QFile::copy(File, part)) std::filesystem::rename(part.toStdString(), kept.toStdString(), failed);
    QFile::remove(part);
  }

  QTemporaryDir dir;
  QStringList errors;
  QStringList asked;
  int questions = 0;
  bool replace = true;
};

TEST(ExportPositions, FramesAndMovie) {
  EXPECT_EQ(ExportTravelPositions(10, 25), (QList<int>{0, 10, 20, 25}));
  EXPECT_EQ(ExportTravelPositions(10, 20), (QList<int>{0, 10, 20}));
  EXPECT_EQ(ExportTravelPositions(0, 2), (QList<int>{0, 1, 2}));
  EXPECT_EQ(MovieTravelPositions(3, true), (QList<int>{0, 1, 2, 3, 2, 1, 0}));
  EXPECT_EQ(MovieTravelPositions(3, false), (QList<int>{0, 1, 2, 3}));
}

TEST_F(ExportWritersTest, TablesReadBackWithTheChosenStepAndDecimalSign) {
  struct Case {
    TCSVType Type;
    QChar Dec;
  };
  for (const Case& c : {Case{ctCSV, u','}, Case{ctTXT, u'.'}}) {
    TCSVExportSettings s;
    s.Step = 20;
    s.Content.Include(ccLevRatio);
    s.Content.Include(ccGeometry);
    s.DecimalSign = c.Dec;
    s.FileType = c.Type;
    s.ColWidth = 10;
    TExportRun run = Run();
    ASSERT_TRUE(run.DataTables(s)) << errors.join(u'\n').toStdString();
    const QString ext = c.Type == ctCSV ? QStringLiteral(".csv") : QStringLiteral(".txt");
    const QString file = run.Target(QStringLiteral("_LeverageRatio") + ext);
    ASSERT_TRUE(run.Written().contains(file)) << run.Written().join(u' ').toStdString();
    // The geometry runs to full travel, also for a bike with positions above top-out.
    auto geometry = TCSVInOutCSVFile::CreateRead(run.Target(QStringLiteral("_Geometry") + ext));
    if (c.Type == ctTXT) geometry->SetSeparator(u' ');
    QString last = geometry->GetS(geometry->RowCount() - 1, 0, false);
    EXPECT_NEAR(last.replace(u',', u'.').toDouble(), w->Bike()->CalcRTravel, 1e-3);
    auto table = TCSVInOutCSVFile::CreateRead(file);
    // A curve's table runs over the curve's travel.
    const TRealCollection& lr = *w->Bike()->Res[LevRatio];
    const QList<int> rows = ExportTravelPositions(20, int(std::floor(lr.XMax() + 1e-6)));
    ASSERT_EQ(table->RowCount(), rows.size() + 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QString travel = table->GetS(int(i) + 1, 0, false), value = table->GetS(int(i) + 1, 1, false);
      if (c.Dec == u',') {
        EXPECT_TRUE(value.contains(u',')) << value.toStdString();
        travel.replace(u',', u'.');
        value.replace(u',', u'.');
      }
      EXPECT_NEAR(travel.toDouble(), rows[i], 1e-3);
      EXPECT_NEAR(value.toDouble(), lr.At(rows[i]), 2e-3) << rows[i];
    }
  }
}

TEST_F(ExportWritersTest, CurvePicturesHaveTheSizeAndTheBikesName) {
  TExportRun run = Run();
  ASSERT_TRUE(run.CurvePictures(QSize(640, 480), QStringLiteral("png")));
  ASSERT_GE(run.Written().size(), 5);
  for (const QString& f : run.Written()) {
    const QImage img(f);
    EXPECT_EQ(img.size(), QSize(640, 480)) << f.toStdString();
    EXPECT_TRUE(QFileInfo(f).fileName().startsWith(run.BaseName() + u'_'));
    EXPECT_GT(DrawnBox(img).width(), 300) << f.toStdString();
  }
  EXPECT_TRUE(run.Written().contains(run.Target(QStringLiteral("_LEVRAT.png"))));
}

TEST_F(ExportWritersTest, FramePicturesStandStillAndLeaveTheWindowAlone) {
  const TViewport2D vp = w->View().Viewport();
  const int rear = w->View().RearPos();
  const TExportPageOptions o = FrameOptions(50, "jpg");
  TExportRun run = Run();
  const QList<int> positions = WriteFrames(run, o);
  ASSERT_EQ(run.Written().size(), positions.size());
  EXPECT_EQ(positions.last(), w->Bike()->CalcRTravel);
  QRect first;
  for (int x : positions) {
    const QString f = run.Target(FrameSuffix(x, FullTravel(), QStringLiteral("jpg")));
    const QImage img(f);
    ASSERT_EQ(img.size(), QSize(800, 600)) << f.toStdString();
    const QRect box = DrawnBox(img);
    // The fitted bike fills the frame and its front wheel stays where it was.
    EXPECT_GT(box.width(), 500);
    if (first.isNull()) first = box;
    EXPECT_NEAR(box.right(), first.right(), 40);
  }
  EXPECT_EQ(w->View().Viewport().Zoom, vp.Zoom);
  EXPECT_EQ(w->View().RearPos(), rear);
  // The middle frame stays in the build folder to be looked at.
  KeepInBuildFolder(run.Written()[run.Written().size() / 2], QStringLiteral("export_frame.jpg"));

  // A second run asks once before replacing; No keeps every file as it was.
  const QDateTime stamp = QFileInfo(run.Written().first()).lastModified();
  replace = false;
  TExportRun again = Run();
  EXPECT_FALSE(again.FramePictures(o));
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(asked.size(), positions.size());
  EXPECT_TRUE(again.Written().isEmpty());
  EXPECT_EQ(QFileInfo(run.Written().first()).lastModified(), stamp);
}

// As on the screen, the bike of a frame picture or a movie frame stands clear of the values panel.
TEST_F(ExportWritersTest, TheValuesPanelKeepsClearOfTheBike) {
  for (const QSize size : {QSize(800, 600), QSize(640, 480), QSize(1280, 720)}) {
    SCOPED_TRACE(size.width());
    TExportPageOptions o;
    o.HideGrid = true;
    o.ShowTitle = false;
    o.HideWaterMark = true;
    TExportFrameDrawer drawer(*w, o, size);
    for (const int x : {0, FullTravel() / 2, FullTravel()}) {
      drawer.Draw(x);
      const QRect panel = drawer.ValuesPanel();
      ASSERT_FALSE(panel.isEmpty());
      // The bike alone, drawn as the frame draws it: nothing of it under the panel.
      QImage bike;
      TDrawingGR32 canvas(&bike);
      canvas.Resize(size.width(), size.height());
      canvas.BGColor = -1;
      canvas.BeginDrawing(true, nullptr);
      drawer.DrawBike(canvas, x);
      canvas.EndDrawing();
      int under = 0;
      for (int py = panel.top(); py <= panel.bottom(); ++py)
        for (int px = panel.left(); px <= panel.right(); ++px) under += qGray(bike.pixel(px, py)) < 200;
      EXPECT_EQ(under, 0) << "panel " << panel.left() << "," << panel.top() << " " << panel.width() << "x"
                          << panel.height();
      const QRect box = DrawnBox(bike);
      // The bike still fills much of the picture.
      EXPECT_GT(box.width(), size.width() / 2.0);
    }
  }
}

// A background picture behind the bike shows in the frames of pictures and movies.
TEST_F(ExportWritersTest, ABackgroundPictureShowsInTheFrames) {
  TExportPageOptions o;
  o.FrameSize = QSize(640, 480);
  o.ShowValues = false;
  const auto redPixels = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
      for (int x = 0; x < img.width(); x += 4) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
      }
    return n;
  };
  const QImage without = TExportFrameDrawer(*w, o, o.FrameSize).Draw(0);
  auto picture = std::make_unique<QImage>(400, 300, QImage::Format_ARGB32);
  picture->fill(QColor(230, 20, 20));
  TFrameCalculator& b = *w->Bike();
  ASSERT_GE(b.ImageAdd(std::move(picture), -1), 0);
  const bool displayed = w->View().Settings().ImagesDisplay;
  w->View().Settings().ImagesDisplay = true;
  TExportFrameDrawer drawer(*w, o, o.FrameSize);
  const QImage with = drawer.Draw(0), end = drawer.Draw(FullTravel());
  w->View().Settings().ImagesDisplay = displayed;
  b.Images.clear();
  EXPECT_EQ(redPixels(without), 0);
  // The picture stands where the bike placed it, behind the bike's lines: thousands of red pixels.
  EXPECT_GT(redPixels(with), 100);
  EXPECT_GT(redPixels(end), 100);
}

// PNG frames are compressed without loss: a frame of 800 x 600 is far below its raw size and reads
// back pixel for pixel.
TEST_F(ExportWritersTest, PngFramesAreCompressedWithoutLoss) {
  const TExportPageOptions o = FrameOptions(40, "png");
  TExportRun run = Run();
  const QList<int> positions = WriteFrames(run, o);
  ASSERT_EQ(run.Written().size(), positions.size());
  TExportFrameDrawer drawer(*w, o, o.FrameSize);
  for (qsizetype i = 0; i < positions.size(); ++i) {
    const QString f = run.Written()[i];
    EXPECT_LT(QFileInfo(f).size(), 200 * 1024) << f.toStdString();
    const QImage back(f);
    ASSERT_EQ(back.size(), o.FrameSize) << f.toStdString();
    const QImage drawn = drawer.Draw(positions[i]);
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32))
        << f.toStdString();
  }
  // The middle frame stays in the build folder to be looked at.
  KeepInBuildFolder(run.Written()[run.Written().size() / 2], QStringLiteral("export_frame.png"));
}

TEST_F(ExportWritersTest, OneQuestionForCurvesAndFrames) {
  TExportPageOptions o;
  o.Step = 100;
  o.FrameSize = QSize(320, 240);
  o.ImageExt = QStringLiteral("png");
  for (int pass = 0; pass < 2; ++pass) {
    TExportRun run = Run();
    const QStringList targets = run.CurveTargets(o.ImageExt) + run.FrameTargets(o, o.ImageExt);
    ASSERT_TRUE(run.AskBefore(targets));
    EXPECT_TRUE(run.CurvePictures(QSize(640, 480), o.ImageExt));
    EXPECT_TRUE(run.FramePictures(o));
    EXPECT_EQ(run.Written().size(), targets.size());
    // The first pass found nothing to replace; the second asked once for everything.
    EXPECT_EQ(questions, pass);
  }
  EXPECT_EQ(asked.size(), QDir(dir.path()).entryList(QDir::Files).size());
}

TEST_F(ExportWritersTest, AFolderThatIsGoneGivesOneErrorAndNoFiles) {
  TExportRun run(*w, dir.filePath(QStringLiteral("gone")));
  run.OnError = [this](const QString& m) { errors << m; };
  TExportPageOptions o;
  o.Step = 20;
  EXPECT_FALSE(run.CurvePictures(QSize(320, 240), QStringLiteral("png")));
  EXPECT_FALSE(run.FramePictures(o));
  EXPECT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
  EXPECT_TRUE(run.Written().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// The folder taken away while a series is written: one message names the file that failed and
// says that the series stopped there, with the files that were not written.
TEST_F(ExportWritersTest, ASeriesCutOffPartWayTellsWhichFilesWereNotWritten) {
  TExportPageOptions o;
  o.Step = 5;
  o.FrameSize = QSize(160, 120);
  o.ImageExt = QStringLiteral("png");
  struct Case {
    const char* What;
    const char* Ext;
    std::function<bool(TExportRun&)> Export;
    bool AtTheLast;  // the folder goes before the last file, else before the fourth
  };
  const std::vector<Case> cases{
      {"dxf", "dxf", [&](TExportRun& r) { return r.Drawings(o, false); }, false},
      {"svg", "svg", [&](TExportRun& r) { return r.Drawings(o, true); }, false},
      {"pictures", "png", [&](TExportRun& r) { return r.FramePictures(o); }, false},
      {"dxf at the last", "dxf", [&](TExportRun& r) { return r.Drawings(o, false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const QString folder = dir.filePath(QStringLiteral("series"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TExportRun run(*w, folder);
    QStringList told;
    run.OnError = [&](const QString& m) { told << m; };
    const QStringList targets = run.FrameTargets(o, QString::fromLatin1(c.Ext));
    ASSERT_GT(targets.size(), 10);
    const qsizetype failAt = c.AtTheLast ? targets.size() - 1 : 3;
    run.BeforeWrite = [&](const QString& f) {
      if (f == targets[failAt]) QDir(folder).removeRecursively();
    };
    EXPECT_FALSE(c.Export(run));
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    const QString& m = told[0];
    EXPECT_EQ(run.Written(), targets.mid(0, failAt));
    EXPECT_TRUE(m.contains(QFileInfo(targets[failAt]).fileName())) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("The series stopped"))) << m.toStdString();
    if (c.AtTheLast) {
      EXPECT_TRUE(m.contains(QFileInfo(targets.last()).fileName() + QStringLiteral(" was not written")))
          << m.toStdString();
    } else {
      EXPECT_TRUE(
          m.contains(QStringLiteral("the %1 files from %2 to %3 were not written")
                         .arg(targets.size() - failAt)
                         .arg(QFileInfo(targets[failAt]).fileName(), QFileInfo(targets.last()).fileName())))
          << m.toStdString();
    }
  }
}

TEST_F(ExportWritersTest, AFixedScaleDrawsMillimetresAsPixels) {
  TExportPageOptions o;
  o.Step = 1000;
  o.ZoomIndex = 3;
  o.Scale = 0.5;
  o.FrameSize = QSize(1200, 900);
  o.ShowValues = false;
  o.ShowTitle = false;
  o.HideWaterMark = true;
  o.HideGrid = true;
  TExportFrameDrawer drawer(*w, o, o.FrameSize);
  const QImage img = drawer.Draw(0);
  const TFrameCalculator& b = *w->Bike();
  const TPointsCollection& p = *b.GetResultPoints(0);
  const double wheelBase = std::abs(p.PointRef(piFW).X - p.PointRef(piRW).X);
  // The wheels are drawn: the drawn width is the wheel base plus a wheel diameter, at half a pixel
  // per millimetre.
  const QRect box = DrawnBox(img);
  EXPECT_GT(box.width(), wheelBase * 0.5);
  EXPECT_LT(box.width(), wheelBase * 0.5 + 800 * 0.5);
}

TEST_F(ExportWritersTest, DxfHoldsTheFramesLinesInMillimetres) {
  TExportPageOptions o;
  o.Frames = false;  // only the window's travel position
  TExportRun run = Run();
  ASSERT_TRUE(run.Drawings(o, false)) << errors.join(u'\n').toStdString();
  ASSERT_EQ(run.Written().size(), 1);
  TDxfLines content;
  DL_Dxf reader;
  ASSERT_TRUE(reader.in(QFile::encodeName(run.Written().first()).toStdString(), &content));
  ASSERT_GT(content.Lines.size(), 10u);
  ASSERT_GT(content.Circles.size(), 1u);
  // The axles' circles sit at their positions in millimetres, y up, measured from the bottom
  // bracket as the grid and the data tables measure.
  const TFrameCalculator& b = *w->Bike();
  const TQvPoint bb = b.OPoints()->PointRef(piBB);
  const TQvPoint rw = b.GetResultPoints(w->View().RearPos())->PointRef(piRW);
  const TQvPoint fw = b.GetResultPoints(w->View().RearPos())->PointRef(piFW);
  bool rear = false, front = false;
  for (const DL_CircleData& c : content.Circles) {
    if (std::hypot(c.cx - (rw.X - bb.X), c.cy - (rw.Y - bb.Y)) < 3) rear = true;
    if (std::hypot(c.cx - (fw.X - bb.X), c.cy - (fw.Y - bb.Y)) < 3) front = true;
  }
  EXPECT_TRUE(rear);
  EXPECT_TRUE(front);
  // The header's extents are the drawing's: as wide as what is drawn, a little higher for the
  // title above and the watermark below.
  ASSERT_TRUE(content.ExtMin && content.ExtMax);
  const QRectF ext(*content.ExtMin, *content.ExtMax);
  EXPECT_NEAR(ext.left(), content.Geometry.left(), 1.0);
  EXPECT_NEAR(ext.right(), content.Geometry.right(), 1.0);
  EXPECT_LE(ext.top(), content.Geometry.top() + 1e-3);
  EXPECT_GE(ext.bottom(), content.Geometry.bottom() - 1e-3);
  EXPECT_LT(ext.height(), content.Geometry.height() * 1.15);
  const QRectF wheels = WheelsBox(b, w->View().RearPos()).translated(-bb.X, -bb.Y);
  EXPECT_LE(ext.left(), wheels.left() + 1.0);
  EXPECT_GE(ext.right(), wheels.right() - 1.0);
}

// A series of drawings can be stacked in a CAD program or a browser: every frame has the same page,
// with a margin round all of them, and the same origin; the files sort in the order of the travel.
TEST_F(ExportWritersTest, ADrawingSeriesSharesOnePageAndOrigin) {
  TExportPageOptions o;
  o.Step = 20;
  const TFrameCalculator& b = *w->Bike();
  const TQvPoint bb = b.OPoints()->PointRef(piBB);
  for (const bool svg : {false, true}) {
    SCOPED_TRACE(svg ? "svg" : "dxf");
    QDir(dir.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    TExportRun run = Run();
    ASSERT_TRUE(run.Drawings(o, svg)) << errors.join(u'\n').toStdString();
    const QList<int> positions = ExportTravelPositions(20, FullTravel());
    ASSERT_GE(positions.size(), 4);
    ASSERT_EQ(run.Written().size(), positions.size());
    QStringList byName = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QStringList written;
    for (const QString& f : run.Written()) written << QFileInfo(f).fileName();
    EXPECT_EQ(byName, written);
    EXPECT_TRUE(
        written.first().endsWith(svg ? QStringLiteral("_frame_000.svg") : QStringLiteral("_frame_000.dxf")))
        << written.first().toStdString();
    if (svg) {
      std::optional<QRectF> page;
      for (const QString& f : run.Written()) {
        QSvgRenderer r(f);
        ASSERT_TRUE(r.isValid()) << f.toStdString();
        if (!page) page = r.viewBoxF();
        EXPECT_EQ(r.viewBoxF(), *page) << f.toStdString();
        EXPECT_EQ(SvgDocumentSizeMM(f), SvgDocumentSizeMM(run.Written().first())) << f.toStdString();
      }
      continue;
    }
    std::optional<QRectF> page;
    QRectF all;
    for (qsizetype i = 0; i < positions.size(); ++i) {
      const QString f = run.Written()[i];
      TDxfLines content;
      DL_Dxf reader;
      ASSERT_TRUE(reader.in(QFile::encodeName(f).toStdString(), &content)) << f.toStdString();
      ASSERT_TRUE(content.LimMin && content.LimMax) << f.toStdString();
      const QRectF limits(*content.LimMin, *content.LimMax);
      if (!page) page = limits;
      EXPECT_EQ(limits, *page) << f.toStdString();
      all |= content.Geometry;
      // The rear axle at its travel, measured from the bottom bracket.
      const TQvPoint rw = b.GetResultPoints(positions[i])->PointRef(piRW);
      bool rear = false;
      for (const DL_CircleData& c : content.Circles)
        if (std::hypot(c.cx - (rw.X - bb.X), c.cy - (rw.Y - bb.Y)) < 3) rear = true;
      EXPECT_TRUE(rear) << f.toStdString();
    }
    // No wheel touches the page's edge.
    EXPECT_NEAR(all.left() - page->left(), kDrawingPageMarginMM, 1.0);
    EXPECT_NEAR(page->right() - all.right(), kDrawingPageMarginMM, 1.0);
    EXPECT_GE(all.top() - page->top(), kDrawingPageMarginMM - 1.0);
    EXPECT_GE(page->bottom() - all.bottom(), kDrawingPageMarginMM - 1.0);
  }
}

// A drawing's texts take the room they are drawn in: with a long title the page still ends a margin
// past the drawing, and the watermark ends at the bike's right edge in every frame. A DXF reader
// draws each text as wide as the SVG does, whatever its fonts.
TEST_F(ExportWritersTest, ALongTitleAndTheMarkKeepToTheDrawing) {
  w->Bike()->BrandName = QStringLiteral("Mountain Works Enduro Prototype");
  w->Bike()->ModelName = QStringLiteral("Long Travel Carbon Frame, Size L, 29er");
  ASSERT_EQ(w->Bike()->GetName().size(), 70);
  TExportPageOptions o;
  o.Step = 1000;  // top-out and full travel
  // Each variant in a folder of its own: the files of a series, in the travel's order.
  const auto exportAs = [&](const char* name, bool svg, bool title, bool mark) {
    const QString folder = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(QDir().mkpath(folder));
    TExportRun run(*w, folder);
    run.OnError = [this](const QString& m) { errors << m; };
    TExportPageOptions v = o;
    v.ShowTitle = title;
    v.HideWaterMark = !mark;
    EXPECT_TRUE(run.Drawings(v, svg)) << errors.join(u'\n').toStdString();
    return run.Written();
  };
  const QStringList bare = exportAs("bare", true, false, false),
                    marked = exportAs("marked", true, false, true), full = exportAs("full", true, true, true);
  ASSERT_EQ(full.size(), 2);
  ASSERT_EQ(bare.size(), full.size());
  ASSERT_EQ(marked.size(), full.size());
  // At one pixel per millimetre, every variant placed in the page of the full one.
  const QRectF page = QSvgRenderer(full[0]).viewBoxF();
  const auto render = [&](const QString& file) {
    QImage img(int(std::ceil(page.width())), int(std::ceil(page.height())), QImage::Format_RGB32);
    img.fill(Qt::white);
    QSvgRenderer r(file);
    QPainter p(&img);
    r.render(&p, r.viewBoxF().translated(-page.topLeft()));
    return img;
  };
  const auto changed = [](const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  };
  // The bike's ink over the series: the frames share the title's and the mark's places.
  QRect bikes;
  for (const QString& f : bare) bikes |= DrawnBox(render(f));
  double titleWidthMM = 0;
  for (qsizetype i = 0; i < full.size(); ++i) {
    SCOPED_TRACE(QFileInfo(full[i]).fileName().toStdString());
    const QImage bike = render(bare[i]), withMark = render(marked[i]), all = render(full[i]);
    const QRect markInk = changed(bike, withMark), titleInk = changed(withMark, all);
    ASSERT_FALSE(markInk.isEmpty());
    ASSERT_FALSE(titleInk.isEmpty());
    EXPECT_GT(markInk.top(), bikes.bottom() - 2);
    EXPECT_LT(titleInk.bottom(), bikes.top() + 2);
    EXPECT_NEAR(markInk.right(), bikes.right(), 4);
    EXPECT_NEAR(titleInk.left(), bikes.left(), 4);
    // The page ends a margin past whatever reaches furthest.
    const QRect ink = DrawnBox(all);
    EXPECT_NEAR(all.width() - 1 - ink.right(), kDrawingPageMarginMM, 4);
    EXPECT_NEAR(ink.left(), kDrawingPageMarginMM, 4);
    titleWidthMM = titleInk.width();
  }

  // The DXF: every text fitted between its base line's ends, the mark's end on the bike's right
  // edge, the title as wide as the SVG draws it, and extents that end where the drawing ends.
  const QStringList dxfs = exportAs("dxf", false, true, true);
  ASSERT_EQ(dxfs.size(), 2);
  const std::string title = w->Bike()->GetName().toStdString(), mark = "Made with Quivert";
  const auto textBox = [](const DL_TextData& t) {
    return QRectF(QPointF(t.ipx, t.ipy), QPointF(t.apx, t.apy + t.height));
  };
  std::vector<TDxfLines> contents(2);
  QRectF bikeBox;  // the bike's lines and texts over the series
  for (qsizetype i = 0; i < dxfs.size(); ++i) {
    TDxfLines& content = contents[size_t(i)];
    DL_Dxf reader;
    ASSERT_TRUE(reader.in(QFile::encodeName(dxfs[i]).toStdString(), &content));
    bikeBox |= content.Geometry;
    for (const DL_TextData& t : content.Texts)
      if (t.text != title && t.text != mark) bikeBox |= textBox(t);
  }
  for (const TDxfLines& content : contents) {
    QRectF drawn = content.Geometry;
    int found = 0;
    for (const DL_TextData& t : content.Texts) {
      EXPECT_EQ(t.hJustification, 5) << t.text;
      EXPECT_GT(t.apx, t.ipx) << t.text;
      drawn |= textBox(t);
      if (t.text == mark) {
        ++found;
        EXPECT_NEAR(t.apx, bikeBox.right(), 0.5);
      } else if (t.text == title) {
        ++found;
        EXPECT_NEAR(t.ipx, bikeBox.left(), 0.5);
        EXPECT_NEAR(t.apx - t.ipx, titleWidthMM, 0.03 * titleWidthMM + 4);
      }
    }
    EXPECT_EQ(found, 2);
    ASSERT_TRUE(content.ExtMin && content.ExtMax && content.LimMax);
    EXPECT_NEAR(content.ExtMin->x(), drawn.left(), 0.5);
    EXPECT_NEAR(content.ExtMax->x(), drawn.right(), 0.5);
    EXPECT_NEAR(content.LimMax->x() - std::max(drawn.right(), bikeBox.right()), kDrawingPageMarginMM, 0.5);
  }
}

TEST_F(ExportWritersTest, SvgParsesAndRendersTheBike) {
  TExportPageOptions o;
  o.Step = 100;
  TExportRun run = Run();
  ASSERT_TRUE(run.Drawings(o, true)) << errors.join(u'\n').toStdString();
  ASSERT_EQ(run.Written().size(), ExportTravelPositions(100, FullTravel()).size());
  QSvgRenderer svg(run.Written().first());
  ASSERT_TRUE(svg.isValid());
  // The document is the drawing in millimetres: its size is its view box, which holds the wheels
  // and little else.
  const QRectF box = svg.viewBoxF();
  const QSizeF size = SvgDocumentSizeMM(run.Written().first());
  EXPECT_NEAR(size.width(), box.width(), 0.2);
  EXPECT_NEAR(size.height(), box.height(), 0.2);
  const QRectF wheels = WheelsBox(*w->Bike(), 0);
  EXPECT_GE(box.width(), wheels.width() - 1.0);
  EXPECT_LT(box.width(), wheels.width() * 1.3);
  EXPECT_GE(box.height(), wheels.height() - 1.0);
  QImage img(600, 450, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  svg.render(&p);
  p.end();
  // Rendered into a page of its own proportions, the bike fills it.
  const QRect drawn = DrawnBox(img);
  EXPECT_GT(drawn.width(), 540) << drawn.width();
}

TEST_F(ExportWritersTest, ProtectedBikesRefuseTablesAndDrawings) {
  w->Bike()->Protection = plHideValues;
  TCSVExportSettings s;
  s.Step = 10;
  s.Content.Include(ccLevRatio);
  s.ColWidth = 10;
  TExportRun run = Run();
  EXPECT_FALSE(run.DataTables(s));
  EXPECT_FALSE(run.Drawings(TExportPageOptions(), false));
  EXPECT_FALSE(run.Drawings(TExportPageOptions(), true));
  EXPECT_EQ(errors.size(), 3);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  w->Bike()->Protection = plNone;
}

TEST_F(ExportWritersTest, TheNamedAuthorExportsTheHiddenValues) {
  TFrameCalculator& b = *w->Bike();
  b.Protection = plHideValues;
  b.Author = QStringLiteral("Ann");
  b.AuthorEMail = QStringLiteral("ann@example.org");
  SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("name"), QStringLiteral("Ann"));
  SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("email"),
                            QStringLiteral("ann@example.org"));
  TCSVExportSettings s;
  s.Step = 10;
  s.Content.Include(ccLevRatio);
  s.ColWidth = 10;
  TExportRun run = Run();
  EXPECT_TRUE(run.DataTables(s)) << errors.join(u'\n').toStdString();
  EXPECT_EQ(run.Written().size(), 1);
  SettingsIni().EraseSection(QStringLiteral("Authorize"));
  b.Protection = plNone;
}

TEST_F(ExportWritersTest, NamesStayInTheFolder) {
  w->Bike()->BrandName = QStringLiteral("../..");
  w->Bike()->ModelName = QStringLiteral("a/b:c");
  TExportRun run = Run();
  EXPECT_EQ(QFileInfo(run.Target(QStringLiteral("_x.csv"))).absolutePath(), QDir(dir.path()).absolutePath());
  EXPECT_FALSE(run.BaseName().contains(u'/'));
  EXPECT_FALSE(run.BaseName().startsWith(u'.'));
}

TEST_F(ExportWritersTest, MovieHasTheFramesAndSize) {
  if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) GTEST_SKIP() << "no ffprobe";
  TMovieMaker mm(nullptr, QString(), QStringLiteral("Software\\QuivertTest\\ExportMovie"), QString());
  mm.SetSaveSettingsToRegistry(false);
  mm.SetFormat(ftMP4, 0);
  mm.OnErrorMessage = [this](const QString& m) { errors << m; };
  TExportPageOptions o;
  o.FrameSize = QSize(642, 481);
  o.Rebound = false;
  o.AnimSpeed = 2;
  TExportRun run = Run();
  ASSERT_TRUE(run.Movie(o, mm)) << errors.join(u'\n').toStdString() << mm.ConverterLog().toStdString();
  const QString movie = run.Target(QStringLiteral(".mp4"));
  ASSERT_TRUE(run.Written().contains(movie));
  QProcess p;
  p.start(QStringLiteral("ffprobe"),
          {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
           "stream=width,height,nb_read_frames,r_frame_rate", "-of", "default=nw=1", movie});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(out.contains(QStringLiteral("width=644"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("height=482"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("nb_read_frames=%1").arg(FullTravel() + 1))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("r_frame_rate=10/1"))) << out.toStdString();
}

TEST(ExportDrawingBounds, ShapesGiveTheirBox) {
  std::vector<TRecordedShape> shapes;
  EXPECT_TRUE(RecordedShapesBounds(shapes).isNull());
  TRecordedShape line;
  line.Points = {TDrawCoordPoint::Create(10, 20), TDrawCoordPoint::Create(30, 5)};
  shapes.push_back(line);
  const auto round = [](TRecordedShape::TKind kind, float cx, float cy, float r, float a1, float a2) {
    TRecordedShape c;
    c.Kind = kind;
    c.CX = cx;
    c.CY = cy;
    c.R = r;
    c.A1 = a1;
    c.A2 = a2;
    return c;
  };
  shapes.push_back(round(TRecordedShape::skCircle, 100, 50, 10, 0, 0));
  // A quarter arc from 0 to 90 degrees (y down) reaches right and down only.
  shapes.push_back(round(TRecordedShape::skArc, 0, 100, 20, 0, float(std::numbers::pi / 2)));
  const QRectF box = RecordedShapesBounds(shapes);
  EXPECT_NEAR(box.left(), 0, 1e-4);
  EXPECT_DOUBLE_EQ(box.top(), 5);
  EXPECT_DOUBLE_EQ(box.right(), 110);
  EXPECT_NEAR(box.bottom(), 120, 1e-4);
}

TEST(ExportNames, LongNamesAreCutToWhatFileSystemsTake) {
  struct Case {
    QString Name;
    qsizetype WantChars;
  };
  const QString smile = QString::fromUcs4(U"\U0001F600");  // four bytes, two UTF-16 units
  for (const Case& c : {Case{QString(250, u'x'), 200}, Case{QString(250, QChar(0xE9)), 100},
                        Case{smile.repeated(60), 100}, Case{QStringLiteral("Trail 2.0"), 9}}) {
    const QString cut = ShortenedBaseName(c.Name);
    EXPECT_EQ(cut.size(), c.WantChars);
    EXPECT_LE(cut.toUtf8().size(), 200);
    EXPECT_TRUE(c.Name.startsWith(cut));
  }
}

TEST_F(ExportWritersTest, ABikeWithAVeryLongNameIsExported) {
  w->Bike()->BrandName = QString(250, u'B');
  TCSVExportSettings s;
  s.Step = 50;
  s.Content.Include(ccLevRatio);
  s.ColWidth = 10;
  TExportPageOptions o;
  o.Frames = false;
  TExportRun run = Run();
  EXPECT_TRUE(run.DataTables(s));
  EXPECT_TRUE(run.Drawings(o, true));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  ASSERT_EQ(run.Written().size(), 2);
  for (const QString& f : run.Written()) EXPECT_LE(QFileInfo(f).fileName().toUtf8().size(), 255);
}

TEST_F(ExportWritersTest, AFullDiskKeepsTheOldFilesAndSaysSo) {
  TCSVExportSettings s;
  s.Step = 1;
  s.Content.Include(ccGeometry);
  s.Content.Include(ccLevRatio);
  s.ColWidth = 10;
  TExportPageOptions o;
  o.Step = 1000;
  o.FrameSize = QSize(320, 240);
  o.ImageExt = QStringLiteral("png");
  struct Case {
    const char* What;
    std::function<bool(TExportRun&)> Export;
  };
  const std::vector<Case> cases{
      {"tables", [&](TExportRun& r) { return r.DataTables(s); }},
      {"pictures", [&](TExportRun& r) { return r.FramePictures(o); }},
      {"svg", [&](TExportRun& r) { return r.Drawings(o, true); }},
      {"dxf", [&](TExportRun& r) { return r.Drawings(o, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    errors.clear();
    TExportRun first = Run();
    ASSERT_TRUE(c.Export(first)) << errors.join(u'\n').toStdString();
    std::vector<QByteArray> old;
    for (const QString& f : first.Written()) old.push_back(ReadAll(f));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    TExportRun again = Run();
    bool ok = true;
    {
      const testsupport::TFileSizeLimit full(100);
      ok = c.Export(again);
    }
    EXPECT_FALSE(ok);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().contains(QFileInfo(first.Written().first()).fileName()))
        << errors.last().toStdString();
    for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(ReadAll(first.Written()[qsizetype(i)]), old[i]);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
  }
}

TEST_F(ExportWritersTest, ALinkOrPipeAtAnExportNameIsNeverWrittenThrough) {
  TCSVExportSettings s;
  s.Step = 50;
  s.Content.Include(ccLevRatio);
  s.ColWidth = 10;
  std::vector<testsupport::TOddFile> odd = testsupport::NonRegularFiles();
  odd.push_back({"link to a file", [](const QString& p) {
                   return testsupport::MakeFileWith(p + ".target", "kept") && QFile::link(p + ".target", p);
                 }});
  for (const testsupport::TOddFile& f : odd) {
    SCOPED_TRACE(f.what);
    QTemporaryDir folder;
    TExportRun run(*w, folder.path());
    run.OnError = [this](const QString& m) { errors << m; };
    run.AskReplace = [](const QStringList&) { return true; };
    errors.clear();
    const QString table = run.Target(QStringLiteral("_LeverageRatio.csv"));
    ASSERT_TRUE(f.make(table));
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    EXPECT_FALSE(run.DataTables(s));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QFileInfo(table).fileName())) << errors[0].toStdString();
    EXPECT_TRUE(run.Written().isEmpty());
    // Nothing new in the folder, nothing where a link points.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    if (QFileInfo(table + ".target").isFile()) {
      EXPECT_EQ(ReadAll(table + ".target"), "kept");
    }
  }
}

// The Horst-link sample's drawings at top-out and its data tables stay in the build folder, and a
// real SVG renderer and a real DXF reader show them at the bike's size.
TEST_F(ExportWritersTest, SamplesOpenAtTheBikesSizeInOtherPrograms) {
  const QString horstFile = projectwindowtests::SampleBikeFiles().value(3);
  ASSERT_TRUE(horstFile.contains(QStringLiteral("Horst"))) << horstFile.toStdString();
  TProjectWindow* horst = projectwindowtests::OpenShownWindow(horstFile);
  ASSERT_NE(horst, nullptr);
  // Written and read in a folder of this run's own: runs at once would remove or replace each
  // other's files.
  const QString samples = dir.path();
  TExportRun run(*horst, samples);
  run.OnError = [this](const QString& m) { errors << m; };
  TExportPageOptions o;
  o.Step = 10000;  // top-out and full travel
  TCSVExportSettings s;
  s.Step = 10;
  for (int c = 0; c <= ccAntirise; ++c) s.Content.Include(TCSVExportContent(c));
  s.ColWidth = 10;
  ASSERT_TRUE(run.Drawings(o, true) && run.Drawings(o, false) && run.DataTables(s))
      << errors.join(u'\n').toStdString();
  const QString svg = run.Target(QStringLiteral("_frame_000.svg")),
                dxf = run.Target(QStringLiteral("_frame_000.dxf"));
  const TQvPoint bb = horst->Bike()->OPoints()->PointRef(piBB);
  // The drawings measure from the bottom bracket.
  const QRectF wheels = WheelsBox(*horst->Bike(), 0).translated(-bb.X, -bb.Y);

  // rsvg-convert at 25.4 dots per inch: one pixel per millimetre.
  const QString png = samples + QStringLiteral("/rsvg_frame_0.png");
  const auto rendered = RunTool(QStringLiteral("/usr/bin/rsvg-convert"),
                                {QStringLiteral("--dpi-x=25.4"), QStringLiteral("--dpi-y=25.4"),
                                 QStringLiteral("--background-color=white"), QStringLiteral("-o"), png, svg});
  if (!rendered) {
    ADD_FAILURE() << "rsvg-convert is not installed (librsvg2-bin; scripts/setup)";
  } else {
    const QImage img(png);
    EXPECT_GE(img.width(), wheels.width() - 2);
    EXPECT_LT(img.width(), wheels.width() * 1.3);
    EXPECT_GT(DrawnBox(img).width(), img.width() * 9 / 10);
  }

  // ezdxf: the header's extents hold every entity by its own measure, the title and the watermark
  // included, and little more.
  const char* script =
      "import sys, ezdxf, ezdxf.bbox\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "errors = len(doc.audit().errors)\n"
      "msp = doc.modelspace()\n"
      "marks = [e for e in msp if e.dxftype() == 'TEXT' and e.dxf.text == 'Made with Quivert']\n"
      "box = ezdxf.bbox.extents(msp)\n"
      "lo, hi = doc.header['$EXTMIN'], doc.header['$EXTMAX']\n"
      "print(errors, len(marks), lo[0], lo[1], hi[0], hi[1], box.extmin.x, box.extmin.y, box.extmax.x, "
      "box.extmax.y)\n";
  const auto read =
      RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), dxf});
  if (!read) {
    ADD_FAILURE() << "python3 is not installed";
  } else {
    const QStringList v = read->split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(v.size(), 10) << read->toStdString() << " (python3-ezdxf; scripts/setup)";
    EXPECT_EQ(v[0].toInt(), 0);
    EXPECT_EQ(v[1].toInt(), 1);  // the watermark is there to be measured
    const QRectF header(QPointF(v[2].toDouble(), v[3].toDouble()), QPointF(v[4].toDouble(), v[5].toDouble()));
    const QRectF drawn(QPointF(v[6].toDouble(), v[7].toDouble()), QPointF(v[8].toDouble(), v[9].toDouble()));
    EXPECT_LE(header.left(), drawn.left() + 0.01);
    EXPECT_GE(header.right(), drawn.right() - 0.01);
    EXPECT_LE(header.top(), drawn.top() + 0.01);
    EXPECT_GE(header.bottom(), drawn.bottom() - 0.01);
    EXPECT_NEAR(header.left(), drawn.left(), 1.0);
    EXPECT_LE(header.right(), drawn.right() + 1.0);
    EXPECT_LE(header.left(), wheels.left() + 1.0);
    EXPECT_GE(header.right(), wheels.right() - 1.0);
  }
  EXPECT_TRUE(QFileInfo::exists(run.Target(QStringLiteral("_AntiSquat.csv"))));
  // Kept in the build folder, to be opened in other programs by hand.
  for (const QString& file : QDir(samples).entryList(QDir::Files))
    KeepInBuildFolder(samples + u'/' + file, file, QStringLiteral(QUIVERT_EXPORT_SAMPLES_DIR));
}

}  // namespace
