// The project window's edit grid driven through its own editors: every data type changes the bike
// with one undo step and one calculation, and undo gives back exactly the bike that was; refused
// input leaves the bike as it was.

#include "projectwindow/edit_grid.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>

#include "appframe/edit_with_buttons.h"
#include "appframe/inch_edit.h"
#include "appframe/picture_provider.h"
#include "appframe/qv_xy_edit.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "foundation/elem_poly.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/bike_text.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::WaitUntil;

using projectwindowtests::BikeText;
using projectwindowtests::Difference;

class EditGridTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    // The tool bar shows its icons, as in the program: with captions the window is wider than a
    // screen and some cells lie beyond its edge.
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
    SetPictureProvider([](const QString& name) {
      const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
      return picture ? QImage(*picture) : QImage();
    });
  }
  static void TearDownTestSuite() {
    SetPictureProvider(nullptr);
    CloseBitmapLib();
  }
  void SetUp() override {
    w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(2));
    ASSERT_NE(w, nullptr);
    w->resize(1200, 700);
    w->show();
    WaitUntil([this] { return w->CalcCount() > 0 && w->Bike()->Calculated; });
    Settle();
    w->EditGrid()->OnError = [this](const QString& m) { errors << m; };
    w->EditGrid()->OnNote = [this](int, const QString& m) { notes << m; };
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }

  TAdvGridEdit* Grid() { return w->EditGrid()->Grid(); }
  // Runs the event loop until the window has done what the last step asked of it.
  void Settle() { projectwindowtests::Settle(w); }

  // Opens the editor of a field and hands it to Act; waits for the change the commit starts.
  QWidget* OpenEditor(int id) {
    Grid()->EditIDNow(id);
    Settle();
    return Grid()->Editor();
  }
  void WaitForCalc(int before) {
    WaitUntil([&] { return w->CalcCount() > before; }, 5000);
    Settle();
  }

  TProjectWindow* w = nullptr;
  QStringList errors, notes;
};

// Types into a line edit of the editor and presses Enter.
void TypeAndEnter(QLineEdit* e, const QString& text) {
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Return);
}

struct TGridCase {
  const char* Name;
  int ID;
  std::function<void(QWidget* editor)> Edit;
  std::function<bool(TFrameCalculator& b)> Changed;
};

TEST_F(EditGridTest, EveryDataTypeEditsThroughItsEditorWithOneCalculationAndOneUndoStep) {
  TFrameCalculator* b0 = w->Bike();
  ASSERT_TRUE(b0->OPoints()->HasPoint(piSHK1));
  const int pointId = kPointFieldBase + piSHK1;
  double u0 = 0, v0 = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piSHK1, u0, v0));
  auto typeWB = [](const QString& text) {
    return [text](QWidget* ed) {
      auto* e = qobject_cast<TEditWithButtons*>(ed);
      ASSERT_NE(e, nullptr);
      TypeAndEnter(e->Editor(), text);
    };
  };
  // The geometry rows move the points their values stand for.
  const double ttl0 = b0->GetTopTubeLength(true), wb0 = b0->CalcWB(true);
  const double bbh0 = b0->GetBBHeightO(), bbd0 = b0->GetBBDropO();
  const double ha0 = std::round(b0->HeadAngleOriginal(false) * 10) / 10;
  auto mm = [](double v) { return NumModeText(v, nmDefault); };
  const std::vector<TGridCase> cases = {
      {"TopTubeLength", fldTopTubeLength, typeWB(mm(ttl0 + 12)),
       [ttl0](TFrameCalculator& b) { return std::abs(b.GetTopTubeLength(true) - (ttl0 + 12)) < 0.5; }},
      {"Wheelbase", fldWheelbase, typeWB(mm(wb0 - 15)),
       [wb0](TFrameCalculator& b) { return std::abs(b.CalcWB(true) - (wb0 - 15)) < 0.5; }},
      {"BBHeight", fldBBHeight, typeWB(mm(bbh0 + 8)),
       [bbh0](TFrameCalculator& b) { return std::abs(b.GetBBHeightO() - (bbh0 + 8)) < 0.5; }},
      {"BBDrop", fldBBDrop, typeWB(mm(bbd0 + 6)),
       [bbd0](TFrameCalculator& b) { return std::abs(b.GetBBDropO() - (bbd0 + 6)) < 0.5; }},
      {"dtDefault", 55, typeWB("172.5"), [](TFrameCalculator& b) { return b.CrankLength == 172.5; }},
      {"dtFloat", 501, typeWB("81"),
       [](TFrameCalculator& b) { return std::abs(b.Rider.Mass - WeightFromDisplay(81)) < 1e-9; }},
      {"dtDeg", 62, typeWB("-6"), [](TFrameCalculator& b) { return b.Steering.StemAngleDeg == -6; }},
      {"dtInteger", 224, typeWB("2"), [](TFrameCalculator& b) { return b.Shock.PiggyBack.Mirror == 2; }},
      {"dtPct", 28, typeWB("25"), [](TFrameCalculator& b) { return std::abs(b.RZeroPosRate - 0.25) < 1e-9; }},
      // A row whose editor has only its Change button commits on Enter too.
      {"HeadAngle", fldHeadAngle, typeWB(QString::number(ha0 - 1.5)),
       [ha0](TFrameCalculator& b) { return std::abs(b.HeadAngleOriginal(false) - (ha0 - 1.5)) < 0.05; }},
      {"dtString", 0, typeWB("Acme"),
       [](TFrameCalculator& b) { return b.BrandName == QLatin1String("Acme"); }},
      {"dtBoolean", 48,
       [](QWidget* ed) {
         auto* c = qobject_cast<QCheckBox*>(ed);
         ASSERT_NE(c, nullptr);
         QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
       },
       [d = b0->DiscBrakes](TFrameCalculator& b) { return b.DiscBrakes != d; }},
      {"dtCombo", 47,
       [](QWidget* ed) {
         auto* c = qobject_cast<QComboBox*>(ed);
         ASSERT_NE(c, nullptr);
         c->setCurrentIndex(c->currentIndex() == 2 ? 0 : 2);
         emit c->activated(c->currentIndex());
       },
       [d = b0->DiscStyle](TFrameCalculator& b) { return b.DiscStyle != d; }},
      {"dtXY", pointId,
       [u0, v0](QWidget* ed) {
         auto* e = qobject_cast<TQvXYEdit*>(ed);
         ASSERT_NE(e, nullptr);
         e->XEditor()->setText(NumModeText(u0 + 3, nmDefault));
         TypeAndEnter(e->YEditor(), NumModeText(v0 - 2, nmDefault));
       },
       [this, u0, v0](TFrameCalculator&) {
         double u = 0, v = 0;
         w->EditGrid()->GetPointGridCoords(piSHK1, u, v);
         return std::abs(u - (u0 + 3)) < 0.01 && std::abs(v - (v0 - 2)) < 0.01;
       }},
  };
  for (const TGridCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QStringList before = BikeText(*w->Bike());
    const int calcs = w->CalcCount();
    const int levels = w->UndoLevelCount();
    QWidget* editor = OpenEditor(c.ID);
    ASSERT_NE(editor, nullptr);
    c.Edit(editor);
    WaitForCalc(calcs);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_TRUE(c.Changed(*w->Bike()));
    EXPECT_EQ(w->CalcCount(), calcs + 1);
    EXPECT_EQ(w->UndoLevelCount(), levels + 1);
    EXPECT_NE(BikeText(*w->Bike()), before);

    w->Undo();
    Settle();
    EXPECT_EQ(Difference(BikeText(*w->Bike()), before), "");
    EXPECT_FALSE(c.Changed(*w->Bike()));
    EXPECT_EQ(w->CalcCount(), calcs + 2);
    w->Redo();
    Settle();
    EXPECT_TRUE(c.Changed(*w->Bike()));
    w->Undo();
    Settle();
    EXPECT_EQ(Difference(BikeText(*w->Bike()), before), "");
  }
}

