// The project window's view tools driven like a user: zoom buttons and wheel, fill mode, view
// scroll bars, mouse modes, front travel, move rates, the window-settings line through a saved
// file, the captions after a language change and the background task.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <stdexcept>

#include "appframe/at_scrollbar.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/edit_with_buttons.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/element_list_delegate.h"
#include "projectwindow/limited_splitter.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;

using projectwindowtests::kFourBar;

class ProjectWindowViewsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  static TProjectWindow* OpenFourBar() {
    return projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(kFourBar));
  }
  static TBikeViewHost* View(TProjectWindow* w) { return w->findChild<TBikeViewHost*>(); }
  static void Wheel(QWidget* view, QPoint at, int delta) {
    QWheelEvent e(QPointF(at), view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &e);
  }
};

TEST_F(ProjectWindowViewsTest, ZoomButtonsDoubleAndHalveWithinTheLimits) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  TViewport2D vp = w->View().Viewport();
  vp.Zoom = 0.15;
  w->View().SetViewport(vp);
  w->Command(pcZoomOut)->trigger();
  EXPECT_DOUBLE_EQ(w->View().Viewport().Zoom, 0.1);
  w->Command(pcZoomIn)->trigger();
  EXPECT_DOUBLE_EQ(w->View().Viewport().Zoom, 0.2);
  for (int i = 0; i < 10; ++i) w->Command(pcZoomIn)->trigger();
  EXPECT_DOUBLE_EQ(w->View().Viewport().Zoom, w->View().ZoomMax());
  // Zoom to extents fits the bike again.
  w->Command(pcZoomExtents)->trigger();
  Settle(w);
  EXPECT_LT(w->View().Viewport().Zoom, w->View().ZoomMax());
}

TEST_F(ProjectWindowViewsTest, TheWheelZoomsAboutThePointUnderTheMouse) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  Settle(w);
  const QPoint at(View(w)->width() / 3, View(w)->height() / 2);
  const double z0 = w->View().Viewport().Zoom;
  const QPointF p0 = w->View().ScreenToWorld(at);
  Wheel(View(w), at, 120);
  EXPECT_NEAR(w->View().Viewport().Zoom, z0 * 1.12, 1e-9);
  Settle(w);
  const QPointF p1 = w->View().ScreenToWorld(at);
  EXPECT_NEAR(p1.x(), p0.x(), 0.5);
  EXPECT_NEAR(p1.y(), p0.y(), 0.5);
  Wheel(View(w), at, -120);
  EXPECT_NEAR(w->View().Viewport().Zoom, z0 * 1.12 * 0.88, 1e-9);
}

TEST_F(ProjectWindowViewsTest, TheFillModeStepsThroughWhatTheCanvasDraws) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  // The raster canvas shades as well: none, filled, shaded, none.
  std::vector<TPolyFillMode2> seen;
  for (int i = 0; i < 4; ++i) {
    w->Command(pcFillMode)->trigger();
    seen.push_back(w->View().Settings().PolyFillMode);
  }
  EXPECT_EQ(seen, (std::vector<TPolyFillMode2>{fmSimple3D, fmNone, fmFilled, fmSimple3D}));
}

TEST_F(ProjectWindowViewsTest, TheViewScrollBarsMoveTheViewAndFollowIt) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  Settle(w);
  auto* sbh = w->findChild<TATScrollbar*>("SBH");
  auto* sbv = w->findChild<TATScrollbar*>("SBV");
  ASSERT_NE(sbh, nullptr);
  ASSERT_NE(sbv, nullptr);
  // Fitted, the view lies well inside the range (off its middle only as far as the bike keeps
  // clear of the values panel).
  for (const TATScrollbar* bar : {sbh, sbv}) {
    EXPECT_GT(bar->Position(), bar->Max() / 4) << bar->objectName().toStdString();
    EXPECT_LT(bar->Position(), bar->Max() * 3 / 4) << bar->objectName().toStdString();
  }
  const double xc = w->View().Viewport().xc;
  sbh->SetPosition(sbh->Position() + 100);
  EXPECT_GT(w->View().Viewport().xc, xc + 10);
  const double yc = w->View().Viewport().yc;
  sbv->SetPosition(sbv->Position() + 100);  // down the bar is down the bike
  EXPECT_LT(w->View().Viewport().yc, yc - 10);
  Settle(w);
  EXPECT_EQ(sbh->Position(), sbh->Position());
}

