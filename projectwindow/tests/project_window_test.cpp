#include "projectwindow/project_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "appframe/graph_widget.h"
#include "appframe/hint_window2.h"
#include "appframe/idle_manager.h"
#include "appframe/picture_provider.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "bikepicture/tests/test_pictures.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing.h"
#include "drawing/graph_draw.h"
#include "drawing/graph_item.h"
#include "drawing/num_mode.h"
#include "foundation/crash_report_setup.h"
#include "foundation/elem_poly.h"
#include "foundation/enum_helper.h"
#include "foundation/language_handler.h"
#include "foundation/pt_index.h"
#include "foundation/tests/section_recorder.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/limited_splitter.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/redraw_requests.h"
#include "projectwindow/tests/curve_hover.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/log_capture.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"

namespace {

using projectwindowtests::WaitUntil;

// Lets the idle tasks of every project window run out.
void Settle() {
  for (int i = 0; i < ProjectWindowCount(); ++i) projectwindowtests::Settle(GetProjectWindow(i));
}

// How many pixels of Picture are within a few steps of the curve colour C (red in the low byte).
int PixelsOfColour(const QImage& Picture, TColor C) {
  const QColor want(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
  int n = 0;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x) {
      const QColor c = QColor::fromRgb(Picture.pixel(x, y));
      if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
              std::abs(c.blue() - want.blue()) <
          30)
        ++n;
    }
  return n;
}

// The first sample bike whose link mode passes Wanted; empty when none does.
QString SampleBikeWithLinkMode(const std::function<bool(int)>& Wanted) {
  for (const QString& f : projectwindowtests::SampleBikeFiles()) {
    TFrameCalculator bike;
    if (bike.LoadFromFile(f, false, true) && Wanted(bike.LinkMode())) return f;
  }
  return {};
}

class ProjectWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  }
  static void TearDownTestSuite() { CloseBitmapLib(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }

  // Opens, shows and waits until the after-load processing drew the first frame.
  TProjectWindow* OpenShown(const QString& file) {
    TProjectWindow* w = projectwindowtests::OpenShownWindow(file);
    if (w) Settle();
    return w;
  }
  // The windows take their pictures from the icon archive, as in the program, while it lives.
  struct TArchivePictures {
    TArchivePictures() {
      SetPictureProvider([](const QString& name) {
        const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
        return picture ? QImage(*picture) : QImage();
      });
    }
    ~TArchivePictures() { SetPictureProvider(nullptr); }
  };
  // Opens file with the window-settings line, shows it at size and waits for its first drawing.
  static TProjectWindow* OpenAt(const QString& file, QSize size, const QString& line = QString()) {
    TProjectWindow* w = TProjectWindow::OpenFile(file, line);
    if (!w) return nullptr;
    w->resize(size);
    w->show();
    WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; });
    return w;
  }
};

TEST_F(ProjectWindowTest, TheWindowsLifeIsLoggedFromItsFirstShowToItsClose) {
  testsupport::TLogCapture log;
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles()[projectwindowtests::kFourBar]);
  ASSERT_NE(w, nullptr);
  w->OnShow1();
  w->AfterProgramStartup();
  const QString caption = w->windowTitle();
  ASSERT_FALSE(caption.isEmpty());
  w->close();
  EXPECT_FALSE(IsProjectWindow(w));
  const QString text = log.Text();
  qsizetype at = 0;
  for (const QString& line :
       {QStringLiteral("project show start"), QStringLiteral("project show end"),
        QStringLiteral("AfterProgramStartup ") + caption, QStringLiteral("project closeQ uninit start"),
        QStringLiteral("project closeQ uninit end"), QStringLiteral("project close start"),
        QStringLiteral("project close end")}) {
    const qsizetype i = text.indexOf(line, at);
    EXPECT_GE(i, at) << line.toStdString() << " in order in\n" << text.toStdString();
    if (i >= 0) at = i;
  }
  delete w;
}

// While a window goes away (its parts and its child windows too) no crash dialog shows; afterwards
// the switch is as it was.
// The processing after a load asks for the first frame, which a window not shown yet cannot draw. It
// is drawn once the window shows, however long after (on a busy machine, the show may come after a
// waiting frame is forced, and the frame then asked for ahead of the window counting as shown).
TEST_F(ProjectWindowTest, AFrameAskedForBeforeTheWindowShowsIsDrawnOnceItShows) {
  TProjectWindow* w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles()[projectwindowtests::kFourBar]);
  ASSERT_NE(w, nullptr);
  w->resize(1000, 650);
  const QString own = w->IdleTaskName(QString());
  const auto ownTasksDone = [&own] {
    const QStringList names = GetIdleManager()->SingleTaskNames();
    return !GetIdleManager()->LongTaskInHand() &&
           std::none_of(names.begin(), names.end(), [&own](const QString& n) { return n.startsWith(own); });
  };
  ASSERT_TRUE(WaitUntil([&] { return w->Bike()->Calculated && ownTasksDone(); }));
  EXPECT_EQ(w->DrawCounter(), 0);
  QElapsedTimer sinceAsked;
  sinceAsked.start();
  WaitUntil([&] { return sinceAsked.elapsed() > 2 * TRedrawRequests::kForceAfterMs; });
  w->show();
  EXPECT_TRUE(WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; }));
}

TEST_F(ProjectWindowTest, DestroyingAWindowSwitchesTheCrashDialogOffForTheDuration) {
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before);
    SetCrashDialogEnabled(before);
    TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
    ASSERT_NE(w, nullptr);
    std::optional<bool> whileGoing;
    auto* part = new QObject(w);
    QObject::connect(part, &QObject::destroyed, [&whileGoing] { whileGoing = GetCrashDialogEnabled(); });
    delete w;
    ASSERT_TRUE(whileGoing.has_value());
    EXPECT_FALSE(*whileGoing);
    EXPECT_EQ(GetCrashDialogEnabled(), before);
  }
  SetCrashDialogEnabled(true);
}

// The window's creation, its showing, its frames, its control updates and its captions are timed
// sections, each closed again.
TEST_F(ProjectWindowTest, CreationShowingDrawingControlsAndCaptionsAreTimedSections) {
  const TSectionRecorder sections;
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  w->OnShow1();
  w->DoUpdateControls();
  for (const TAnalTimeKind kind : {tCreateWnd, tFormShow, tDraw, tUpdateControls, tLoadCaptions})
    EXPECT_GE(sections.Pairs(kind), 1) << TEnum::NameOf(kind, true).toStdString();
  delete w;
}