TEST_F(EditGridTest, UnreadableInputAndFarPointsKeepTheBikeUnchanged) {
  struct TBad {
    int ID;
    QString Text;
  };
  // Exponent form is read, so "1e9" is a point a thousand kilometres out, not 1.
  const std::vector<TBad> bad = {{55, QStringLiteral("abc")},
                                 {505, QStringLiteral("1,2,3x")},
                                 {kPointFieldBase + piSHK1, QStringLiteral("5 ; abc")},
                                 {kPointFieldBase + piSHK1, QStringLiteral("1e9 ; 0")},
                                 {kPointFieldBase + piL1FR, QStringLiteral("0 ; 99999999")},
                                 {kPointFieldBase + piL1FR, QStringLiteral("-100001 ; 0")}};
  for (const TBad& c : bad) {
    SCOPED_TRACE(c.ID);
    errors.clear();
    const QStringList before = BikeText(*w->Bike());
    const int calcs = w->CalcCount();
    const int levels = w->UndoLevelCount();
    QWidget* editor = OpenEditor(c.ID);
    ASSERT_NE(editor, nullptr);
    if (auto* e = qobject_cast<TEditWithButtons*>(editor)) {
      TypeAndEnter(e->Editor(), c.Text);
    } else if (auto* xy = qobject_cast<TQvXYEdit*>(editor)) {
      xy->XEditor()->setText(c.Text.section(';', 0, 0).trimmed());
      TypeAndEnter(xy->YEditor(), c.Text.section(';', 1).trimmed());
    }
    Settle();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(Difference(BikeText(*w->Bike()), before), "");
    EXPECT_EQ(w->CalcCount(), calcs);
    EXPECT_EQ(w->UndoLevelCount(), levels);
    if (QWidget* e = Grid()->Editor()) Grid()->EditNow(-1, -1), Q_UNUSED(e);
  }
}