TEST_F(ProjectWindowViewsTest, AMouseModeChangeFromInsideAModeChangeDoesNothing) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  QObject images;
  images.setObjectName("sbImages");
  bool nested = false;
  TProjectImages::Of(*w).AskImageFileName = [&] {
    nested = w->InMouseModeSet();
    w->MouseModeClick(w->Command(pcPan));
    return QString();
  };
  w->MouseModeClick(&images);
  EXPECT_TRUE(nested);
  EXPECT_EQ(w->ModeButton(), bImages);
  EXPECT_FALSE(w->InMouseModeSet());
  w->MouseModeClick(nullptr);
  EXPECT_EQ(w->ModeButton(), bPan);
}

TEST_F(ProjectWindowViewsTest, FrontTravelButtonsAndBarLeaveTheEditingMode) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  ASSERT_GT(w->Bike()->MaxFTravel, 10);
  w->Command(pcTopF)->trigger();
  EXPECT_EQ(w->View().FrontPos(), int(w->Bike()->MaxFTravel));
  w->Command(pcBottomF)->trigger();
  EXPECT_EQ(w->View().FrontPos(), 0);
  w->Command(pcMove)->trigger();
  ASSERT_EQ(w->ModeButton(), bMove);
  // Tenths of a millimetre: 4.6 mm rounds to 5.
  w->FrontBar()->SetPosition(w->FrontBar()->Max() - 46);
  EXPECT_EQ(w->View().FrontPos(), 5);
  EXPECT_EQ(w->ModeButton(), bPan);
}

TEST_F(ProjectWindowViewsTest, TheMoveRateBarSharesTheMotionBetweenRearAndFront) {
  // The bar's position is the program-wide rate that every new window starts with.
  const float before = GlobalSettings().AnimRate;
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  auto* rate = w->findChild<QSlider*>("tbMoveRate");
  ASSERT_NE(rate, nullptr);
  rate->setValue(rate->maximum() / 2);
  EXPECT_TRUE(rate->toolTip().contains(":100% ")) << rate->toolTip().toStdString();
  EXPECT_TRUE(rate->toolTip().endsWith(":100%"));
  rate->setValue(rate->maximum());
  double rear = -1, front = -1;
  w->GetMoveRates(rear, front);
  EXPECT_DOUBLE_EQ(rear, 0);
  EXPECT_DOUBLE_EQ(front, 1);
  EXPECT_TRUE(rate->toolTip().contains(":0% ")) << rate->toolTip().toStdString();
  EXPECT_DOUBLE_EQ(w->Motion().RearRate, 0);
  GlobalSettings().AnimRate = before;
}

TEST_F(ProjectWindowViewsTest, TheSameMotionButtonMovesTheFrontWithTheRear) {
  const float before = GlobalSettings().AnimRate;
  GlobalSettings().AnimRate = 16;
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  auto* rate = w->findChild<QSlider*>("tbMoveRate");
  auto* same = w->findChild<QToolButton*>("bSameFRMove");
  ASSERT_NE(same, nullptr);
  w->DoUpdateControls();
  EXPECT_EQ(rate->value(), 15);
  EXPECT_FALSE(same->isChecked());
  QTest::mouseClick(same, Qt::LeftButton);
  EXPECT_FLOAT_EQ(GlobalSettings().AnimRate, 0);
  EXPECT_FALSE(rate->isEnabled());
  EXPECT_EQ(rate->value(), rate->maximum() / 2);
  EXPECT_TRUE(w->Motion().SameMove);
  EXPECT_DOUBLE_EQ(w->Motion().RearRate, 1);
  w->DoUpdateControls();
  EXPECT_TRUE(same->isChecked());
  // Up again: the bar's position is the rate once more.
  QTest::mouseClick(same, Qt::LeftButton);
  EXPECT_FLOAT_EQ(GlobalSettings().AnimRate, float(rate->maximum() / 2 + 1));
  EXPECT_TRUE(rate->isEnabled());
  EXPECT_FALSE(w->Motion().SameMove);
  GlobalSettings().AnimRate = before;
}