TEST_F(ProjectWindowTest, EverySampleBikeOpensWithItsPictureValuesAndGraphs) {
  const QStringList files = projectwindowtests::SampleBikeFiles();
  ASSERT_EQ(files.size(), 20);
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    TProjectWindow* w = OpenShown(f);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Bike()->Calculated);
    EXPECT_FALSE(w->Bike()->Error());
    EXPECT_EQ(w->CalcCount(), 1);
    EXPECT_GE(w->DrawCounter(), 1);
    // The bike is on the picture: the tyres below their axles, where the frame's tables put them.
    const QImage& pic = w->BikePicture();
    ASSERT_FALSE(pic.isNull());
    const TBikeDrawResult& drawn = w->LastDraw();
    ASSERT_TRUE(drawn.DrawSuccess);
    ASSERT_NE(drawn.DrawPointsScreen, nullptr);
    ASSERT_NE(drawn.DrawPointsRealCoord, nullptr);
    const auto tyreBelow = [&](TPointIndex axle, double outer, double inner) {
      const TQvPoint p = drawn.DrawPointsScreen->Get3(axle);
      return QPoint(int(p.X), int(p.Y + (outer + inner) / 2 * w->View().Viewport().Zoom));
    };
    for (const QPoint at :
         {tyreBelow(piRW, w->Bike()->GetRWheelOuterRadius(), w->Bike()->GetRWheelInnerRadius()),
          tyreBelow(piFW, w->Bike()->GetFWheelOuterRadius(), w->Bike()->GetFWheelInnerRadius())}) {
      ASSERT_TRUE(pic.rect().contains(at))
          << at.x() << "," << at.y() << " in " << pic.width() << "x" << pic.height() << " host "
          << w->BikeImageControl()->width() << "x" << w->BikeImageControl()->height();
      EXPECT_NE(QColor(pic.pixel(at)), QColor(Qt::white)) << at.x() << "," << at.y();
    }
    // The current values panel is drawn over the bike.
    EXPECT_TRUE(w->CurrValuesRect().width() > 30);
    EXPECT_NE(QColor(pic.pixel(w->CurrValuesRect().left() + 3, w->CurrValuesRect().top() + 3)),
              QColor(Qt::white));
    ASSERT_FALSE(w->CurrValueNames().isEmpty());
    EXPECT_TRUE(w->CurrValueNames().first().startsWith(w->Bike()->GetLinkModeName().left(10)));
    EXPECT_TRUE(w->CurrValueNames().contains("VertRT"));
    // Every graph of the list carries its curves, each a table of this bike's results.
    const TGraphContentSet& g = w->GraphContent();
    for (int s = 0; s < kGraphSlotCount; ++s) {
      if (s == gsForces1 || s == gsNatFreq) {
        EXPECT_FALSE(g[static_cast<size_t>(s)].has_value());
        continue;
      }
      ASSERT_TRUE(g[static_cast<size_t>(s)].has_value()) << s;
      // Without anti-squat through the chain its force graph stays empty.
      if (s != gsAntiSquat2 || w->Bike()->CanCalcAntiSquat(true)) {
        EXPECT_FALSE(g[static_cast<size_t>(s)]->Curves.empty()) << s;
      }
      // The plot of the slot shows exactly those tables.
      const TGraphDraw& plot = w->Graphs().Plot(static_cast<TGraphSlot>(s));
      ASSERT_EQ(plot.ValuesCount(), static_cast<int>(g[static_cast<size_t>(s)]->Curves.size())) << s;
      for (int c = 0; c < plot.ValuesCount(); ++c)
        EXPECT_EQ(plot.GetData(c), g[static_cast<size_t>(s)]->Curves[static_cast<size_t>(c)].Values) << s;
    }
    EXPECT_TRUE(g[gsGeo0]->Curves[0].Values == w->Bike()->DispRes[ShockCompression].get());
    EXPECT_EQ(g[gsGeo0]->Curves[0].Values->Count(), w->Bike()->DispRes[ShockCompression]->Count());
    // The selected graph is on the graph control with its first curve's colour.
    ASSERT_NE(w->CurrentGraph(), nullptr);
    EXPECT_EQ(w->GraphControl()->Graph(), w->CurrentGraph());
    const QImage graph = w->GraphControl()->grab().toImage();
    EXPECT_GT(PixelsOfColour(graph, w->CurrentGraph()->Item(0).Style.Color), 20);
    delete w;
  }
}

TEST_F(ProjectWindowTest, EveryGraphTabDrawsItsPlotWithItsCurves) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  auto* tabs = w->findChild<QTabBar*>("TabControlGraphs");
  ASSERT_NE(tabs, nullptr);
  for (int t = 0; t < tabs->count(); ++t) {
    SCOPED_TRACE(t);
    tabs->setCurrentIndex(t);
    QImage bm(500, 350, QImage::Format_ARGB32_Premultiplied);
    const QImage before = w->GraphControl()->grab().toImage();
    w->UpdateGraphs(false, &bm);
    const TGraphKindChoice choice = w->SelectedGraph();
    if (!choice.Valid) {
      // Only the tab after pedal kickback has no graph: the picture stays white.
      EXPECT_EQ(w->GraphTabContentIDs.value(t), "MoreInfo");
      EXPECT_EQ(w->CurrentGraph(), nullptr);
      QImage white(bm.size(), bm.format());
      white.fill(Qt::white);
      EXPECT_EQ(bm, white);
      continue;
    }
    if (w->CurrentGraph() == nullptr) {
      // Only a force graph without force results draws nothing.
      EXPECT_EQ(w->SelectedGraphKind(), 0);
      continue;
    }
    EXPECT_EQ(w->CurrentGraph(), &w->Graphs().Plot(choice.Slot));
    EXPECT_GT(PixelsOfColour(bm, w->CurrentGraph()->Item(0).Style.Color), 20) << t;
    SavePicture(bm, QStringLiteral("project_window_graph_%1").arg(t));
    // Drawing into a caller's picture leaves the control alone.
    EXPECT_EQ(w->GraphControl()->grab().toImage(), before);
  }
}