// A number outside its row's limits, or a length that is not positive, is refused when the row is
// committed, with its reason beside the row; nothing changes.
TEST_F(EditGridTest, NumbersOutsideTheirLimitsAreRefusedBesideTheRow) {
  struct TCase {
    int ID;
    const char* Text;
    const char* Reason;
  };
  const TCase cases[] = {
      {fldCrankLength, "40", "between"},
      {fldCrankLength, "900", "between"},
      {fldRearTravel, "5", "between"},
      {fldRearTravel, "2000", "between"},
      {fldRearSag, "95", "between"},
      {fldRiderInseam, "100", "between"},
      {fldHeadTubeLength, "-120", "more than 0"},
      {fldSeatTubeLength, "0", "more than 0"},
      // Rows whose range is that of the same value elsewhere (the new-bike parameters, the sag
      // calculator) or one wide enough for any bike.
      {fldHeadAngle, "200", "between 30.0"},
      {fldHeadAngleOffset, "45", "between -10.0"},
      {fldForkAngleOffset, "1000", "between -10.0"},
      {fldOffsetAtCrown, "-10000", "between -200.0"},
      {fldSprungWeight, "-50", "between 10.00"},
      {fldSprungWeight, "1000", "and 400.00"},
      {fldRiderWeight, "-80", "between 5.00"},
      // A unit of another kind is not dropped.
      {fldSeatTubeAngle, "75 in", "unit of length"},
      {fldRearSag, "25 mm", "unit of length"},
      {fldHandlebarBacksweep, "65 in", "unit of length"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.ID) + " " + c.Text);
    errors.clear();
    const QStringList before = BikeText(*w->Bike());
    const int calcs = w->CalcCount();
    const int levels = w->UndoLevelCount();
    const QString shown = Grid()->Model().CellText(c.ID);
    auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(c.ID));
    ASSERT_NE(e, nullptr);
    TypeAndEnter(e->Editor(), QString::fromLatin1(c.Text));
    // Some rows' buttons act once the key's own handling has ended.
    WaitUntil([this] { return !errors.isEmpty(); });
    Settle();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.Text))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.Reason))) << errors[0].toStdString();
    EXPECT_EQ(w->EditGrid()->NoteID(), c.ID);
    EXPECT_EQ(Difference(BikeText(*w->Bike()), before), "");
    EXPECT_EQ(w->CalcCount(), calcs);
    EXPECT_EQ(w->UndoLevelCount(), levels);
    EXPECT_EQ(Grid()->Model().CellText(c.ID), shown);
    if (QWidget* ed = Grid()->Editor()) Grid()->EditNow(-1, -1), Q_UNUSED(ed);
  }
  EXPECT_TRUE(notes.isEmpty()) << notes.join(' ').toStdString();
}

TEST_F(EditGridTest, AValueTheBikeCannotBeCalculatedWithIsTakenBackByOneUndo) {
  const QStringList before = BikeText(*w->Bike());
  ASSERT_FALSE(w->Bike()->Error());
  // A pivot between two links far away: the links cannot reach it.
  const TPointIndex pivot = TPointsCollection::TranslateShortStringName(QStringLiteral("L1L2"));
  double u = 0, v = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(pivot, u, v));
  auto* xy = qobject_cast<TQvXYEdit*>(OpenEditor(kPointFieldBase + pivot));
  ASSERT_NE(xy, nullptr);
  const int calcs = w->CalcCount();
  xy->XEditor()->setText(NumModeText(u + 3000, nmDefault));
  TypeAndEnter(xy->YEditor(), NumModeText(v + 3000, nmDefault));
  WaitForCalc(calcs);
  EXPECT_TRUE(w->Bike()->Error());
  w->Undo();
  Settle();
  EXPECT_FALSE(w->Bike()->Error());
  EXPECT_EQ(Difference(BikeText(*w->Bike()), before), "");
}

// With outlines stretched along with a moved pivot, a pivot the linkage cannot reach, typed back
// to where it was, brings back every outline as it was.
TEST_F(EditGridTest, APivotTypedBackAfterALinkageThatFailedBringsTheOutlinesBack) {
  struct TStretchBack {
    bool Kept = GlobalSettings().DistortPolysOnMove;
    ~TStretchBack() { GlobalSettings().DistortPolysOnMove = Kept; }
  } stretchBack;
  GlobalSettings().DistortPolysOnMove = true;
  delete w;
  w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar));
  ASSERT_NE(w, nullptr);
  w->resize(1200, 700);
  w->show();
  WaitUntil([this] { return w->CalcCount() > 0 && w->Bike()->Calculated; });
  Settle();
  ASSERT_TRUE(w->Bike()->DistortPolysOnEdit);
  const auto outlines = [this] {
    QStringList all;
    for (const auto& poly : *w->Bike()->ElemPolys)
      if (poly) all << poly->ToString();
    return all;
  };
  const QStringList before = outlines();
  ASSERT_FALSE(before.isEmpty());
  const TPointIndex pivot = piL1L2;
  double u = 0, v = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(pivot, u, v));
  const auto type = [&](double x, double y) {
    auto* xy = qobject_cast<TQvXYEdit*>(OpenEditor(kPointFieldBase + pivot));
    ASSERT_NE(xy, nullptr);
    const int calcs = w->CalcCount();
    xy->XEditor()->setText(NumModeText(x, nmDefault));
    TypeAndEnter(xy->YEditor(), NumModeText(y, nmDefault));
    WaitForCalc(calcs);
  };
  type(-60, 350);
  ASSERT_TRUE(w->Bike()->Error());
  type(u, v);
  ASSERT_FALSE(w->Bike()->Error());
  double u2 = 0, v2 = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(pivot, u2, v2));
  ASSERT_NEAR(u2, u, 0.05);
  ASSERT_NEAR(v2, v, 0.05);
  const QStringList after = outlines();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after, before);
}