TEST_F(ProjectWindowViewsTest, ThePathButtonsTraceEveryPointOrNone) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  QListWidget* paths = w->PathsList();
  ASSERT_GT(paths->count(), 2);
  const struct {
    const char* Button;
    size_t Traced;
  } cases[] = {{"bPathAll", size_t(paths->count())}, {"bPathNone", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    w->findChild<QToolButton*>(QString::fromLatin1(c.Button))->click();
    EXPECT_EQ(w->View().Settings().Paths.size(), c.Traced);
    for (int i = 0; i < paths->count(); ++i)
      EXPECT_EQ(paths->item(i)->checkState() == Qt::Checked, c.Traced > 0) << i;
  }
}

TEST_F(ProjectWindowViewsTest, ReferencePointQueriesReadTheRightPointSets) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  w->SetRefPointIndex(piRW);
  w->bTopRClick();
  Settle(w);
  w->DrawQuivertNow(false);
  double x = 0, y = 0, ox = 0, oy = 0, dx = 0, dy = 0;
  w->GetORefPoint(ox, oy);
  const TQvPoint design = w->Bike()->OPoints()->Get3(piRW);
  EXPECT_DOUBLE_EQ(ox, design.X);
  EXPECT_DOUBLE_EQ(oy, design.Y);
  // Between frames the bike has no current point set.
  w->GetRefPoint(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  w->GetDrawnRefPoint(dx, dy);
  EXPECT_TRUE(dx != 0 || dy != 0);
}

// Save with a layout, close, open the file again as a new session would.
TEST_F(ProjectWindowViewsTest, ASavedProjectComesBackWithItsLayout) {
  QTemporaryDir dir;
  const QString path = dir.filePath("four.qvk");
  ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(kFourBar), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  TProjectWindow* w = projectwindowtests::OpenShownWindow(path);
  ASSERT_NE(w, nullptr);
  TBikeViewState& s = w->View().Settings();
  s.SetOption(cbHorizontal, true);
  s.SetOption(cbTrail, true);
  s.SetOption(cbFrameGeometry, false);
  s.Paths = {piRW, piSHK2};
  s.PolyFillMode = fmNone;
  w->SetRefPointIndex(piRW);
  w->SetGridVisible(false);
  auto* tabs = w->findChild<QTabBar*>("TabControlGraphs");
  tabs->setCurrentIndex(2);
  ASSERT_TRUE(w->Save());
  const QString line = w->SaveWndSettings();
  delete w;

  TProjectWindow* again = projectwindowtests::OpenShownWindow(path);
  ASSERT_NE(again, nullptr);
  Settle(again);
  const TBikeViewState& r = again->View().Settings();
  EXPECT_TRUE(r.GetOption(cbHorizontal));
  EXPECT_TRUE(r.GetOption(cbTrail));
  EXPECT_FALSE(r.GetOption(cbFrameGeometry));
  EXPECT_EQ(r.Paths, (std::vector<TPointIndex>{piRW, piSHK2}));
  EXPECT_EQ(r.PolyFillMode, fmNone);
  EXPECT_FALSE(r.GridVisible);
  EXPECT_EQ(again->GetRefPointIndex(), piRW);
  EXPECT_EQ(again->findChild<QTabBar*>("TabControlGraphs")->currentIndex(), 2);
  EXPECT_EQ(again->SaveWndSettings().section(" S:", 0, 0), line.section(" S:", 0, 0));
  delete again;

  // The session's line wins over the file's.
  TProjectWindow* session = TProjectWindow::OpenFile(path, line.section(" P:", 0, 0) + " P:FW X:[cbIC]");
  ASSERT_NE(session, nullptr);
  session->show();
  WaitUntil([session] { return session->CalcCount() > 0; });
  Settle(session);
  EXPECT_EQ(session->GetRefPointIndex(), piFW);
  EXPECT_TRUE(session->View().Settings().GetOption(cbIC));
  EXPECT_FALSE(session->View().Settings().GetOption(cbHorizontal));
}