TEST_F(ProjectWindowTest, AnExportFrameDrawsTheBikeWithoutTouchingTheView) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  const TViewport2D vp = w->View().Viewport();
  const int frames = w->DrawCounter();
  QImage dst(640, 480, QImage::Format_ARGB32_Premultiplied);
  dst.fill(Qt::transparent);
  w->DrawQuivertNow(true, &dst);
  EXPECT_EQ(w->DrawCounter(), frames + 1);
  EXPECT_EQ(w->View().Viewport().Zoom, vp.Zoom);
  EXPECT_EQ(w->View().Viewport().DrawWidth, vp.DrawWidth);
  int drawn = 0;
  for (int y = 0; y < dst.height(); y += 4)
    for (int x = 0; x < dst.width(); x += 4)
      if (QColor(dst.pixel(x, y)) != QColor(Qt::white) && qAlpha(dst.pixel(x, y)) > 0) ++drawn;
  EXPECT_GT(drawn, 200);
  SavePicture(dst, QStringLiteral("project_window_export"));
}

TEST_F(ProjectWindowTest, OneChangeGivesOneCalculationOneFrameAndOneGraphRedraw) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  const int calcs = w->CalcCount(), frames = w->DrawCounter(), graphs = w->GraphDrawCount();
  const int undo = w->UndoLevelCount();
  w->UpdateWithUndo(
      0, [w] { w->Bike()->ForceDeg += 1; }, false);
  Settle();
  EXPECT_EQ(w->CalcCount(), calcs + 1);
  EXPECT_EQ(w->DrawCounter(), frames + 1);
  EXPECT_EQ(w->GraphDrawCount(), graphs + 1);
  EXPECT_EQ(w->UndoLevelCount(), undo + 1);
  // A burst of redraw requests gives one frame.
  for (int i = 0; i < 5; ++i) w->DrawQuivert(false);
  Settle();
  EXPECT_EQ(w->DrawCounter(), frames + 2);
}

TEST_F(ProjectWindowTest, TheCalculationTimeIsShown) {
  // Seconds with two decimals, "sec.."; the link modes that iterate (3-6) add ten times their
  // average iterations per position, apart from the seconds.
  for (const bool iterating : {false, true}) {
    SCOPED_TRACE(iterating ? "an iterating link mode" : "a direct link mode");
    const QString file =
        SampleBikeWithLinkMode([iterating](int mode) { return (mode >= 3 && mode <= 6) == iterating; });
    ASSERT_FALSE(file.isEmpty());
    TProjectWindow* w = OpenShown(file);
    ASSERT_NE(w, nullptr);
    auto* info = w->findChild<QLabel*>("lbInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+\\.\\d\\d) sec\\.\\.(?: \\((\\d+)\\))?$"))
            .match(info->text());
    ASSERT_TRUE(m.hasMatch()) << info->text().toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), w->Bike()->CalculationTime / 1000.0, 0.0051);
    EXPECT_EQ(m.hasCaptured(2), iterating) << info->text().toStdString();
    if (iterating) {
      EXPECT_GE(w->Bike()->AvgIter, 1.0f);
      EXPECT_EQ(m.captured(2).toInt(), int(std::lround(w->Bike()->AvgIter * 10)));
    }
    // A picture of the window for a person to look at.
    if (!iterating) SavePicture(w->grab().toImage(), QStringLiteral("project_window"));
    delete w;
  }
}

// A damaged file gives one message with the real reason; the lost characters it also shows are a
// symptom of the damage, not told on their own.
TEST_F(ProjectWindowTest, ADamagedFileOpensNoWindowAndStaysAsItWas) {
  QTemporaryDir dir;
  QFile src(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_TRUE(src.open(QIODevice::ReadOnly));
  const QByteArray sample = src.readAll();
  ASSERT_GT(sample.size(), 9000);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"bytes that are no text", sample.left(300) + QByteArray(200, '\x7f')},
               {"cut to 9000 bytes", sample.left(9000)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath("damaged.qvk");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    QStringList shown;
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      QString text;
      for (QLabel* l : modal->findChildren<QLabel*>()) text += l->text();
      shown << text;
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    const int before = ProjectWindowCount();
    EXPECT_EQ(TProjectWindow::OpenFile(path), nullptr);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(ProjectWindowCount(), before);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("damaged.qvk")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("damaged or cut short") && !shown[0].contains("too new"))
        << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains("characters")) << shown[0].toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), c.bytes);
  }
}

// Numbers near the end of what a double holds in the drivetrain, shock and seat-tube lines: a file
// whose seat tube (or chainring list) cannot be built is refused with its message and left as it
// is; any other opens, calculates and is drawn.
TEST_F(ProjectWindowTest, HugeNumbersInTheDrivetrainShockAndSeatTubeLinesNeverGiveADeadWindow) {
  TFrameCalculator sample;
  ASSERT_TRUE(sample.LoadFromFile(projectwindowtests::SampleBikeFiles().value(0), false, true));
  const QString text = sample.SaveToStringList(smLocalFile)->join(QLatin1Char('\n'));
  const char* const lines[] = {";Shown force case", ";Zero Pos Rear",    ";Zero Pos Front",
                               ";Seat Tube Angle",  ";Seat Tube Length", ";Seat Tube Offset",
                               ";Crank descr",      ";Sprocket descr",   ";Shock coil diameter",
                               ";Shock piggyback",  "; rider mass",      "; rider acc pct"};
  struct TCase {
    const char* line;  // nullptr: all of them
    const char* value;
    bool refused;
  };
  const TCase cases[] = {
      {";Shown force case", "1e308", false},
      {";Zero Pos Rear", "1e308", false},
      {";Zero Pos Front", "-1e308", false},
      {";Seat Tube Angle", "1e308", false},
      {";Seat Tube Length", "1e308", true},
      {";Seat Tube Offset", "-1e308", true},
      {";Crank descr", "1e308", true},
      {";Sprocket descr", "-1e308", false},
      {";Shock coil diameter", "1e308", false},
      {";Shock piggyback", "-1e308", false},
      {"; rider mass", "1e308", false},
      {"; rider acc pct", "-1e308", false},
      {nullptr, "1e308", true},
      {nullptr, "-1e308", true},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("huge.qvk");
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.line ? c.line : "every line") + " " + c.value);
    QString edited = text;
    for (const char* line : lines) {
      if (c.line && QLatin1String(c.line) != QLatin1String(line)) continue;
      const QRegularExpression numbers(QStringLiteral("\n[^\n;]*") + QRegularExpression::escape(line));
      ASSERT_TRUE(edited.contains(numbers));
      edited.replace(numbers, QStringLiteral("\n%1 %1 %1 %1 %1 ").arg(c.value) + line);
    }
    const QByteArray bytes = edited.toUtf8();
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(bytes), bytes.size());
    }
    if (c.refused) {
      QString shown;
      testsupport::TModalDriver driver({[&](QWidget* modal) {
        for (QLabel* l : modal->findChildren<QLabel*>()) shown += l->text();
        if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
      }});
      EXPECT_EQ(TProjectWindow::OpenFile(path), nullptr);
      EXPECT_TRUE(driver.Done());
      EXPECT_TRUE(shown.contains("huge.qvk") && shown.contains("damaged")) << shown.toStdString();
      QFile after(path);
      ASSERT_TRUE(after.open(QIODevice::ReadOnly));
      EXPECT_EQ(after.readAll(), bytes);
      continue;
    }
    TProjectWindow* w = OpenShown(path);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Bike()->Calculated);
    EXPECT_GT(w->DrawCounter(), 0);
    EXPECT_TRUE(w->windowTitle().contains("huge.qvk")) << w->windowTitle().toStdString();
    delete w;
  }
}