TEST_F(EditGridTest, GroupsRowsAndModelContract) {
  TAdvGridModel& m = w->EditGrid()->Model();
  QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_GE(m.RowOfID(55), 0);
  EXPECT_GE(m.RowOfID(kPointFieldBase + piSHK1), 0);
  // The chain eyes row stands only with a rear derailleur.
  EXPECT_EQ(m.IndexOfID(41) >= 0, w->Bike()->RDType == rdRD);
  // Collapsing hides the fields and keeps the header.
  m.SetGroupExpanded(egCockpit, false);
  EXPECT_EQ(m.RowOfID(61), -1);
  EXPECT_GE(m.GroupHeaderRow(egCockpit), 0);
  EXPECT_EQ(m.GetCellValueByID(61), 0);
  Grid()->EditIDNow(61);
  EXPECT_TRUE(m.GroupExpanded(egCockpit));
  EXPECT_EQ(Grid()->CurrentID(), 61);
  // A rebuild keeps the rows' texts in step with the bike.
  w->UpdateAll(false);
  Settle();
  EXPECT_EQ(m.CellText(55), NumModeText(w->Bike()->CrankLength, nmDefault));
  EXPECT_THROW(m.AddField(QStringLiteral("x"), 55, false, dtDefault, false, false), EInvalidOperation);
}

TEST_F(EditGridTest, PointRowsFollowTheSlotsAndTheChainGuidePointComesLast) {
  TAdvGridModel& m = w->EditGrid()->Model();
  const TPointsCollection& pts = *w->Bike()->OPoints();
  int last = -1;
  for (int slot = 0; slot < pts.CountPoints(); ++slot) {
    const int n = pts.IndexAt(slot);
    const int at = m.IndexOfID(kPointFieldBase + n);
    if (at < 0 || n == piCHGU) continue;
    EXPECT_GT(at, last) << TPointsCollection::PointIndexToShortName(n).toStdString();
    last = at;
  }
  if (m.IndexOfID(kPointFieldBase + piCHGU) >= 0) {
    EXPECT_GT(m.IndexOfID(kPointFieldBase + piCHGU), last);
  }
}

TEST_F(EditGridTest, ResizingTheGridIsNoted) {
  TEditGrid& g = *w->EditGrid();
  if (!w->EditVisible()) w->ToggleEdit();
  ASSERT_TRUE(WaitUntil([this] { return Grid()->isVisible(); }));
  g.GridResized = false;
  Grid()->resize(Grid()->width() + 20, Grid()->height());
  EXPECT_TRUE(WaitUntil([&g] { return g.GridResized; }));
}

// A group tab changed with the keyboard shows the group at its first row, and a click on a tab, the
// one already selected too, edits that row.
TEST_F(EditGridTest, TheGroupTabsJumpToTheFirstRowByKeyboardAndByMouse) {
  if (!w->EditVisible()) w->ToggleEdit();
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("tabEditJump"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(WaitUntil([tabs] { return tabs->isVisible(); }));
  TAdvGridModel& m = w->EditGrid()->Model();
  const auto firstRow = [&m](TEditGroup g) {
    return m.index(m.GroupHeaderRow(g) + 1, 1).data(TAdvGridModel::FieldIdRole).toInt();
  };
  // The tabs in their order: titles, general, geometry, points.
  const TEditGroup order[] = {egTitles, egGeneral, egGeometry, egPoints};
  tabs->setFocus();
  for (int t = 1; t < int(std::size(order)); ++t) {
    SCOPED_TRACE(t);
    QTest::keyClick(tabs, Qt::Key_Right);
    ASSERT_EQ(tabs->currentIndex(), t);
    EXPECT_TRUE(WaitUntil([&] {
      return Grid()->currentIndex().data(TAdvGridModel::FieldIdRole).toInt() == firstRow(order[t]);
    }));
  }
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_TRUE(WaitUntil([&] { return Grid()->CurrentID() == firstRow(order[1]); }));
  Grid()->EditIDNow(kPointFieldBase + piSHK1);
  ASSERT_EQ(Grid()->CurrentID(), kPointFieldBase + piSHK1);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->currentIndex()).center());
  EXPECT_TRUE(WaitUntil([&] { return Grid()->CurrentID() == firstRow(egPoints); }));
}

// The tab header names the group of the row the grid is at, whichever way the grid got there: a
// row opened from elsewhere, or the row a rebuild gives its editor back.
TEST_F(EditGridTest, TheTabNamesTheGroupOfTheRowTheGridIsAt) {
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("tabEditJump"));
  ASSERT_NE(tabs, nullptr);
  const auto shown = [tabs] { return tabs->tabText(tabs->currentIndex()); };
  const auto group = [](const char* Key) { return GetLanguageHandler()->GetString(Key, Key); };
  const struct {
    int ID;
    const char* Group;
  } cases[] = {
      {fldStroke, "Shock"},           {fldA2C, "Fork"},
      {fldCrankLength, "DriveTrain"}, {kPointFieldBase + piSHK1, "Points"},
      {fldRiderInseam, "Rider"},      {fldBrand, "Titles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Group);
    ASSERT_NE(OpenEditor(c.ID), nullptr);
    EXPECT_EQ(shown(), group(c.Group));
  }
  ASSERT_NE(OpenEditor(fldStroke), nullptr);
  w->EditGrid()->UpdateEditGrid();
  ASSERT_TRUE(WaitUntil([&] { return Grid()->CurrentID() == int(fldStroke); }));
  EXPECT_EQ(shown(), group("Shock"));
}