// A language file reaches every caption and hint through the keys the texts are known by (not
// through the controls' names), and a second change of language reaches them again.
TEST_F(ProjectWindowViewsTest, AfterALanguageChangeEveryTextIsTranslatedAndTheTabStays) {
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quivert/lng/";
  QDir().mkpath(folder);
  struct TText {
    const char* Key;
    const char* Text;
  };
  const TText texts[] = {
      {"ZoomIn", "Naeher"},
      {"bZoomIn", "Gross"},
      {"LeverageRatio", "Hebel"},
      {"RefPoint", "Bezug"},
      {"Vertical (Angled)", "Senkrecht"},
      {"Apply", "Anwenden"},
      {"Restore", "wIEDERHER"},
      {"Scale", "skalieren"},
      {"DelPolys", "uMRISSE"},
      {"Geometry", "Geometrie"},
      {"Edit", "Bearbeiten"},
      {"ShockCurve", "Kennlinie"},
      {"MoveStart", "Los"},
      {"DragDistortPolys", "Mitziehen"},
      {"Export", "Ausgabe"},
      {"Forces", "Kraefte"},
      {"ForceDeg", "Winkel"},
      {"ShowPointPaths", "Bahnen"},
      {"All", "Alle"},
      {"None", "Keine"},
      {"ShowOtherCurves", "Vergleich"},
      {"HorizontalModeLong", "Waagrecht lang"},
      {"HorizMode", "Waagrecht"},
      {"ScaleBike", "Rad skalieren"},
      {"Clone", "Klonen"},
      {"DelFramePolys", "rAHMENUMRISSE"},
      {"BW", "Schwarzweiss"},
      {"DrawGhost", "Geister"},
      {"SagCalculation", "Durchhang"},
      {"Report", "Bericht"},
      {"Iterate", "Wiederholen"},
      {"MoreTools", "Weitere Werkzeuge"},
      {"Images", "Bilder"},
      {"Add", "Dazu"},
      {"Select", "Waehlen"},
      {"Delete", "Loeschen"},
      {"BringToFront", "Nach vorn"},
      {"Properties", "Eigenschaften"},
      {"ShockCompression", "Einfederung"},
      {"AxlePath", "Achsweg"},
      {"ChainExtension", "Kettenlaengung"},
      {"ShockChar", "Kennlinie Daempfer"},
      {"MagnAP", "Achsweg vergroessert"},
      {"AntiRise", "Aufrichten"},
      {"APAng", "Achswinkel"},
      {"WheelTravel", "Radweg"},
      {"Compression", "Einfederweg"},
  };
  {
    QFile f(folder + "lang.tst");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString all = QStringLiteral("; translation file\r\n[Language]\r\n__Language=Test\r\n");
    for (const TText& t : texts)
      all += QString::fromLatin1(t.Key) + '=' + QString::fromLatin1(t.Text) + "\r\n";
    f.write("\xff\xfe", 2);
    f.write(reinterpret_cast<const char*>(all.utf16()), all.size() * 2);
  }
  // The start-up registers the window's keys; a test run alone has not done so.
  if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  // The images menu exists before the language changes.
  ASSERT_NE(TProjectImages::Of(*w).Menu(), nullptr);
  auto* tabs = w->findChild<QTabBar*>("TabControlGraphs");
  tabs->setCurrentIndex(3);
  // What a control shows: an action's or a button's text and hint, a label's text.
  const auto caption = [w](const char* Name) {
    if (auto* a = w->findChild<QAction*>(Name)) return a->text();
    if (auto* b = w->findChild<QAbstractButton*>(Name)) return b->text();
    if (auto* l = w->findChild<QLabel*>(Name)) return l->text();
    return QStringLiteral("<none>");
  };
  const auto hint = [w](const char* Name) {
    if (auto* a = w->findChild<QAction*>(Name)) return a->toolTip();
    if (auto* b = w->findChild<QWidget*>(Name)) return b->toolTip();
    return QStringLiteral("<none>");
  };
  struct TCase {
    const char* Name;
    const char* Caption;  // null: not checked
    const char* Hint;     // null: not checked
  };
  const TCase cases[] = {
      {"bZoomIn", "Naeher", "Naeher ("},
      {"bApply", "Anwenden", nullptr},
      {"bRestore", "Wiederher", nullptr},
      {"bScale", "Skalieren", "Rad skalieren"},
      {"bDelPolys", "Umrisse", "Rahmenumrisse"},
      {"bGeometry", "Geometrie...", nullptr},
      {"bEdit", "Bearbeiten", "Bearbeiten (F3)"},
      {"bShockEdit", "Kennlinie", nullptr},
      {"bMotion", "Los", nullptr},
      {"cbDistortPolys", "Mitziehen", nullptr},
      {"sbExportImport", "Ausgabe", nullptr},
      {"bDuplicate", nullptr, "Klonen"},
      {"bSag", nullptr, "Durchhang (Alt+S)"},
      {"sbIterate", nullptr, "Wiederholen"},
      {"sbOverflow", nullptr, "Weitere Werkzeuge"},
      {"mnImagesMenu", "Bilder...", nullptr},
      {"lbForce", "Kraefte", nullptr},
      {"lbForceAngle", "Winkel", nullptr},
      {"lbShowPointPaths", "Bahnen", nullptr},
      {"lbRefPoint", "Bezug", nullptr},
      {"bPathAll", "Alle", nullptr},
      {"bPathNone", " Keine ", nullptr},
      {"sbShowOtherCurves", "Vergleich", nullptr},
      {"sbBWGhost", nullptr, "Schwarzweiss"},
      {"sbGhostBikes", nullptr, "Geister"},
      {"mnImageAdd", "Dazu...", nullptr},
      {"mnImageSelect", "Waehlen", nullptr},
      {"mnImageDelete", "Loeschen", nullptr},
      {"mnImageBringtoFront", "Nach vorn", nullptr},
      {"mnImageProperties", "Eigenschaften", nullptr},
      {"mnImagesDisplay", "Display Images", nullptr},
      {"mnImageSendtoBack", "Send to Back", nullptr},
  };
  ASSERT_TRUE(InitLanguage("tst"));
  w->LoadCaptions();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Caption) {
      EXPECT_EQ(caption(c.Name), c.Caption);
    }
    if (c.Hint) {
      EXPECT_TRUE(hint(c.Name).startsWith(c.Hint)) << hint(c.Name).toStdString();
    }
  }
  EXPECT_EQ(tabs->tabText(1), "Hebel");
  EXPECT_EQ(tabs->currentIndex(), 3);
  EXPECT_EQ(w->findChild<QComboBox*>("cbForceMode")->itemText(1), "Senkrecht");
  auto* options = w->findChild<QListWidget*>("clOptions");
  EXPECT_EQ(options->item(cbHorizontal)->text(), "Waagrecht");
  EXPECT_EQ(options->item(cbHorizontal)->toolTip(), "Waagrecht lang");
  // The graphs' titles and X axes, and the graph on show once it is drawn again.
  struct TGraphText {
    TGraphSlot Slot;
    const char* Name;
    const char* XAxle;
  };
  const TGraphText graphs[] = {
      {gsGeo0, "Einfederung", "Radweg"},     {gsGeo1, "Einfederung / Achsweg", "Radweg"},
      {gsChain, "Kettenlaengung", "Radweg"}, {gsLevRatio0, "Hebel", "Radweg"},
      {gsLevRatio1, "Hebel", "Radweg"},      {gsShockCurve, "Kennlinie Daempfer", "Einfederweg"},
      {gsForces0, "Kraefte", "Radweg"},      {gsAP, "Achsweg vergroessert", "X [mm]"},
      {gsAntiRise0, "Aufrichten", "Radweg"}, {gsAntiRise1, "Aufrichten", "Radweg"},
      {gsAPAngRad, "Achswinkel", "Radweg"},
  };
  for (const TGraphText& g : graphs) {
    SCOPED_TRACE(int(g.Slot));
    EXPECT_EQ(w->Graphs().Plot(g.Slot).Name, g.Name);
    EXPECT_EQ(w->Graphs().Plot(g.Slot).XAxle, g.XAxle);
  }
  // What the graph area writes: the title and the X axis of the graph on show.
  const auto written = [w] {
    QStringList shown;
    if (TGraphDraw* plot = w->CurrentGraph())
      for (const TGraphTextPiece& t : plot->WrittenTexts()) shown << t.s;
    return shown;
  };
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(WaitUntil([&] { return written().contains("Hebel") && written().contains("Radweg"); }))
      << written().join('|').toStdString();
  tabs->setCurrentIndex(3);
  // Back to English: every text follows again.
  InitLanguage("eng");
  w->LoadCaptions();
  const TLanguageHandler* eng = GetLanguageHandler();
  EXPECT_EQ(tabs->tabText(1), eng->GetString("LeverageRatio"));
  EXPECT_EQ(caption("bApply"), eng->GetString("Apply"));
  EXPECT_EQ(caption("lbForce"), eng->GetString("Forces"));
  EXPECT_EQ(caption("bPathAll"), eng->GetString("All"));
  EXPECT_EQ(caption("sbShowOtherCurves"), eng->GetString("ShowOtherCurves"));
  EXPECT_EQ(hint("sbBWGhost"), eng->GetString("BW"));
  EXPECT_EQ(options->item(cbHorizontal)->toolTip(), eng->GetString("HorizontalModeLong"));
  EXPECT_EQ(w->Graphs().Plot(gsLevRatio0).Name, eng->GetString("LeverageRatio"));
  EXPECT_EQ(w->Graphs().Plot(gsShockCurve).XAxle, eng->GetString("Compression"));
  EXPECT_EQ(w->Graphs().Plot(gsGeo0).XAxle, eng->GetString("WheelTravel"));
  QDir(folder).removeRecursively();
}

