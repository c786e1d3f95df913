#include "dialogs/export_writers.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <gtest/gtest.h>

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
#include <cmath>
#include <vector>

#include "bikemodel/csv_in_out.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/movie_maker.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/settings_store.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"

namespace {

using projectwindowtests::DrawnBox;

struct TDxfLines : DL_CreationAdapter {
  std::vector<DL_LineData> Lines;
  std::vector<DL_CircleData> Circles;
  std::vector<std::string> Layers;
  void addLine(const DL_LineData& d) override { Lines.push_back(d); }
  void addCircle(const DL_CircleData& d) override { Circles.push_back(d); }
  void addLayer(const DL_LayerData& d) override { Layers.push_back(d.name); }
};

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
  TExportPageOptions o;
  o.Step = 50;
  o.FrameSize = QSize(800, 600);
  o.ImageExt = QStringLiteral("jpg");
  TExportRun run = Run();
  ASSERT_TRUE(run.FramePictures(o)) << errors.join(u'\n').toStdString();
  const QList<int> positions = ExportTravelPositions(50, FullTravel());
  ASSERT_EQ(run.Written().size(), positions.size());
  EXPECT_EQ(positions.last(), w->Bike()->CalcRTravel);
  QRect first;
  for (int x : positions) {
    const QString f = run.Target(QStringLiteral("_frame_%1.jpg").arg(x));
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
  QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
  const QString kept = QStringLiteral(QUIVERT_PICTURE_DIR "/export_frame.jpg");
  QFile::remove(kept);
  QFile::copy(run.Written()[run.Written().size() / 2], kept);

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
  // The rear axle's circles sit at its design position (millimetres, y up, origin of the bike).
  const TFrameCalculator& b = *w->Bike();
  const TQvPoint rw = b.GetResultPoints(w->View().RearPos())->PointRef(piRW);
  const TQvPoint fw = b.GetResultPoints(w->View().RearPos())->PointRef(piFW);
  bool rear = false, front = false;
  for (const DL_CircleData& c : content.Circles) {
    if (std::hypot(c.cx - rw.X, c.cy - rw.Y) < 3) rear = true;
    if (std::hypot(c.cx - fw.X, c.cy - fw.Y) < 3) front = true;
  }
  EXPECT_TRUE(rear);
  EXPECT_TRUE(front);
}

TEST_F(ExportWritersTest, SvgParsesAndRendersTheBike) {
  TExportPageOptions o;
  o.Step = 100;
  TExportRun run = Run();
  ASSERT_TRUE(run.Drawings(o, true)) << errors.join(u'\n').toStdString();
  ASSERT_EQ(run.Written().size(), ExportTravelPositions(100, FullTravel()).size());
  QSvgRenderer svg(run.Written().first());
  ASSERT_TRUE(svg.isValid());
  QImage img(600, 450, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  svg.render(&p);
  p.end();
  EXPECT_GT(DrawnBox(img).width(), 200);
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

}  // namespace