// A stroke typed into its row and taken with Enter rebuilds the grid and closes the editor; after
// the message about the travel the grid still stands at the shock, and so does its tab.
TEST_F(EditGridTest, AfterAStrokeEditTheTabStillNamesTheShock) {
  if (!w->EditVisible()) w->ToggleEdit();
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("tabEditJump"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(WaitUntil([tabs] { return tabs->isVisible(); }));
  // The keys go to the active window (a desktop without a window manager activates none by itself).
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  const QString shock = GetLanguageHandler()->GetString(QStringLiteral("Shock"), QStringLiteral("Shock"));
  int shockTab = -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == shock) shockTab = i;
  ASSERT_GT(shockTab, 0);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(shockTab).center());
  ASSERT_TRUE(WaitUntil([&] { return Grid()->CurrentID() >= 0; }));
  TAdvGridModel& m = w->EditGrid()->Model();
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                    Grid()->visualRect(m.index(m.RowOfID(fldStroke), 1)).center());
  QLineEdit* typing = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    QWidget* editor = Grid()->Editor();
    typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return Grid()->CurrentID() == int(fldStroke) && typing && editor && editor->isAncestorOf(typing);
  }));
  const double stroke = w->Bike()->Shock.MaxStroke;
  ASSERT_NE(stroke, 57.5);
  QString told;
  {
    testsupport::TModalDriver driver({[&told](QWidget* box) {
      told = testsupport::LabelTexts(box);
      for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) return b->click();
      ADD_FAILURE() << "no OK on the message";
    }});
    TypeAndEnter(typing, QStringLiteral("57.5"));
    ASSERT_TRUE(WaitUntil([&] { return driver.Done() && !QApplication::activeModalWidget(); }));
  }
  // The window is active again, and the focus comes back from the message to the grid, as on a
  // desktop.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  Grid()->clearFocus();
  Grid()->setFocus(Qt::ActiveWindowFocusReason);
  ASSERT_TRUE(Grid()->hasFocus());
  Settle();
  EXPECT_TRUE(told.contains(QString::number(w->Bike()->MaxRTravel))) << told.toStdString();
  ASSERT_EQ(w->Bike()->Shock.MaxStroke, 57.5);
  EXPECT_EQ(Grid()->Editor(), nullptr);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), shock);
  // The grid shows the shock's rows, as the tab says.
  EXPECT_TRUE(Grid()->viewport()->rect().intersects(Grid()->visualRect(m.index(m.RowOfID(fldStroke), 1))));
  // Undo rebuilds the grid once more: the tab stays.
  w->Undo();
  Settle();
  EXPECT_EQ(w->Bike()->Shock.MaxStroke, stroke);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), shock);
}

// Refreshing the editors' lists makes the open editor anew, with the lists as they are now, on the
// same row.
TEST_F(EditGridTest, RefreshingTheListsReopensTheEditorOfTheRow) {
  ASSERT_NE(OpenEditor(55), nullptr);
  w->EditGrid()->UpdateEditLists();
  EXPECT_EQ(Grid()->Editor(), nullptr);  // put away while the texts are refilled
  EXPECT_TRUE(WaitUntil([&] { return Grid()->Editor() != nullptr; }));
  EXPECT_EQ(Grid()->CurrentID(), 55);
  // A row the user opens before the old row's editor is back keeps its editor.
  auto* reopen = Grid()->findChild<QTimer*>("ReopenEditorTimer");
  ASSERT_NE(reopen, nullptr);
  w->EditGrid()->UpdateEditLists();
  ASSERT_NE(OpenEditor(505), nullptr);
  EXPECT_TRUE(WaitUntil([&] { return !reopen->isActive(); }));
  EXPECT_EQ(Grid()->CurrentID(), 505);
}