// A file that no longer reads (Restore) keeps the open bike; the message tells a file of a newer
// version from a damaged one.
TEST_F(ProjectWindowTest, AFailedReloadKeepsTheOpenProject) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bike.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(2), path));
  TProjectWindow* w = OpenShown(path);
  ASSERT_NE(w, nullptr);
  const TFrameCalculator* bike = w->Bike();
  const QByteArray newer = "Some Bike\r\nVersion " +
                           QByteArray::number(TFrameCalculator::GetSaveFileVersion() + 1) +
                           "\r\nFrame:\r\n1 2 3\r\n";
  const struct {
    const char* What;
    QByteArray Bytes;
    const char* Says;
    const char* DoesNotSay;
  } cases[] = {{"no bike", "not a bike", "damaged or cut short", "too new"},
               {"a newer version", newer, "(file version too new?)", "damaged"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.Bytes);
    }
    QString shown;
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      for (QLabel* l : modal->findChildren<QLabel*>()) shown += l->text();
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    EXPECT_FALSE(w->Reload());
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(shown.contains("bike.qvk")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(c.Says)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(c.DoesNotSay)) << shown.toStdString();
    EXPECT_EQ(w->Bike(), bike);
    EXPECT_TRUE(w->Bike()->Calculated);
  }
}