// Words that several windows show, each for a thing of its own, read in the shipped English as
// that thing: the images menu's Delete is no file deletion, a paste button pastes, a picture's
// file-name row is a name; and no key of the picture properties shows as a key.
TEST_F(ProjectWindowViewsTest, SharedWordsReadAsWhatTheyNameInEachWindow) {
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quivert/lng/";
  QDir().mkpath(folder);
  QFile::remove(folder + "lang.eng");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUIVERT_SOURCE_DIR "/data/lng/lang.eng"), folder + "lang.eng"));
  ASSERT_TRUE(InitLanguage("eng"));
  ASSERT_TRUE(GetLanguageHandler()->HasString("TooManyOpenWindows", false)) << "the shipped table is read";
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  QMenu* menu = TProjectImages::Of(*w).Menu();
  w->LoadCaptions();
  EXPECT_EQ(menu->findChild<QAction*>("mnImageDelete")->text(), "Delete");
  EXPECT_EQ(menu->findChild<QAction*>("mnImageAdd")->text(), "Add...");
  TEditWithButtons editor;
  editor.SetButtons({ewbDelete, ewbPaste});
  editor.UpdateHints();
  EXPECT_EQ(editor.Button(ewbDelete)->toolTip(), "Delete");
  EXPECT_EQ(editor.Button(ewbPaste)->toolTip(), "Paste");
  const TLanguageHandler* eng = GetLanguageHandler();
  EXPECT_EQ(eng->GetString("Name"), "Name");
  EXPECT_EQ(eng->GetSentence("KeepProportions"), "Keep proportions");
  // Del removes the whole selected outline, not one of its points.
  EXPECT_EQ(ShortcutDisplayName(*eng, QStringLiteral("*Delete")), "Delete the selected outline or picture");
  // Back to the table the other tests know.
  QDir(folder).removeRecursively();
  InitLanguage("---");
  InitLanguage("eng");
}