// Rows come and go with the bike's state and lock with its protection and link mode.
TEST(EditGridRowsTest, RowsFollowTheBikesStateAndLockWithProtectionAndLinkMode) {
  projectwindowtests::InitBikeModel();
  using TCalc = TFrameCalculator;
  struct TCase {
    const char* What;
    std::function<void(TCalc&)> Set;
    std::vector<int> Shown, Hidden, Locked, Open;
  };
  const int chgu = kPointFieldBase + piCHGU;
  const TCase cases[] = {
      {"simple chain guide",
       [](TCalc& b) { b.SetChainGuideType(ctSimple); },
       {19, 20, 21, 22, chgu},
       {25, 27},
       {},
       {}},
      {"jackshaft", [](TCalc& b) { b.SetChainGuideType(ctJackShaft); }, {21, 22, 25, 27, chgu}, {20}, {}, {}},
      {"gear box", [](TCalc& b) { b.SetChainGuideType(ctGearBox); }, {27, chgu}, {20, 21, 22, 25}, {}, {}},
      {"no chain guide",
       [](TCalc& b) { b.SetChainGuideType(ctNone); },
       {19},
       {20, 21, 22, 25, 27, chgu},
       {},
       {}},
      {"rear derailleur", [](TCalc& b) { b.RDType = rdRD; }, {36, 37, 38, 39, 41}, {}, {}, {}},
      {"no rear derailleur", [](TCalc& b) { b.RDType = rdNone; }, {36}, {37, 38, 39, 41}, {}, {}},
      {"floating brake", [](TCalc& b) { b.FloaterBrake = true; }, {42, 44}, {}, {}, {}},
      {"lower chain guide", [](TCalc& b) { b.SetLowerChainGuide(true); }, {50, 51, 52}, {}, {}, {}},
      {"pull coil shock",
       [](TCalc& b) {
         b.Shock.PullShock = true;
         b.Shock.ShockType = stCoil;
         b.Shock.PiggyBack.Enabled = true;
       },
       {203, 227},
       {221, 225, 226},
       {},
       {}},
      {"push shock with piggyback",
       [](TCalc& b) {
         b.Shock.PullShock = false;
         b.Shock.PiggyBack.Enabled = true;
       },
       {221, 222, 223, 224, 225, 226},
       {227},
       {},
       {}},
      {"read-only",
       [](TCalc& b) { b.Protection = plReadOnly; },
       {17, kPointFieldBase + piBB},
       {60},
       {0, 14, 16, 13, 1, 31, 205, 2, 3, 45, kPointFieldBase + piBB},
       {17, 55, 53, 217, 300, 501}},
      {"values hidden",
       [](TCalc& b) { b.Protection = plHideValues; },
       {},
       {kPointFieldBase + piBB, 60},
       {},
       {}},
      {"unknown author",
       [](TCalc& b) { b.Author = GetLanguageHandler()->GetString(QStringLiteral("Unknown")); },
       {15, 18},
       {17},
       {15, 18},
       {}},
      {"known author", [](TCalc& b) { b.Author = QStringLiteral("A. Maker"); }, {17}, {}, {}, {17, 205, 206}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
    ASSERT_NE(bike, nullptr);
    c.Set(*bike);
    QWidget parent;
    TEditGrid g([&bike] { return bike.get(); }, &parent);
    g.UpdateEditGrid();
    const TAdvGridModel& m = g.Model();
    for (int id : c.Shown) EXPECT_GE(m.IndexOfID(id), 0) << id;
    for (int id : c.Hidden) EXPECT_LT(m.IndexOfID(id), 0) << id;
    for (int id : c.Locked) EXPECT_TRUE(m.ReadOnly(id)) << id;
    for (int id : c.Open) EXPECT_FALSE(m.ReadOnly(id)) << id;
  }
  // A strut bike (link mode 12) keeps its shock ends where the mode puts them, unprotected as it is.
  auto strut = projectwindowtests::CalculatedSample(12);
  ASSERT_NE(strut, nullptr);
  ASSERT_EQ(strut->LinkMode(), 12);
  ASSERT_EQ(strut->Protection, plNone);
  QWidget parent;
  TEditGrid g([&strut] { return strut.get(); }, &parent);
  g.UpdateEditGrid();
  EXPECT_TRUE(g.Model().ReadOnly(fldShockAttach1));
  EXPECT_TRUE(g.Model().ReadOnly(fldShockAttach2));
  EXPECT_GE(g.Model().IndexOfID(fldMacPhersonShockFixedToFrame), 0);
  EXPECT_FALSE(g.Model().ReadOnly(fldMacPhersonShockFixedToFrame));
}

// A point row opened with the mouse on its first number edits X, on its second number Y.
// A click on a number of a point row opens the editor on that number: what is typed then changes
// that coordinate and leaves the other.
TEST_F(EditGridTest, ThePointEditorStartsOnTheNumberUnderTheMouse) {
  const TPointIndex point = piSHK1;
  const int id = kPointFieldBase + point;
  TAdvGridModel& m = w->EditGrid()->Model();
  Grid()->EditIDNow(id);  // brings the row into view
  Settle();
  Grid()->EditNow(-1, -1);
  Settle();
  // The keys go to the active window (a desktop without a window manager activates none by itself).
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  const QRect cell = Grid()->visualRect(m.index(m.RowOfID(id), 1));
  const QString first = m.CellText(id).section(QLatin1Char(';'), 0, 0).trimmed();
  const int firstWidth = Grid()->fontMetrics().horizontalAdvance(first);
  ASSERT_GT(cell.width(), firstWidth + 20);
  const struct {
    const char* What;
    int X;
    bool TypesY;
  } cases[] = {{"first number", cell.left() + firstWidth / 2, false},
               {"second number", cell.left() + firstWidth + 12, true},
               {"first again", cell.left() + 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(WaitUntil([this] { return Grid()->Editor() == nullptr; }));
    double x0 = 0, y0 = 0;
    ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(point, x0, y0));
    // The grid reads where the pointer is as the editor opens, as it is under a user's click.
    const QPoint at(c.X, cell.center().y());
    const QPoint global = Grid()->viewport()->mapToGlobal(at);
    QCursor::setPos(global);
    ASSERT_TRUE(WaitUntil([&] { return QCursor::pos() == global; })) << "the pointer cannot reach the cell";
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    QLineEdit* typing = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      QWidget* editor = Grid()->Editor();
      typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      return qobject_cast<TQvXYEdit*>(editor) && typing && editor->isAncestorOf(typing);
    }));
    const int calcs = w->CalcCount();
    // Typed over as a user types: the number under the mouse is the one selected.
    QTest::keyClicks(typing, NumModeText((c.TypesY ? y0 : x0) + 4, nmDefault));
    QTest::keyClick(typing, Qt::Key_Return);
    WaitForCalc(calcs);
    double x1 = 0, y1 = 0;
    ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(point, x1, y1));
    EXPECT_NEAR(x1, c.TypesY ? x0 : x0 + 4, 0.01);
    EXPECT_NEAR(y1, c.TypesY ? y0 + 4 : y0, 0.01);
  }
}