// A bike loaded into a window that is open already: from a file with the layout line it was left
// with, or from a text, as a template (the window keeps its layout) or not; a file that is not there
// or does not read leaves the open bike.
TEST_F(ProjectWindowTest, ALoadIntoAnOpenWindowStartsWithoutHistoryAtTopOut) {
  QTemporaryDir dir;
  const QString good = dir.filePath("other.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(2), good));
  const QString damaged = dir.filePath("damaged.qvk");
  {
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a bike");
  }
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_NE(tabs, nullptr);
  const QRegularExpression graphField(QStringLiteral("G:\\S+"));
  ASSERT_TRUE(w->SaveWndSettings().contains(graphField));
  // The layout line with the leverage ratio graph (tab 1) chosen.
  const QString leverage = w->SaveWndSettings().replace(graphField, QStringLiteral("G:LEVRAT"));
  // Something to undo, away from top-out, on another graph.
  const auto stir = [&] {
    w->UpdateWithUndo(0, {}, false);
    Settle();
    w->SetRearPos(30, false);
    tabs->setCurrentIndex(0);
    Settle();
    ASSERT_TRUE(w->GetModified());
    ASSERT_EQ(w->View().RearPos(), 30);
  };
  struct TCase {
    const char* What;
    std::function<bool()> Load;
    bool Loaded;
    const char* Message;  // part of the one message shown, or nil for none
    int Tab;              // the graph tab afterwards
  };
  const QStringList text = [&] {
    TFrameCalculator bike;
    EXPECT_TRUE(bike.LoadFromFile(good, false, true));
    bike.WndSettings = leverage;
    return *bike.SaveToStringList(smLocalFile);
  }();
  const TCase cases[] = {
      {"a file that is not there", [&] { return w->Load(dir.filePath("none.qvk"), leverage); }, false,
       nullptr, 0},
      {"a file that does not read", [&] { return w->Load(damaged, leverage); }, false, "damaged.qvk", 0},
      {"a file and its layout line", [&] { return w->Load(good, leverage); }, true, nullptr, 1},
      {"a template", [&] { return w->LoadStringList(text, true, QString()); }, true, nullptr, 0},
      {"a text with its layout", [&] { return w->LoadStringList(text, false, QString()); }, true, nullptr, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    stir();
    const TFrameCalculator* before = w->Bike();
    const int frames = w->DrawCounter();
    QStringList shown;
    {
      std::deque<testsupport::TModalDriver::TStep> steps;
      if (c.Message)
        steps.push_back([&](QWidget* modal) {
          QString t;
          for (QLabel* l : modal->findChildren<QLabel*>()) t += l->text();
          shown << t;
          if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
        });
      testsupport::TModalDriver driver(steps);
      EXPECT_EQ(c.Load(), c.Loaded);
      EXPECT_TRUE(driver.Done());
    }
    if (c.Message) {
      ASSERT_EQ(shown.size(), 1);
      EXPECT_TRUE(shown[0].contains(QString::fromLatin1(c.Message))) << shown[0].toStdString();
    }
    if (!c.Loaded) {
      EXPECT_EQ(w->Bike(), before);
      EXPECT_EQ(w->View().RearPos(), 30);
      continue;
    }
    ASSERT_TRUE(WaitUntil([&] { return w->DrawCounter() > frames; }));
    Settle();
    EXPECT_TRUE(w->LoadedWindowSettings.isEmpty());
    EXPECT_FALSE(w->GetModified());
    EXPECT_FALSE(w->Command(pcUndo)->isEnabled());
    EXPECT_EQ(w->View().RearPos(), 0);
    EXPECT_EQ(w->View().FrontPos(), 0);
    EXPECT_EQ(tabs->currentIndex(), c.Tab);
  }
}

// A change made while the processing after a load is still to come belongs to the loaded bike: it
// stays a change (a close asks to save it) and can be undone, back to the loaded bike and no further.
TEST_F(ProjectWindowTest, AChangeBeforeTheLoadIsProcessedKeepsItsUndoAndMark) {
  QTemporaryDir dir;
  const QString other = dir.filePath("other.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(2), other));
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  w->UpdateWithUndo(0, {}, false);  // history of the bike before
  Settle();
  ASSERT_TRUE(w->Load(other, QString()));
  const QString loaded = w->Bike()->GetName();
  const int frames = w->DrawCounter();
  w->UpdateWithUndo(
      0, [w] { w->Bike()->SetName(QStringLiteral("Changed at once")); }, false);
  ASSERT_TRUE(WaitUntil([&] { return w->DrawCounter() > frames; }));
  Settle();
  EXPECT_TRUE(w->GetModified());
  EXPECT_EQ(w->Bike()->GetName(), "Changed at once");
  ASSERT_TRUE(w->Command(pcUndo)->isEnabled());
  w->Command(pcUndo)->trigger();
  Settle();
  EXPECT_EQ(w->Bike()->GetName(), loaded);
  EXPECT_FALSE(w->Command(pcUndo)->isEnabled()) << "no way back into the bike before the load";
  w->ClearModified();
}

TEST_F(ProjectWindowTest, ABikeWithAnErrorIsDrawnAgainWithItsError) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  const int painted = w->DrawCounter();
  w->Bike()->SetError(true);
  w->DrawQuivert(false);
  Settle();
  EXPECT_TRUE(w->BikeShowsError());
  // The picture shows the bike as it is now, not the last good one.
  EXPECT_GT(w->DrawCounter(), painted);
  EXPECT_TRUE(w->LastDraw().Msg.join(' ').contains(GetLanguageHandler()->GetString("BikeErroneous")));
  auto* err = w->findChild<QLabel*>("lbError");
  ASSERT_NE(err, nullptr);
  EXPECT_TRUE(err->isVisible());
}

}  // namespace

namespace {

TEST_F(ProjectWindowTest, EveryCommandButtonWithAnIconTakesItFromTheIconArchive) {
  QStringList asked;
  SetPictureProvider([&asked](const QString& name) {
    asked << name;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    return picture;
  });
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  SetPictureProvider(nullptr);
  ASSERT_NE(w, nullptr);
  for (const TProjectCommand& c : ProjectCommands()) {
    auto* b = w->findChild<QToolButton*>(QString::fromLatin1(c.Name));
    ASSERT_NE(b, nullptr) << c.Name;
    EXPECT_EQ(b->icon().isNull(), c.Icon == nullptr) << c.Name;
    if (c.Icon) {
      EXPECT_TRUE(asked.contains(QString::fromLatin1(c.Icon))) << c.Name;
    }
    // The caption stays as the tool tip.
    EXPECT_FALSE(b->toolTip().isEmpty()) << c.Name;
  }
  // Without a new DPI or skin nothing is loaded again.
  asked.clear();
  w->SetIcons(false);
  EXPECT_TRUE(asked.isEmpty());
}

}  // namespace

namespace {

// Saved, closed and opened again, the window comes back with the panes as the user left them, on
// the window's final size, and never with a pane too narrow to read.
TEST_F(ProjectWindowTest, AReopenedBikeKeepsItsPaneLayoutAndEveryPaneUsable) {
  TArchivePictures pictures;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("layout.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(0), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  {
    TProjectWindow* w = OpenShown(path);
    ASSERT_NE(w, nullptr);
    w->resize(1600, 1000);
    Settle();
    TLimitedSplitter* s = w->MainSplitter();
    const QList<int> before = s->sizes();
    const int total = before[0] + before[1] + before[2];
    s->setSizes({400, total - 400 - 500, 500});
    ASSERT_TRUE(w->Save());
    delete w;
  }
  struct TCase {
    const char* what;
    QSize shownAt, finalSize;
  };
  const TCase cases[] = {{"same size", {1600, 1000}, {1600, 1000}},
                         {"maximised after showing", {1000, 650}, {1600, 1000}}};
  for (const TCase& c : cases) {
    TProjectWindow* w = OpenAt(path, c.shownAt);
    ASSERT_NE(w, nullptr) << c.what;
    w->resize(c.finalSize);
    Settle();
    ASSERT_EQ(w->size(), c.finalSize) << c.what << ": the window cannot be that small";
    const QList<int> s = w->MainSplitter()->sizes();
    ASSERT_EQ(s.size(), 3);
    // Every pane has room to be read, and the widths are the user's, though they leave the bike
    // less than half the window.
    EXPECT_GE(s[0], w->ScaleToCurrentDPI(240)) << c.what;
    EXPECT_GE(s[2], w->ScaleToCurrentDPI(380)) << c.what;
    EXPECT_NEAR(s[0], 400, 2) << c.what;
    EXPECT_NEAR(s[2], 500, 2) << c.what;
    delete w;
  }
}

// A layout stored on a window too small to read its panes is widened to what they need.
TEST_F(ProjectWindowTest, AStoredSqueezedLayoutOpensWithReadablePanes) {
  const QString line = QStringLiteral(
      "0 0 0 0 0 -1 0 0 1 0 1 0 0 0 1 0 P:BB D:[] C:[] G:LEVRAT S:[0.072 0.250 0.250 0.000 0.060] "
      "O:[IMGKA=0] X:[];Window settings");
  TProjectWindow* w = OpenAt(projectwindowtests::SampleBikeFiles().value(0), QSize(1600, 1000), line);
  ASSERT_NE(w, nullptr);
  Settle();
  const QList<int> s = w->MainSplitter()->sizes();
  ASSERT_EQ(s.size(), 3);
  EXPECT_GE(s[0], w->ScaleToCurrentDPI(240));
  EXPECT_GE(s[2], w->ScaleToCurrentDPI(380));
}

// The splitter of the left column comes back where the stored line put it, as a fraction of the
// window's height, and the next save writes it again.
TEST_F(ProjectWindowTest, TheLeftColumnsSplitterIsRestoredFromTheStoredLine) {
  for (const double fraction : {0.45, 0.6}) {
    SCOPED_TRACE(fraction);
    const QString line = QStringLiteral(
                             "0 0 0 0 0 -1 0 0 1 0 1 0 0 0 1 0 P:BB D:[] C:[] G:LEVRAT S:[0 0 %1 0.000 0] "
                             "O:[IMGKA=0] X:[];Window settings")
                             .arg(fraction, 0, 'f', 3);
    TProjectWindow* w = OpenAt(projectwindowtests::SampleBikeFiles().value(0), QSize(1600, 1000), line);
    ASSERT_NE(w, nullptr);
    Settle();
    auto* leftMid = w->findChild<QSplitter*>(QStringLiteral("splitterLeftMid"));
    ASSERT_NE(leftMid, nullptr);
    ASSERT_EQ(leftMid->count(), 2);
    const int top = leftMid->handle(1)->mapTo(w, QPoint(0, 0)).y();
    EXPECT_NEAR(top, fraction * w->height(), 2);
    const QString saved = w->SaveWndSettings();
    EXPECT_TRUE(saved.contains(QStringLiteral(" %1 0.000 ").arg(fraction, 0, 'f', 3))) << saved.toStdString();
    delete w;
  }
}

// A window behind another tab, or not yet shown, writes the left column's splitter where it is (it
// wrote a quarter of the height, which squeezed the graph the next time); and no stored place
// squeezes the graph below what it needs.
TEST_F(ProjectWindowTest, TheLeftColumnsSplitterSurvivesAHiddenWindowAndNeverSqueezesTheGraph) {
  const auto line = [](const char* fraction) {
    return QStringLiteral(
               "0 0 0 0 0 -1 0 0 1 0 1 0 0 0 1 0 P:BB D:[] C:[] G:LEVRAT S:[0 0 %1 0.000 0] "
               "O:[IMGKA=0] X:[];Window settings")
        .arg(QLatin1String(fraction));
  };
  const QString file = projectwindowtests::SampleBikeFiles().value(0);
  {
    TProjectWindow* w = OpenAt(file, QSize(1600, 1000), line("0.600"));
    ASSERT_NE(w, nullptr);
    Settle();
    w->hide();
    const QString saved = w->SaveWndSettings();
    EXPECT_TRUE(saved.contains(QStringLiteral(" 0.600 0.000 "))) << saved.toStdString();
    delete w;
  }
  {
    // Opened behind another tab: saved before its line is read, and after, before it is shown.
    std::unique_ptr<TProjectWindow> w(TProjectWindow::OpenFile(file, line("0.550")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SaveWndSettings(), line("0.550"));
    ASSERT_TRUE(WaitUntil([&w] { return w->LoadedWindowSettings.isEmpty(); }));
    const QString saved = w->SaveWndSettings();
    EXPECT_TRUE(saved.contains(QStringLiteral(" 0.550 0.000 "))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("G:LEVRAT"))) << saved.toStdString();
  }
  TProjectWindow* w = OpenAt(file, QSize(1600, 1000), line("0.100"));
  ASSERT_NE(w, nullptr);
  Settle();
  EXPECT_GE(w->GraphControl()->height(), w->GraphControl()->minimumHeight());
  delete w;
}

// "G:" names the graph and, while the graph selector is shown, its entry; a position that is no
// number gives the first entry, and a graph no tab shows leaves the tab.
TEST_F(ProjectWindowTest, TheStoredGraphAndSelectorPositionAreRestored) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_NE(tabs, nullptr);
  const struct {
    const char* Graph;
    bool SelectorShown;
    int Kind, Position;
  } cases[] = {{"FRC/2", true, 0, 2},     {"FRC/x", true, 0, 0},    {"ANTSQU / 1", true, -3, 1},
               {"LEVRAT/2", false, 1, 1}, {"NOSUCH/2", true, 1, 2}, {"FRC/9", true, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Graph);
    tabs->setCurrentIndex(1);  // leverage ratio
    w->ShowGraphSelect(1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    if (!c.SelectorShown) {
      w->UpdateGraphs(false);  // leverage ratio has no selector
      ASSERT_FALSE(w->GraphSelectVisible());
    }
    w->LoadedActiveGraph = QString::fromLatin1(c.Graph);
    w->ApplyLoadedLayout();
    EXPECT_TRUE(w->LoadedActiveGraph.isEmpty());
    EXPECT_EQ(w->SelectedGraphKind(), c.Kind);
    EXPECT_EQ(w->GraphSelectPosition(), c.Position);
    Settle();
  }
}

// On a large and on a small screen every button of the tool bar shows its icon, none a cut caption.
TEST_F(ProjectWindowTest, EveryToolBarButtonShowsItsIconOnLargeAndSmallScreens) {
  TArchivePictures pictures;
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  QWidget* bar = w->findChild<QWidget*>("fpToolBar");
  ASSERT_NE(bar, nullptr);
  QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
  for (const QSize size : {QSize(1600, 1000), QSize(1280, 720)}) {
    w->resize(size);
    Settle();
    // The window fits the screen, with the grid's values inside it.
    EXPECT_LE(w->minimumSizeHint().width(), size.width());
    EXPECT_EQ(w->width(), size.width());
    QWidget* grid = w->EditGrid()->Grid();
    EXPECT_LE(grid->mapTo(w, QPoint(grid->width(), 0)).x(), w->width()) << size.width();
    w->grab().save(
        QStringLiteral(QUIVERT_PICTURE_DIR "/bike_window_%1x%2.png").arg(size.width()).arg(size.height()));
    int shown = 0;
    for (QToolButton* b : bar->findChildren<QToolButton*>()) {
      if (!b->isVisibleTo(w)) continue;
      // A caption is shown whole, never cut.
      // (The cog strip gives all its room up on a small screen rather than show part of it.)
      if ((b->toolButtonStyle() != Qt::ToolButtonIconOnly || b->icon().isNull()) && b->width() > 1) {
        EXPECT_GE(b->width(), b->sizeHint().width())
            << b->objectName().toStdString() << " at " << size.width();
      }
      // The animation's "+" and "-" are their own short captions.
      if (b->text().size() == 1) continue;
      // The images menu's small button shows its arrow.
      if (b->arrowType() != Qt::NoArrow) continue;
      ++shown;
      if (b->icon().isNull()) {
        // A command without a picture (Iterate) shows its whole caption instead.
        EXPECT_GE(b->width(), b->sizeHint().width())
            << b->objectName().toStdString() << " at " << size.width();
        continue;
      }
      EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString() << " at " << size.width();
    }
    EXPECT_GT(shown, 10) << size.width();
    // Texts in the bar (the reference caption, the calculation time) show whole or not at all.
    for (QLabel* l : bar->findChildren<QLabel*>()) {
      if (!l->isVisibleTo(w) || l->text().isEmpty()) continue;
      EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString() << " at " << size.width();
    }
  }
}

// On a large and on a small screen the fitted bike's frame lies clear of the values panel, and the
// reference list shows its point's whole name, and the list that opens every name.
TEST_F(ProjectWindowTest, FittedFrameStaysClearOfTheValuesPanelAndTheReferenceListShowsItsName) {
  TArchivePictures pictures;
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(3));
  ASSERT_NE(w, nullptr);
  auto* ref = w->findChild<QComboBox*>(QStringLiteral("cRefPoint"));
  ASSERT_NE(ref, nullptr);
  const int bottomBracket = ref->findData(int(piBB));
  ASSERT_GE(bottomBracket, 0);
  ref->setCurrentIndex(bottomBracket);
  w->cRefPointChange(bottomBracket);
  QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
  // The sizes the window gets in a maximised main window on such screens.
  for (const QSize size : {QSize(1600, 940), QSize(1280, 660)}) {
    SCOPED_TRACE(size.width());
    w->resize(size);
    Settle();
    w->bZoomExtentsClick(false);
    Settle();
    w->DrawQuivertNow(false);
    const TViewport2D& vp = w->View().Viewport();
    QRectF frame;
    const TElemPolyCollection& polys = *w->Bike()->ElemPolys;
    for (int i = 0; i < polys.Count(); ++i)
      for (int k = 0; polys.At(i)->GetType() == 0 && k < polys.At(i)->Count(); ++k) {
        const QPointF p(vp.GetX(polys.At(i)->X(k), polys.At(i)->Y(k)),
                        vp.GetY(polys.At(i)->X(k), polys.At(i)->Y(k)));
        frame |= QRectF(p, QSizeF(1, 1));
      }
    ASSERT_FALSE(frame.isEmpty()) << "the sample has a frame outline";
    const QRect panel = w->CurrValuesRect();
    ASSERT_FALSE(panel.isEmpty());
    const auto text = [](const QRect& r) {
      return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    EXPECT_FALSE(frame.intersects(QRectF(panel)))
        << "frame " << text(frame.toRect()) << " panel " << text(panel);
    // The bike is still drawn large enough to work on.
    EXPECT_GT(frame.width(), w->BikePicture().width() / 5.0);
    w->grab().save(QStringLiteral(QUIVERT_PICTURE_DIR "/bike_window_panel_%1x%2.png")
                       .arg(size.width())
                       .arg(size.height()));

    // The names the user reads (the tests run on the keys).
    ref->setItemText(ref->findData(int(piBB)), QStringLiteral("Bottom bracket"));
    ref->setItemText(ref->currentIndex() == 0 ? 1 : 0, QStringLiteral("Pivot Swingarm - Link 1 of the rear"));
    w->FitRefPointBox();
    ASSERT_TRUE(projectwindowtests::WaitUntil([ref] { return ref->width() >= ref->minimumWidth(); }));
    QStyleOptionComboBox opt;
    opt.initFrom(ref);
    const QRect field =
        ref->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, ref);
    EXPECT_EQ(ref->currentData().toInt(), int(piBB));
    EXPECT_LE(ref->fontMetrics().horizontalAdvance(ref->currentText()), field.width())
        << ref->currentText().toStdString();
    // The list that opens shows every name whole.
    int longest = 0;
    for (int i = 0; i < ref->count(); ++i)
      longest = std::max(longest, ref->fontMetrics().horizontalAdvance(ref->itemText(i)));
    EXPECT_LE(longest, ref->view()->minimumWidth());
    EXPECT_LE(w->minimumSizeHint().width(), size.width());
  }
}

TEST_F(ProjectWindowTest, TheStoredWindowSettingsLineSurvivesLoadingForTheNextSessionSave) {
  // The session's line is applied once; what the next session save writes keeps its layout.
  const QString line = QStringLiteral(
      "0 1 0 1 -3 -1 0 1 1 0 2 0 1 0 1 0 P:RW D:[RW] C:[] G:LEVRAT "
      "S:[0 0 0 0 0] O:[IMGKA=1] X:[cbHorizontal|cbIC|cbHideWheel];Window settings");
  TProjectWindow* w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(0), line);
  ASSERT_NE(w, nullptr);
  w->show();
  projectwindowtests::WaitUntil([w] { return w->CalcCount() > 0; });
  Settle();
  EXPECT_TRUE(w->LoadedWindowSettings.isEmpty());
  const QString saved = w->SaveWndSettings();
  EXPECT_TRUE(saved.startsWith("0 1 0 1 -1 -1 0 0 0 0 2 0 1 0 1 0 P:RW D:[RW] C:[] G:LEVRAT S:["))
      << saved.toStdString();
  EXPECT_TRUE(saved.endsWith("O:[IMGKA=1] X:[cbHorizontal|cbIC|cbHideWheel];Window settings"))
      << saved.toStdString();
}