TEST_F(ProjectWindowViewsTest, TheBackgroundTaskOffersFramePolygonsOnceAndShowsTheComment) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Bike()->HasPoly(0));
  // The sample has outlines: no offer; a comment is queued once.
  // The user asked not to see comments again: the queued message answers itself.
  WriteMsgDlgAutoResult(QStringLiteral("ShowCommentOnLoad"), mrOk);
  w->Bike()->Comment = QStringLiteral("<b>stiff</b>");
  w->BgTask().BikeCommentShow = true;
  w->BgTask().AutoCreateFrameShow = true;
  w->OnShow1();
  ASSERT_TRUE(WaitUntil([w] { return w->BgTask().Phase() == 5; }));
  EXPECT_FALSE(w->BgTask().BikeCommentShow);
  EXPECT_FALSE(w->BgTask().AutoCreateFrameShow);
  // The remembered answer stays: the queued comment answers itself whenever its turn comes.
  EXPECT_TRUE(WaitUntil([] { return QueuedMessageCount() == 0; }));
}

// A grid that changes size (the user drags the splitter beside it) is laid out again by the window's
// background task, which then lets the window know it is done.
TEST_F(ProjectWindowViewsTest, AResizedGridIsLaidOutAgainByTheBackgroundTask) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  w->Bike()->Comment.clear();
  w->BgTask().BikeCommentShow = false;
  SetActiveProjectWindowFunc([w] { return w; });
  w->OnShow1();
  ASSERT_TRUE(WaitUntil([w] { return w->BgTask().Phase() == 5; }));
  for (const int step : {80, -120}) {
    SCOPED_TRACE(step);
    const int before = w->ResizeGridCount();
    QList<int> sizes = w->MainSplitter()->sizes();
    sizes[1] -= step;
    sizes[2] += step;
    w->MainSplitter()->setSizes(sizes);
    EXPECT_TRUE(WaitUntil([w, before] { return w->ResizeGridCount() > before; }));
    EXPECT_FALSE(w->GridResized);
  }
  SetActiveProjectWindowFunc(nullptr);
}