// The row being edited when the grid is rebuilt gets its editor back.
TEST_F(EditGridTest, ARebuildReopensTheEditorOfTheRowBeingEdited) {
  ASSERT_NE(OpenEditor(fldStroke), nullptr);
  w->EditGrid()->UpdateEditGrid();
  EXPECT_EQ(Grid()->Editor(), nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Grid()->Editor() != nullptr; }));
  EXPECT_EQ(Grid()->CurrentID(), int(fldStroke));
}

// What some rows store: the year list's "none" keeps the year, the system types come in their list
// order, the piggyback mirror wraps at four and the yoke stays 75 mm shorter than the shock.
TEST(EditGridStoreTest, YearSystemTypeMirrorAndYokeAreStoredByTheirRules) {
  projectwindowtests::InitBikeModel();
  auto bike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
  ASSERT_NE(bike, nullptr);
  QWidget parent;
  TEditGrid g([&bike] { return bike.get(); }, &parent);
  g.UpdateEditGrid();
  const auto store = [&g](int Id, double Value) {
    TFieldValue v;
    v.Value = Value;
    g.GridStoreField(Id, v);
  };
  bike->Year = 2015;
  store(fldModelYear, -1);
  EXPECT_EQ(bike->Year, 2015);
  store(fldModelYear, 0);
  EXPECT_EQ(bike->Year, 1997);
  // The system types, in the order the list shows them.
  const std::array<int, LinkModeCount> order = {0, 2, 3, 4, 7, 5, 6, 1, 12, 14, 15, 16, 17, 8, 9, 10, 11, 13};
  EXPECT_EQ(LinkModeListOrder(), order);
  const QStringList items = g.GridComboItems(fldSystemType);
  ASSERT_EQ(items.size(), LinkModeCount);
  for (int i = 0; i < LinkModeCount; ++i) EXPECT_EQ(LinkModeListPos(order[size_t(i)]), i) << i;
  for (const auto& [typed, stored] : {std::pair{5, 1}, std::pair{-3, 3}, std::pair{4, 0}, std::pair{2, 2}}) {
    store(fldPiggyBackMirror, typed);
    EXPECT_EQ(bike->Shock.PiggyBack.Mirror, stored) << typed;
  }
  double lo = 0, hi = 0;
  ASSERT_TRUE(EditFieldLimits(fldShockYokeLength, *bike, lo, hi));
  EXPECT_DOUBLE_EQ(hi, std::max(0.0, bike->GetShockLength() - 75));
}

// Rows whose value the lists or the bike cannot give: a bike without a file, a model year the list
// does not hold, a gearing no preset names (one chainring and seven cogs).
TEST(EditGridTextTest, RowsWithoutAListedValueShowTheirStandIns) {
  projectwindowtests::InitBikeModel();
  auto bike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
  ASSERT_NE(bike, nullptr);
  QWidget parent;
  TEditGrid g([&bike] { return bike.get(); }, &parent);
  bike->FileName.clear();
  bike->Year = 1950;
  const QString front = bike->FCogDef, rear = bike->RCogDef;
  bike->FCogDef = QStringLiteral("32");
  bike->RCogDef = QStringLiteral("11 13 15 17 19 21 24");
  g.Grid()->resize(800, 400);  // room for the whole file name
  g.UpdateEditGrid();
  g.Model().FillGrid();
  EXPECT_EQ(g.Model().CellText(fldFile), QStringLiteral("-"));
  EXPECT_EQ(g.GridFieldValue(fldModelYear).Value, -1);
  EXPECT_EQ(g.Model().CellText(fldModelYear), QString());
  EXPECT_EQ(g.Model().CellText(fldDriveSetup), GetLanguageHandler()->GetString(QStringLiteral("Custom")));
  // Listed values show themselves.
  bike->FileName = QStringLiteral("/bikes/a.qvk");
  bike->Year = 2001;
  bike->FCogDef = front;
  bike->RCogDef = rear;
  g.Model().FillGrid();
  EXPECT_EQ(g.Model().CellText(fldFile), QStringLiteral("/bikes/a.qvk"));
  EXPECT_EQ(g.Model().CellText(fldModelYear), QStringLiteral("2001"));
  EXPECT_EQ(g.Model().CellText(fldDriveSetup), bike->GetGearingString());
}