// The point paths a loaded line names are what the window shows: their items ticked and the paths
// drawn, whether the line names the rear wheel's or another point's.
TEST_F(ProjectWindowTest, ThePointPathsOfALoadedLineAreTickedAndDrawn) {
  const struct {
    const char* Paths;
    std::vector<TPointIndex> Ticked;
  } cases[] = {{"RW", {piRW}}, {"RW,SHK2", {piRW, piSHK2}}, {"", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Paths);
    const QString line = QStringLiteral(
                             "0 0 0 0 0 -1 0 0 1 0 1 0 0 0 1 0 P:BB D:[%1] C:[] G:LEVRAT S:[0 0 0 0 0] "
                             "O:[IMGKA=1] X:[cbFrameGeometry|cbIC|cbCPs];Window settings")
                             .arg(QLatin1String(c.Paths));
    TProjectWindow* w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(0), line);
    ASSERT_NE(w, nullptr);
    // The controls are refreshed once before the line is read, as when the window first shows.
    w->DoUpdateControls();
    w->resize(1200, 800);
    w->show();
    WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; });
    Settle();
    std::vector<TPointIndex> ticked;
    QListWidget* list = w->PathsList();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked)
        ticked.push_back(static_cast<TPointIndex>(list->item(i)->data(Qt::UserRole).toInt()));
    std::sort(ticked.begin(), ticked.end());
    std::vector<TPointIndex> want = c.Ticked;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ticked, want);
    EXPECT_EQ(w->View().Settings().PathsVisible, !want.empty());
    delete w;
  }
}