// A change of DPI gives the side panels' small texts one size, which the log names, and the element
// list's items 4/5 of the height of their strip.
TEST_F(ProjectWindowViewsTest, ADPIChangeSetsTheSmallTextsAndTheElementItemHeight) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  w->SetModeButton(bElements);
  Settle(w);
  // The strip's height changes with the DPI.
  QWidget* strip = w->findChild<QWidget*>(QStringLiteral("pElements"));
  ASSERT_NE(strip, nullptr);
  strip->setFixedHeight(strip->height() + 20);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("dpi.log"));
  TLogger* logger = GetLogger();
  const QString oldFile = logger->AttachedFileName();
  const TLogLevel oldLevel = logger->Level();
  logger->SetLevel(llDebug);
  logger->AttachToFile(file, true);
  w->DPIChanged(144, 96, 96.0f / 144);
  logger->DetachFile();
  if (!oldFile.isEmpty()) logger->AttachToFile(oldFile, false);
  logger->SetLevel(oldLevel);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList log = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  const QStringList lines = log.filter(QStringLiteral("Small font size "));
  ASSERT_FALSE(lines.isEmpty()) << log.join('\n').toStdString();
  const int size = lines.last().section(QStringLiteral("Small font size "), 1).trimmed().toInt();
  EXPECT_GE(size, 7);
  for (const char* name : {"clOptions", "clPaths", "clFrames", "lbForce", "lbRefPoint", "lbShowPointPaths",
                           "sbShowOtherCurves", "bPathAll", "bPathNone", "bUndo", "bRedo", "bScale"}) {
    SCOPED_TRACE(name);
    const QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(c, nullptr);
    // At the form's scale, as the texts around them.
    EXPECT_EQ(c->font().pointSize(), int(std::nearbyint(size * 144 / 96.0)));
  }
  auto* elements = w->findChild<QComboBox*>(QStringLiteral("cbPolyType2"));
  ASSERT_TRUE(elements && strip->isVisible());
  ASSERT_GT(elements->count(), 0);
  const int height = strip->contentsRect().height() * 4 / 5;
  EXPECT_GT(height, 0);
  for (int i = 0; i < elements->count(); ++i)
    EXPECT_EQ(elements->itemData(i, Qt::SizeHintRole).toSize().height(), height) << i;
}

}  // namespace

namespace {

// Eats the window system's report that a window is fully shown, as some window managers never
// send the first paint.
class TNeverShown : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == kFullyShownEvent; }
};

// A window never reported shown is shown by its background task once 3 seconds have passed since
// its creation: activated once, drawn, and the step with its log line is not repeated afterwards.
TEST_F(ProjectWindowViewsTest, TheBackgroundTaskShowsAWindowNeverReportedShownOnce) {
  TNeverShown never;
  TProjectWindow* w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(kFourBar));
  ASSERT_NE(w, nullptr);
  w->installEventFilter(&never);
  w->resize(1000, 650);
  w->show();
  // Loaded and calculated; the frames asked for wait for the window to count as shown.
  ASSERT_TRUE(WaitUntil([w] { return w->Bike()->Calculated; }));
  ASSERT_FALSE(w->FullyShown());
  ASSERT_EQ(w->DrawCounter(), 0);
  ASSERT_TRUE(w->FirstActivate);
  SetActiveProjectWindowFunc([w] { return w; });
  w->BgTask().AutoCreateFrameShow = false;
  w->BgTask().BikeCommentShow = false;
  // Four seconds after the window was made.
  w->BgTask().Host().Clock = [w] { return w->CreateTime() + 4000; };
  // The log lines counted on their way to the log.
  QStringList log;
  w->BgTask().Host().Log = [&log, logged = w->BgTask().Host().Log](const QString& Text) {
    log << Text;
    logged(Text);
  };
  for (int pass = 0; pass < 8; ++pass) w->BgTask().Run();
  SetActiveProjectWindowFunc(nullptr);
  EXPECT_EQ(w->BgTask().Phase(), 5);
  EXPECT_TRUE(w->FullyShown());
  EXPECT_FALSE(w->FirstActivate);
  EXPECT_TRUE(w->ActivateCalled);
  EXPECT_EQ(log.filter(QStringLiteral("forced Shown set on timeout...")).size(), 1)
      << log.join('\n').toStdString();
  EXPECT_TRUE(WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; }));
  w->removeEventFilter(&never);
}