TEST_F(EditGridTest, PointCoordinatesGoAlongTheGroundAndBack) {
  TEditGrid& g = *w->EditGrid();
  double u = 0, v = 0;
  ASSERT_TRUE(g.GetPointGridCoords(piSHK1, u, v));
  g.GridXV = {std::cos(0.3), std::sin(0.3), 0};
  g.GridYV = {-std::sin(0.3), std::cos(0.3), 0};
  g.SetPointFromGridCoords(piSHK1, 40, -25);
  double u2 = 0, v2 = 0;
  ASSERT_TRUE(g.GetPointGridCoords(piSHK1, u2, v2));
  EXPECT_NEAR(u2, 40, 0.05);
  EXPECT_NEAR(v2, -25, 0.05);
  // Degenerate axes put the point at the origin of the frame.
  g.GridXV = {1, 0, 0};
  g.GridYV = {1, 0, 0};
  g.SetPointFromGridCoords(piSHK1, 40, -25);
  EXPECT_NEAR(w->Bike()->OPoints()->Get3(piSHK1).X, g.GridX0, 0.5);
}

TEST_F(EditGridTest, TheCaptionColumnHoldsTheLongestCaptionUpToThreeQuartersOfTheGridBesideTheNumbers) {
  TAdvGridEdit* g = Grid();
  int widestText = 0;
  for (int r = 0; r < g->Model().rowCount(); ++r) {
    const QModelIndex i = g->Model().index(r, 0);
    if (!i.data(TAdvGridModel::GroupRowRole).toBool())
      widestText = std::max(widestText, g->fontMetrics().horizontalAdvance(i.data().toString()));
  }
  ASSERT_GT(widestText, 60);
  for (int width : {180, 260, 900}) {
    g->resize(width, 400);
    Settle();
    const int inner = g->viewport()->width();
    const int caption = g->columnWidth(0);
    // The value column keeps the room of the widest number; the captions take the rest.
    const int numbers = g->WidestNumber();
    EXPECT_GE(g->columnWidth(1), std::min(numbers, inner)) << width;
    EXPECT_GE(caption, std::min({widestText, width * 3 / 4 - 40, inner - numbers - 40})) << width;
    EXPECT_LT(caption, inner) << width;  // the values keep a column
    if (std::min(widestText, g->fontMetrics().averageCharWidth() * 12) + numbers > inner) {
      // Too narrow for a dozen letters beside the numbers: it scrolls sideways, captions readable.
      EXPECT_GE(caption, std::min(widestText, g->fontMetrics().averageCharWidth() * 12) - 10) << width;
      EXPECT_EQ(g->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << width;
    } else {
      EXPECT_LE(caption + g->columnWidth(1), inner) << width;  // no sideways scrolling
    }
    EXPECT_GE(caption, std::min(width * 12 / 20 - 40, inner - numbers - 40)) << width;
  }
}

// The design outlines as text, one line per point.
QStringList OutlineText(const TFrameCalculator& b) {
  QStringList t;
  for (const auto& p : *b.ElemPolys)
    for (int i = 0; i < p->Count(); ++i)
      t << QStringLiteral("%1 %2 %3")
               .arg(p->GetType())
               .arg(p->GetQvPoint(i).X, 0, 'f', 1)
               .arg(p->GetQvPoint(i).Y, 0, 'f', 1);
  return t;
}

TEST_F(EditGridTest, AMovedPivotKeepsItsDistortedOutlinesThroughSaveAndLoad) {
  const bool distort = GlobalSettings().DistortPolysOnMove;
  GlobalSettings().DistortPolysOnMove = true;
  TFrameCalculator& b = *w->Bike();
  b.DistortPolysOnEdit = true;
  // An outline of every element with a corner on the pivot and one far from it.
  const TQvPoint pivot = b.OPoints()->Get3(piSHK1);
  for (int type = 0; type < 4; ++type) {
    auto poly = std::make_shared<TElemPoly>(type, 0);
    poly->Add(pivot.X, pivot.Y);
    poly->Add(pivot.X + 5, pivot.Y + 8);
    poly->Add(pivot.X + 2000, pivot.Y + 2000);
    b.ElemPolys->Add(poly);
  }
  w->UpdateAll(false);
  Settle();
  const QStringList before = OutlineText(*w->Bike());
  double u = 0, v = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piSHK1, u, v));
  auto* e = qobject_cast<TQvXYEdit*>(OpenEditor(kPointFieldBase + piSHK1));
  ASSERT_NE(e, nullptr);
  const int calcs = w->CalcCount();
  e->XEditor()->setText(NumModeText(u + 20, nmDefault));
  TypeAndEnter(e->YEditor(), NumModeText(v, nmDefault));
  WaitForCalc(calcs);
  const QStringList moved = OutlineText(*w->Bike());
  EXPECT_NE(moved, before);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("outlines.qvk"));
  ASSERT_TRUE(w->SaveAs(file));
  TProjectWindow* again = TProjectWindow::OpenFile(file);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(OutlineText(*again->Bike()), moved);
  GlobalSettings().DistortPolysOnMove = distort;
}

}  // namespace