// The edit panel closed with F3 stays closed at the next start, and an open one stays open; the
// Compare button comes back as it was left.
TEST_F(ProjectWindowTest, TheEditPanelAndTheCompareButtonComeBackAsTheyWereLeft) {
  if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
  const QString file = projectwindowtests::SampleBikeFiles().value(0);
  for (const bool closeEdit : {true, false}) {
    for (const bool compare : {true, false}) {
      SCOPED_TRACE(testing::Message() << "edit closed " << closeEdit << ", compare " << compare);
      QString saved;
      {
        TProjectWindow* w = OpenAt(file, QSize(1400, 900));
        ASSERT_NE(w, nullptr);
        Settle();
        ASSERT_TRUE(w->EditVisible());
        if (closeEdit) QTest::keyClick(w, Qt::Key_F3);
        ASSERT_EQ(w->EditVisible(), !closeEdit);
        auto* button = w->findChild<QToolButton*>(QStringLiteral("sbShowOtherCurves"));
        ASSERT_NE(button, nullptr);
        if (compare) w->sbShowOtherCurvesClick(true, false);
        ASSERT_EQ(button->isChecked(), compare);
        saved = w->SaveWndSettings();
        EXPECT_EQ(saved.section(QLatin1Char(' '), 11, 11), compare ? "1" : "0") << saved.toStdString();
        delete w;
      }
      TProjectWindow* again = OpenAt(file, QSize(1400, 900), saved);
      ASSERT_NE(again, nullptr);
      Settle();
      EXPECT_EQ(again->EditVisible(), !closeEdit);
      EXPECT_EQ(again->MainSplitter()->sizes().value(2) == 0, closeEdit);
      EXPECT_EQ(again->findChild<QToolButton*>(QStringLiteral("sbShowOtherCurves"))->isChecked(), compare);
      EXPECT_EQ(again->SaveWndSettings().section(QLatin1Char(' '), 0, 15),
                saved.section(QLatin1Char(' '), 0, 15));
      delete again;
    }
  }
}
// After pedal kickback comes a tab that shows no graph: its key stands as its caption, the graph
// area stays white without a selector and shows the hand; a click and Ctrl+Right reach it, Ctrl+Left
// goes back to pedal kickback.
TEST_F(ProjectWindowTest, TheTabAfterPedalKickbackShowsAnEmptyGraphArea) {
  if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_GE(tabs->count(), 7);
  EXPECT_EQ(w->GraphTabContentIDs.value(5), "PDLKBK");
  EXPECT_EQ(w->GraphTabContentIDs.value(6), "MoreInfo");
  EXPECT_EQ(tabs->tabText(6), "* * * !");
  TGraphWidget* view = w->GraphControl();
  const auto emptyShown = [&] {
    const int drawn = w->GraphDrawCount();
    EXPECT_TRUE(WaitUntil([&] { return w->GraphDrawCount() > drawn || view->Graph() == nullptr; }));
    Settle();
    EXPECT_EQ(tabs->currentIndex(), 6);
    EXPECT_EQ(w->CurrentGraph(), nullptr);
    EXPECT_EQ(view->Graph(), nullptr);
    EXPECT_FALSE(w->GraphSelectVisible());
    const QImage shown = view->grab().toImage();
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) inked += (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(inked, 0);
    QTest::mouseMove(view, view->rect().center());
    EXPECT_TRUE(WaitUntil([&] { return view->cursor().shape() == Qt::PointingHandCursor; }));
  };

  // By a click on the tab, once the tab strip is scrolled to it.
  tabs->setCurrentIndex(0);
  Settle();
  QRect visible = tabs->rect();
  for (int k = 0; k < 20; ++k) {
    auto* right = tabs->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    auto* left = tabs->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"));
    visible = tabs->rect();
    for (QToolButton* b : {left, right})
      if (b && b->isVisible()) visible.setRight(std::min(visible.right(), b->geometry().left() - 1));
    if (visible.contains(tabs->tabRect(6).center()) || !right || !right->isEnabled()) break;
    right->click();
  }
  ASSERT_TRUE(visible.contains(tabs->tabRect(6).center()));
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
  emptyShown();

  // By the keys that step through the graphs.
  QTest::keyClick(w, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 5);
  EXPECT_TRUE(WaitUntil([&] { return w->CurrentGraph() != nullptr && view->Graph() == w->CurrentGraph(); }));
  QTest::keyClick(w, Qt::Key_Right, Qt::ControlModifier);
  emptyShown();
  // No graph is current, so the window-settings line names none.
  EXPECT_TRUE(w->SaveWndSettings().contains(QStringLiteral(" G: "))) << w->SaveWndSettings().toStdString();
}