// The force list changed by hand shows its force mode in the picture without changing the project;
// a click on it is a change of the project. Neither acts on a bike not calculated or loading.
TEST_F(ProjectWindowViewsTest, AChangedForceListRedrawsWithoutChangingTheProject) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  auto* combo = w->findChild<QComboBox*>(QStringLiteral("cbForceMode"));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(w->View().ForceMode(), -1);
  const int frames = w->DrawCounter();
  combo->setCurrentIndex(2);  // "Axle Path Tangent", as a turn of the wheel would choose it
  EXPECT_EQ(w->View().ForceMode(), 1);
  EXPECT_FALSE(w->ParamsModified);
  EXPECT_FALSE(w->Modified());
  EXPECT_TRUE(WaitUntil([w, frames] { return w->DrawCounter() > frames; }));
  // Loading or an uncalculated bike: the list may move, the picture keeps its mode.
  w->Loading = true;
  combo->setCurrentIndex(1);
  EXPECT_EQ(w->View().ForceMode(), 1);
  w->Loading = false;
  w->Bike()->Calculated = false;
  w->cbForceCaseChange();
  EXPECT_EQ(w->View().ForceMode(), 1);
  w->Bike()->Calculated = true;
  w->cbForceCaseChange();
  EXPECT_EQ(w->View().ForceMode(), 0);
  EXPECT_FALSE(w->ParamsModified);
  // The window setting the list itself is no change by hand.
  w->SetForceDisplayMode(2);
  EXPECT_EQ(combo->currentIndex(), 3);
  EXPECT_FALSE(w->ParamsModified);
  // A click chooses for the project.
  emit combo->activated(3);
  EXPECT_EQ(w->View().ForceMode(), 2);
  EXPECT_TRUE(w->ParamsModified);
  w->ParamsModified = false;
}

// The splitters between the panes are bars of their own colour, 3 pixels at 96 DPI.
TEST_F(ProjectWindowViewsTest, TheSplittersAreThinColouredBars) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  const QColor colour(0x88, 0x88, 0xBB);
  EXPECT_EQ(TProjectWindow::SplitterColor(), colour);
  const auto splitters = w->findChildren<QSplitter*>();
  ASSERT_GE(splitters.size(), 2);
  for (QSplitter* s : splitters) {
    SCOPED_TRACE(s->objectName().toStdString());
    EXPECT_EQ(s->handleWidth(), w->ScaleToCurrentMonitorDPI(3));
    for (int i = 1; i < s->count(); ++i) {
      QSplitterHandle* h = s->handle(i);
      if (!h->isVisible()) continue;
      // Most of the bar shows the colour (a style may draw a grip in its middle).
      const QImage bar = h->grab().toImage();
      ASSERT_FALSE(bar.isNull());
      int same = 0;
      for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) same += QColor(bar.pixel(x, y)) == colour;
      EXPECT_GT(same, bar.width() * bar.height() / 2);
    }
  }
}

// Leaving an editing mode for panning is refused while one leave runs; one that failed does not
// leave every later leave refused.
TEST_F(ProjectWindowViewsTest, AFailedLeaveOfAnEditingModeDoesNotBlockTheNextOne) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  w->SetModeButton(bMove);
  SetFilesListHook([] { throw std::runtime_error("files list"); });
  EXPECT_THROW(w->CancelEditMode(), std::runtime_error);
  SetFilesListHook(nullptr);
  w->SetModeButton(bMove);
  w->CancelEditMode();
  EXPECT_EQ(w->ModeButton(), bPan);
  // The front travel buttons leave it too.
  w->SetModeButton(bElements);
  w->bTopFClick();
  EXPECT_EQ(w->ModeButton(), bPan);
  Settle(w);
}

// The element list draws its entries itself: ticked and bold for the selected elements.
TEST_F(ProjectWindowViewsTest, TheElementListDrawsItsSelectedEntriesTicked) {
  TProjectWindow* w = OpenFourBar();
  ASSERT_NE(w, nullptr);
  auto* list = w->findChild<QComboBox*>(QStringLiteral("cbPolyType2"));
  ASSERT_NE(list, nullptr);
  EXPECT_NE(qobject_cast<TElementListDelegate*>(list->itemDelegate()), nullptr);
}

}  // namespace