// A designer reads a curve from its hint: hovering over every curve of every graph shows the curve's
// value at the travel under the mouse, with the curve's unit.
TEST_F(ProjectWindowTest, HoveringOverEveryCurveOfEveryGraphShowsItsValueWithItsUnit) {
  TProjectWindow* w = OpenShown(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  w->resize(1600, 1000);
  Settle();
  const bool hintWindow = THintWindow2::Installed();
  THintWindow2::Install();
  auto* tabs = w->findChild<QTabBar*>("TabControlGraphs");
  ASSERT_NE(tabs, nullptr);
  TGraphWidget* view = w->GraphControl();
  int read = 0;
  for (int t = 0; t < tabs->count(); ++t) {
    SCOPED_TRACE(tabs->tabText(t).toStdString());
    tabs->setCurrentIndex(t);
    Settle();
    TGraphDraw* g = w->CurrentGraph();
    if (!w->SelectedGraph().Valid) {
      EXPECT_EQ(g, nullptr);  // a tab without a plot
      continue;
    }
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(view->Graph(), g);
    view->grab();  // the plot as shown, so that its pixels map to values
    if (g->ChangeXY()) continue;
    for (int n = 0; n < g->ValuesCount(); ++n) {
      const TGraphItem& item = g->Item(n);
      if (!item.Values || item.Values->Count() < 2) continue;
      SCOPED_TRACE(item.YAxle.toStdString());
      const projectwindowtests::TCurveHint hint = projectwindowtests::HoverCurve(view, *g, item);
      ASSERT_FALSE(hint.Text.isEmpty());
      // "<curve>: <value>[%|°][ <unit>]", in a list of the curves or as the snapped point.
      ASSERT_TRUE(hint.Read) << hint.Text.toStdString();
      double want = item.Values->At(hint.X);
      if (item.Style.YNumMode == nmPercent) {
        want *= 100;
        EXPECT_EQ(hint.Mark, "%") << hint.Text.toStdString();
      } else if (item.Style.YNumMode == nmDeg) {
        EXPECT_EQ(hint.Mark, "\u00B0") << hint.Text.toStdString();
      } else if (!item.YAxleDim.trimmed().isEmpty() && item.YAxleDim.trimmed() != "%") {
        EXPECT_EQ(hint.Unit, item.YAxleDim.trimmed()) << hint.Text.toStdString();
      }
      EXPECT_NEAR(hint.Value, want, std::max(0.06, 0.01 * std::abs(want))) << hint.Text.toStdString();
      ++read;
    }
  }
  if (!hintWindow) THintWindow2::Uninstall();
  EXPECT_GT(read, tabs->count());
}

}  // namespace
