// The edit grid's editor actions in an open window: each change the bike by one undo step that
// Undo takes back to the same project text, and each leaves the bike alone where its rule says so.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "appframe/edit_with_buttons.h"
#include "appframe/inch_edit.h"
#include "appframe/qv_xy_edit.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/length_text.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "foundation/str_values.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/editor_action_runner.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/bike_text.h"
#include "projectwindow/tests/project_fakes.h"
#include "projectwindow/tests/shown_window.h"

namespace {

using projectwindowtests::BikeText;
using projectwindowtests::Difference;
using projectwindowtests::WaitUntil;

class EditorActionsWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    if (TyreSizes.isEmpty()) InitQvConst();
  }
  void SetUp() override {
    w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(2));
    ASSERT_NE(w, nullptr);
    w->resize(1200, 700);  // room for the grid's editors and their buttons
    Settle();
    w->EditGrid()->OnError = [this](const QString& m) { errors << m; };
    w->EditGrid()->OnNote = [this](int, const QString& m) { notes << m; };
    TEditorActions* a = w->EditorActions();
    a->Inform = [this](const QString&, const QString& key) { infos << key; };
    a->ShowError = [this](const QString& m) { errors << m; };
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }

  TFrameCalculator& B() { return *w->Bike(); }
  TAdvGridEdit* Grid() { return w->EditGrid()->Grid(); }
  void Settle() {
    projectwindowtests::Settle(w);
    WaitUntil([this] { return w->DelayedInfo().isEmpty() && w->Settled(); });
  }
  QWidget* OpenEditor(int id) {
    Grid()->EditIDNow(id);
    Settle();
    return Grid()->Editor();
  }
  // Types Text into the editor of the row and presses one of its buttons; waits for its action.
  void Press(int id, const QString& text, TEditButton button) {
    auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(id));
    ASSERT_NE(e, nullptr) << id;
    ASSERT_TRUE(e->HasButton(button)) << id;
    const int levels = w->UndoLevelCount();
    if (!text.isNull()) e->SetText(text);
    e->Button(button)->click();
    Settle();
    // A change ends the edit: the row shows the bike's value.
    if (w->UndoLevelCount() != levels) {
      EXPECT_EQ(Grid()->Editor(), nullptr);
    }
    CloseEditor();
  }
  // The lists keep their editor through the change: waits for the one the refilled grid gives back
  // to row Id, then closes it.
  void AfterUpdate(int id) {
    WaitUntil([this, id] { return Grid()->Editor() && Grid()->CurrentID() == id; }, 2000);
    CloseEditor();
  }
  void CloseEditor() {
    if (Grid()->Editor()) Grid()->EditNow(-1, -1);
    Settle();
  }
  QString Num(double v) { return QString::number(v, 'f', 3); }

  TProjectWindow* w = nullptr;
  QStringList errors, infos, notes;
};

// What a designer types is what the bike gets: a length with a unit is taken in that unit, in
// millimetre and in inch mode, and a unit the program does not know changes nothing and says why.
TEST_F(EditorActionsWindowTest, ATypedUnitIsTakenAndAnUnknownOneIsRefusedWithItsReason) {
  struct TCase {
    TMetricType Unit;
    const char* Typed;
    double Wheelbase;  // 0: refused
  };
  // Each taken one differs from the one before: an equal wheelbase would be no change.
  const TCase cases[] = {
      {mtMM, "48 in", 1219.2},   {mtMM, "1250", 1250},     {mtMM, "1.2 m", 1200},  {mtMM, "125 cm", 1250},
      {mtMM, "47\"", 1193.8},    {mtMM, "48 furlongs", 0}, {mtInch, "48", 1219.2}, {mtInch, "1250 mm", 1250},
      {mtInch, "48 in", 1219.2}, {mtInch, "48 ft", 0},
  };
  struct TUnitBack {
    ~TUnitBack() { SetMetricType(mtMM); }
  } unitBack;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Typed) + (c.Unit == mtInch ? " in inch mode" : " in mm mode"));
    SetMetricType(c.Unit);
    errors.clear();
    const QStringList before = BikeText(B());
    const int levels = w->UndoLevelCount();
    Press(fldWheelbase, QString::fromUtf8(c.Typed), ewbOK);
    if (c.Wheelbase > 0) {
      EXPECT_NEAR(B().CalcWB(true), c.Wheelbase, 0.05);
      EXPECT_EQ(w->UndoLevelCount(), levels + 1);
      EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    } else {
      EXPECT_EQ(Difference(before, BikeText(B())), "");
      EXPECT_EQ(w->UndoLevelCount(), levels);
      ASSERT_EQ(errors.size(), 1);
      const QString unit = QString::fromUtf8(c.Typed).section(QLatin1Char(' '), 1);
      EXPECT_TRUE(errors[0].contains(QStringLiteral("\"%1\" is not a unit of length").arg(unit)))
          << errors[0].toStdString();
    }
  }
}

// A stroke is kept to a tenth of a millimetre: a 230 x 62.5 shock is entered as it is. The travel
// still ends at a whole millimetre, so the row may show the compression there; the note says so.
TEST_F(EditorActionsWindowTest, AHalfMillimetreStrokeIsKeptAndTheNoteSaysWhereTheTravelEnds) {
  for (const char* typed : {"52.5", "57.5", "62.5", "47.5"}) {
    SCOPED_TRACE(typed);
    notes.clear();
    errors.clear();
    Press(fldStroke, QString::fromLatin1(typed), ewbChange);
    EXPECT_DOUBLE_EQ(B().Shock.MaxStroke, QString::fromLatin1(typed).toDouble());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const QString shown = Grid()->Model().CellText(fldStroke);
    if (shown == QString::fromLatin1(typed)) {
      EXPECT_TRUE(notes.isEmpty()) << notes.join('|').toStdString();
      continue;
    }
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("whole millimetre"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(QString::number(B().MaxRTravel))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(shown)) << notes[0].toStdString();
    EXPECT_FALSE(notes[0].contains(QStringLiteral("was taken as"))) << notes[0].toStdString();
    // Beside its row.
    EXPECT_EQ(w->EditGrid()->NoteID(), int(fldStroke));
  }
}

// A length that only makes sense positive, or a value outside its row's limits, is refused with its
// reason beside the row: the bike stays as it was, with no undo step, and the editor keeps the text.
TEST_F(EditorActionsWindowTest, ANegativeLengthOrAValueOutsideItsLimitsIsRefusedBesideTheRow) {
  const struct {
    int Id;
    const char* Typed;
    TEditButton Button;
    const char* Reason;
  } cases[] = {
      {fldWheelbase, "-5", ewbOK, "more than 0"},         {fldTopTubeLength, "-300", ewbOK, "more than 0"},
      {fldBBHeight, "0", ewbOK, "more than 0"},           {fldA2C, "-500", ewbChange, "more than 0"},
      {fldShockLength, "-190", ewbChange, "more than 0"}, {fldStroke, "300", ewbChange, "must lie between"},
      {fldStroke, "4.9", ewbChange, "must lie between"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Id) + " " + c.Typed);
    errors.clear();
    const QStringList before = BikeText(B());
    const int levels = w->UndoLevelCount();
    auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(c.Id));
    ASSERT_NE(e, nullptr);
    e->SetText(QString::fromLatin1(c.Typed));
    e->Button(c.Button)->click();
    Settle();
    EXPECT_EQ(Difference(before, BikeText(B())), "");
    EXPECT_EQ(w->UndoLevelCount(), levels);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.Typed))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.Reason))) << errors[0].toStdString();
    EXPECT_EQ(w->EditGrid()->NoteID(), c.Id);
    ASSERT_EQ(Grid()->Editor(), e);
    EXPECT_EQ(e->Text(), QString::fromLatin1(c.Typed));
    CloseEditor();
  }
}

// Enter on the value the bike has ends the edit without a step, and the row shows the value as
// stored, not the text as typed.
TEST_F(EditorActionsWindowTest, EnterOnTheValueTheBikeHasClosesTheEditorShowingTheStoredValue) {
  Press(fldWheelbase, QStringLiteral("1219.2"), ewbOK);
  ASSERT_NEAR(B().CalcWB(true), 1219.2, 1e-6);
  const QString stored = Grid()->Model().CellText(fldWheelbase);
  for (const char* typed : {"121.92 cm", "48 in", "1219.2"}) {
    SCOPED_TRACE(typed);
    const int levels = w->UndoLevelCount();
    auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(fldWheelbase));
    ASSERT_NE(e, nullptr);
    e->Editor()->selectAll();
    QTest::keyClicks(e->Editor(), QString::fromLatin1(typed));
    QTest::keyClick(e->Editor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Grid()->Editor(), nullptr);
    EXPECT_EQ(Grid()->Model().CellText(fldWheelbase), stored);
    EXPECT_EQ(w->UndoLevelCount(), levels);
    CloseEditor();
  }
}

// A note beside a row lasts as long as what it says: it goes when its row shows another value, when
// another edit is stored or taken back, and when the gear changes; a refill that leaves the row's
// value alone keeps it.
TEST_F(EditorActionsWindowTest, ANoteGoesWithTheEditItIsAbout) {
  // A step to take back that leaves the wheel base alone.
  const QString comment = B().Comment;
  w->UpdateWithUndo(
      0, [this] { B().Comment = QStringLiteral("first"); }, false);
  Settle();
  // A note with no editor open: a refused text's goes with its editor as well.
  const auto noted = [this] {
    w->EditGrid()->ShowNote(fldWheelbase, QStringLiteral("Wheelbase: the note of the last edit."));
    return w->EditGrid()->NoteID() == int(fldWheelbase);
  };
  ASSERT_TRUE(noted());
  w->UpdateAll(false);
  Settle();
  EXPECT_EQ(w->EditGrid()->NoteID(), int(fldWheelbase)) << "the row's value is the same";
  {
    SCOPED_TRACE("undo");
    w->Undo();
    Settle();
    ASSERT_EQ(B().Comment, comment);
    EXPECT_EQ(w->EditGrid()->NoteID(), -1);
  }
  {
    SCOPED_TRACE("the row shows another value");
    ASSERT_TRUE(noted());
    B().GrowWBTTLReach(10, true);
    w->UpdateAll(false);
    Settle();
    EXPECT_EQ(w->EditGrid()->NoteID(), -1);
  }
  {
    SCOPED_TRACE("another edit stored");
    ASSERT_TRUE(noted());
    w->UpdateWithUndo(
        0, [this] { B().Comment = QStringLiteral("another edit"); }, false);
    Settle();
    EXPECT_EQ(w->EditGrid()->NoteID(), -1);
  }
  {
    SCOPED_TRACE("a gear change");
    ASSERT_TRUE(noted());
    const std::vector<int> cogs = B().GetRearCogsInt();
    ASSERT_GT(cogs.size(), 1u);
    B().RCogs = B().RCogs == cogs.front() ? cogs.back() : cogs.front();
    w->CogsChanged();
    Settle();
    EXPECT_EQ(w->EditGrid()->NoteID(), -1);
  }
}

TEST_F(EditorActionsWindowTest, TopTubeLengthGrowsTheBikeInOneStepAndAnEqualOneDoesNothing) {
  const QStringList before = BikeText(B());
  const int levels = w->UndoLevelCount();
  const double ttl = B().GetTopTubeLength(true);
  // OK on the length as shown (rounded) and on the exact length.
  Press(fldTopTubeLength, QString(), ewbOK);
  Press(fldTopTubeLength, QString::number(ttl, 'f', 12), ewbOK);
  EXPECT_EQ(w->UndoLevelCount(), levels);
  EXPECT_EQ(Difference(before, BikeText(B())), "");

  Press(fldTopTubeLength, Num(ttl + 10), ewbOK);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  EXPECT_NEAR(B().GetTopTubeLength(true), ttl + 10, 0.01);
  CloseEditor();
  w->Undo();
  Settle();
  EXPECT_EQ(Difference(before, BikeText(B())), "");
}

TEST_F(EditorActionsWindowTest, BBHeightMovesTheBottomBracketAndUndoGivesItBack) {
  const QStringList before = BikeText(B());
  const double h = B().GetBBHeightO();
  Press(fldBBHeight, Num(h + 7), ewbOK);
  EXPECT_NEAR(B().GetBBHeightO(), h + 7, 0.01);
  CloseEditor();
  w->Undo();
  Settle();
  EXPECT_EQ(Difference(before, BikeText(B())), "");
}

// The fork's length and its offset at the axle take a typed value through their Change buttons,
// each in one undo step; the offset's editor offers no other button.
TEST_F(EditorActionsWindowTest, TheForkRowsChangeButtonsTakeTheTypedValueInOneStep) {
  const struct {
    const char* What;
    int Id;
    double Add;
    double TFrameCalculator::*Field;
  } cases[] = {
      {"axle to crown", fldA2C, 12, &TFrameCalculator::ForkAxleToCrown},
      {"offset at the axle", fldOffsetAtAxle, 5, &TFrameCalculator::ForkOffsetAtAxle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const double before = B().*c.Field;
    const int levels = w->UndoLevelCount();
    auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(c.Id));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->HasButton(ewbChange));
    if (c.Id == fldOffsetAtAxle) {
      EXPECT_FALSE(e->HasButton(ewbSet));
      EXPECT_FALSE(e->HasButton(ewbOK));
    }
    e->SetText(Num(before + c.Add));
    e->Button(ewbChange)->click();
    Settle();
    EXPECT_NEAR(B().*c.Field, before + c.Add, 0.01);
    EXPECT_EQ(w->UndoLevelCount(), levels + 1);
    CloseEditor();
    w->Undo();
    Settle();
    EXPECT_NEAR(B().*c.Field, before, 1e-9);
  }
}

// Each row's editor offers the buttons its action answers: Change for the values worked out from a
// new one, Set for the offsets, a list of steps for the head angle offset, OK for the rest.
TEST_F(EditorActionsWindowTest, EachRowsEditorOffersTheButtonsOfItsAction) {
  const struct {
    int Id;
    std::vector<TEditButton> Shown;
    QStringList Steps;
  } cases[] = {
      {fldOffsetAtAxle, {ewbChange}, {}},
      {fldA2C, {ewbChange}, {}},
      {fldForkAngleOffset, {ewbSet}, {}},
      {fldOffsetAtCrown, {ewbSet}, {}},
      {fldHeadAngleOffset, {ewbComboList, ewbSet}, {"0", "-2", "-1.5", "-1", "-0.5", "0.5", "1", "1.5", "2"}},
      {fldHeadAngle, {ewbChange}, {}},
      {fldStroke, {ewbChange}, {}},
      {fldRearTravel, {ewbOK}, {}},
      {fldPiggyBackMirror, {ewbOK, ewbUpDownUP, ewbUpDownDOWN}, {}},
  };
  const TEditButton all[] = {ewbOK, ewbSet, ewbChange, ewbComboList, ewbUpDownUP, ewbUpDownDOWN};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Id);
    auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(c.Id));
    ASSERT_NE(e, nullptr);
    for (TEditButton b : all)
      EXPECT_EQ(e->HasButton(b), std::find(c.Shown.begin(), c.Shown.end(), b) != c.Shown.end()) << int(b);
    EXPECT_EQ(e->ComboValues(), c.Steps);
    CloseEditor();
  }
}

// A sag typed into its row is stored and the travel goes to the sag positions.
TEST_F(EditorActionsWindowTest, ATypedSagMovesTheTravelToTheSagPositions) {
  for (const auto& [id, pct] : {std::pair{int(fldRearSag), 30}, std::pair{int(fldFrontSag), 20}}) {
    SCOPED_TRACE(id);
    w->ResetTravelPositions();
    Settle();
    Press(id, QString::number(pct), ewbOK);
    EXPECT_NEAR(id == fldRearSag ? B().RZeroPosRate : B().FZeroPosRate, pct / 100.0, 1e-9);
    EXPECT_GT(id == fldRearSag ? B().GetRZeroPosition() : B().GetFZeroPosition(), 0);
    EXPECT_EQ(w->View().RearPos(), B().GetRZeroPosition());
    EXPECT_EQ(w->View().FrontPos(), B().GetFZeroPosition());
  }
}

TEST_F(EditorActionsWindowTest, ShockLengthAndStrokeKeepToTheirLimits) {
  const int levels = w->UndoLevelCount();
  const double len = B().Shock.Length;
  Press(fldShockLength, QStringLiteral("0.5"), ewbChange);
  Press(fldShockLength, Num(len + 0.0004), ewbChange);
  Press(fldStroke, QStringLiteral("4.9"), ewbChange);
  Press(fldStroke, QStringLiteral("500"), ewbChange);
  EXPECT_EQ(w->UndoLevelCount(), levels);
  EXPECT_TRUE(infos.isEmpty()) << infos.join(' ').toStdString();
  // The strokes and the shock length, with their limits.
  EXPECT_EQ(errors.size(), 3) << errors.join(' ').toStdString();

  Press(fldStroke, QStringLiteral("200"), ewbChange);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  EXPECT_EQ(B().Shock.MaxStroke, 200);
  EXPECT_TRUE(infos.contains(QStringLiteral("Software\\Quivert2013\\MsgBoxes\\MsgStrokeChanged")));

  const QStringList before = BikeText(B());
  Press(fldShockLength, Num(len + 5), ewbChange);
  EXPECT_EQ(w->UndoLevelCount(), levels + 2);
  EXPECT_GT(std::abs(B().Shock.Length - len), 1);
  CloseEditor();
  w->Undo();
  Settle();
  EXPECT_EQ(Difference(before, BikeText(B())), "");
}

TEST_F(EditorActionsWindowTest, PiggybackMirrorWrapsAndTheYokeEndSteps) {
  Press(fldPiggyBackMirror, QStringLiteral("3"), ewbUpDownUP);
  EXPECT_EQ(B().Shock.PiggyBack.Mirror, 0);
  CloseEditor();
  Press(fldPiggyBackMirror, QStringLiteral("0"), ewbUpDownDOWN);
  EXPECT_EQ(B().Shock.PiggyBack.Mirror, 3);
  CloseEditor();
  ASSERT_FALSE(B().Shock.PullShock);
  Press(fldShockYokeEnd, QStringLiteral("2"), ewbUpDownUP);
  EXPECT_EQ(B().Shock.Yoke.EndAttach + 1, 1);
  CloseEditor();
  const int levels = w->UndoLevelCount();
  Press(fldShockYokeEnd, QStringLiteral("1"), ewbOK);
  EXPECT_EQ(B().Shock.Yoke.EndAttach + 1, 1);
  EXPECT_EQ(w->UndoLevelCount(), levels);
}

TEST_F(EditorActionsWindowTest, OutOfRangeValuesAreRefusedAndATypedTravelTellsTheStroke) {
  B().FixShockStroke = true;
  const int travel = B().MaxRTravel;
  Press(fldRearTravel, QStringLiteral("2000"), ewbOK);
  EXPECT_EQ(B().MaxRTravel, travel);
  EXPECT_TRUE(B().FixShockStroke);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("2000"))) << errors[0].toStdString();
  errors.clear();
  const int typed = travel == 120 ? 125 : 120;
  Press(fldRearTravel, QString::number(typed), ewbOK);
  EXPECT_EQ(B().MaxRTravel, typed);
  EXPECT_FALSE(B().FixShockStroke);
  EXPECT_TRUE(infos.contains(QStringLiteral("Software\\Quivert2013\\MsgBoxes\\MsgTravelChanged")));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
  CloseEditor();

  B().RDType = rdRD;
  w->UpdateAll(false);
  Settle();
  const int eyes = B().ChainEyes;
  Press(fldChainEyes, QStringLiteral("8"), ewbOK);
  EXPECT_EQ(B().ChainEyes, eyes);
  EXPECT_EQ(errors.size(), 1);
  CloseEditor();
  // The cog list offers 4 and up; a value put into the row below it is refused as well.
  const int cogs = B().RDCogsUp;
  const int row = Grid()->Model().RowOfID(fldRDCogs1);
  ASSERT_GE(row, 0);
  Grid()->Model().setData(Grid()->Model().index(row, 1), QStringLiteral("3"), Qt::EditRole);
  Settle();
  EXPECT_EQ(B().RDCogsUp, cogs);
  EXPECT_EQ(errors.size(), 2);
}

TEST_F(EditorActionsWindowTest, CustomWheelSizeAsksForTheSizeAndATypedOneIsTaken) {
  auto* cb = qobject_cast<QComboBox*>(OpenEditor(fldRearSize));
  ASSERT_NE(cb, nullptr);
  ASSERT_GT(cb->count(), 2);
  EXPECT_EQ(cb->itemText(cb->count() - 1), QStringLiteral("Custom"));
  const double s1 = B().RWSize1, s2 = B().RWSize2;
  const int levels = w->UndoLevelCount();
  cb->setCurrentIndex(cb->count() - 1);
  emit cb->activated(cb->count() - 1);
  WaitUntil([this] { return infos.contains(QStringLiteral("customwheelsize")); });
  EXPECT_TRUE(cb->currentText().isEmpty());
  EXPECT_EQ(B().RWSize1, s1);
  EXPECT_EQ(B().RWSize2, s2);
  EXPECT_EQ(w->UndoLevelCount(), levels);

  // What the undo must give back is the bike once its calculation has settled, not one in between.
  Settle();
  const QStringList before = BikeText(B());
  cb->setEditText(QStringLiteral("24x2.5"));
  emit cb->activated(-1);
  WaitUntil([this] { return B().RWSize1 == 24; });
  EXPECT_DOUBLE_EQ(B().RWSize1, 24);
  EXPECT_DOUBLE_EQ(B().RWSize2, 2.5);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  // Leaving the editor reports the same size again: no second step.
  AfterUpdate(fldRearSize);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  w->Undo();
  Settle();
  EXPECT_EQ(Difference(before, BikeText(B())), "");
}

// The list reports its text again when its editor loses the focus; the step runs queued. An undo
// that comes first gives the bike its old size, which the report must not take back.
TEST_F(EditorActionsWindowTest, TheListReportingTheBikesSizeAgainIsNoChangeAfterAnUndo) {
  auto* cb = qobject_cast<QComboBox*>(OpenEditor(fldRearSize));
  ASSERT_NE(cb, nullptr);
  const double s1 = B().RWSize1, s2 = B().RWSize2;
  const int levels = w->UndoLevelCount();
  const QStringList before = BikeText(B());
  cb->setEditText(QStringLiteral("24x2.5"));
  emit cb->activated(-1);
  WaitUntil([this] { return B().RWSize1 == 24; });
  ASSERT_EQ(w->UndoLevelCount(), levels + 1);
  WaitUntil([this] { return Grid()->Editor() && Grid()->CurrentID() == fldRearSize; }, 2000);
  cb = qobject_cast<QComboBox*>(Grid()->Editor());
  ASSERT_NE(cb, nullptr);

  emit cb->activated(cb->currentIndex());
  w->Undo();
  Settle();
  CloseEditor();
  EXPECT_EQ(B().RWSize1, s1);
  EXPECT_EQ(B().RWSize2, s2);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  EXPECT_EQ(Difference(before, BikeText(B())), "");
}

TEST_F(EditorActionsWindowTest, DrivetrainPresetsStartFromTheBikeOrFromCountsStillToChoose) {
  QList<TTemplateDrivetrain> asked;
  bool accept = false;
  w->EditorActions()->DriveTrainParams = [&](TTemplateParams& P) {
    asked << P.Drivetrain;
    if (!accept) return false;
    P.Drivetrain.FCogsDef = QStringLiteral("34");
    P.Drivetrain.RCogsDef = QStringLiteral("11 13 15 17 19 21 24 28 32 36 42");
    P.Drivetrain.RCogs = 24;
    return true;
  };
  B().SetupDriveTrain(QStringLiteral("32"), QStringLiteral("11 13 15 17 19 21 24 28 32"), 32, 19);
  w->UpdateAll(false);
  Settle();
  const QStringList items = TEditGrid::DriveSetupItems();
  auto* cb = qobject_cast<QComboBox*>(OpenEditor(fldDriveSetup));
  ASSERT_NE(cb, nullptr);
  const int levels = w->UndoLevelCount();
  const int own = int(items.indexOf(B().GetGearingString()));
  ASSERT_GT(own, 0) << B().GetGearingString().toStdString();
  emit cb->activated(own);
  WaitUntil([&] { return asked.size() == 1; });
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].FCogsDef, B().FCogDef);
  EXPECT_EQ(asked[0].RCogsDef, B().RCogDef);
  EXPECT_EQ(w->UndoLevelCount(), levels);  // cancelled

  const QStringList before = BikeText(B());
  accept = true;
  emit cb->activated(int(items.indexOf(QStringLiteral("2 x 10"))));
  WaitUntil([&] { return asked.size() == 2 && w->UndoLevelCount() == levels + 1; });
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1].FCogsDef, QStringLiteral("x2"));
  EXPECT_EQ(asked[1].RCogsDef, QStringLiteral("x10"));
  EXPECT_EQ(B().FCogDef, QStringLiteral("34"));
  EXPECT_EQ(B().RCogs, 24);
  AfterUpdate(fldDriveSetup);
  w->Undo();
  Settle();
  EXPECT_EQ(Difference(before, BikeText(B())), "");
}

TEST_F(EditorActionsWindowTest, ANewSystemTypeIsOneStepAndSaysWhatItDid) {
  const QString key = QStringLiteral("Software\\Quivert2013\\MsgBoxes\\FrameModeChange");
  const int mode = B().LinkMode();
  auto* cb = qobject_cast<QComboBox*>(OpenEditor(fldSystemType));
  ASSERT_NE(cb, nullptr);
  const int levels = w->UndoLevelCount();
  const int other = cb->currentIndex() == 0 ? 1 : 0;
  cb->setCurrentIndex(other);
  emit cb->activated(other);
  WaitUntil([&] { return B().LinkMode() != mode && w->UndoLevelCount() == levels + 1; });
  Settle();
  EXPECT_NE(B().LinkMode(), mode);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  EXPECT_EQ(infos, QStringList{key});
  AfterUpdate(fldSystemType);
  w->Undo();
  Settle();
  EXPECT_EQ(B().LinkMode(), mode);
  EXPECT_EQ(infos.size(), 1);
}

TEST_F(EditorActionsWindowTest, ShockEyeCalculationKeepsTheShockLengthOrSaysThereIsNoSolution) {
  const int id = kPointFieldBase + piSHK1;
  auto* xy = qobject_cast<TQvXYEdit*>(OpenEditor(id));
  ASSERT_NE(xy, nullptr);
  ASSERT_TRUE(xy->OnButtonPressed);
  const QStringList before = BikeText(B());
  const int levels = w->UndoLevelCount();
  xy->SetYValue(50000);
  xy->OnButtonPressed(xyCalc, Yfield);
  WaitUntil([this] { return infos.contains(QStringLiteral("ShockXYCalcNoSolution")); });
  EXPECT_TRUE(infos.contains(QStringLiteral("ShockXYCalcMsg")));
  EXPECT_EQ(w->UndoLevelCount(), levels);
  EXPECT_EQ(Difference(before, BikeText(B())), "");

  const double length = B().GetShockLength();
  double u = 0, v = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piSHK1, u, v));
  xy->SetYValue(v + 4);
  xy->OnButtonPressed(xyCalc, Yfield);
  WaitUntil([this, levels] { return w->UndoLevelCount() == levels + 1; });
  Settle();
  EXPECT_EQ(Grid()->Editor(), nullptr);
  double u2 = 0, v2 = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piSHK1, u2, v2));
  EXPECT_NEAR(v2, v + 4, 1e-6);
  EXPECT_NEAR(B().GetShockLength(), length, 1e-6);
}

TEST_F(EditorActionsWindowTest, TheGearRatioPageGivesTheClickedRatio) {
  B().SetChainGuideType(ctGearBox);
  w->UpdateAll(false);
  Settle();
  QString shown;
  w->EditorActions()->ShowHtml = [&](const QString& html, const QString&, const QRect& r) {
    shown = html;
    EXPECT_GE(r.width(), 1000);
    EXPECT_GE(r.height(), 500);
    return QStringLiteral("http://ratio/1.500");
  };
  auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(fldGearBoxRatio));
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->HasButton(ewbChange));
  e->Button(ewbChange)->click();
  WaitUntil([this] { return std::abs(B().GearBoxRatio - 1.5) < 1e-9; });
  EXPECT_NEAR(B().GearBoxRatio, 1.5, 1e-9);
  EXPECT_TRUE(shown.contains(QStringLiteral("http://ratio/1.500")));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
}

TEST_F(EditorActionsWindowTest, TheGeometryButtonRowRunsTheGeometryCommand) {
  auto* button = qobject_cast<QPushButton*>(OpenEditor(fldAllGeometry));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->objectName(), QStringLiteral("btnGridCustom"));
  EXPECT_TRUE(button->text().endsWith(QStringLiteral("...")));
  const QStringList before = BikeText(B());
  projectwindowtests::TFakeDialogs dialogs;  // the parameters form, cancelled
  button->click();
  EXPECT_EQ(dialogs.ParameterCalls, 1);
  EXPECT_EQ(Difference(before, BikeText(B())), "");
  w->EditorActions()->btnGridCustomClick(fldBrand);
  EXPECT_EQ(dialogs.ParameterCalls, 1);  // another row: nothing
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(EditorActionsWindowTest, AQueuedActionOfAClosingWindowDoesNothing) {
  auto* e = qobject_cast<TEditWithButtons*>(OpenEditor(fldTopTubeLength));
  ASSERT_NE(e, nullptr);
  const int levels = w->UndoLevelCount();
  e->SetText(Num(B().GetTopTubeLength(true) + 20));
  w->EditorActions()->EditWB1Click(fldTopTubeLength, ewbOK, e);
  w->Closing = true;
  WaitUntil([this] { return w->DelayedInfo().isEmpty(); });
  EXPECT_EQ(w->UndoLevelCount(), levels);
  w->Closing = false;
}

}  // namespace

namespace {

// A point moved so far that a value measured from it leaves the range the grid keeps it in (the
// bottom bracket a metre higher: its height above 1000 mm) is taken, and the note beside the row
// names the value that left its range and the range. A move that keeps every value inside says
// nothing.
TEST_F(EditorActionsWindowTest, AMovedPointThatTakesAnotherValueOutOfItsRangeSaysWhich) {
  const int id = kPointFieldBase + piBB;
  double u = 0, v = 0;
  ASSERT_TRUE(w->EditGrid()->GetPointGridCoords(piBB, u, v));
  for (const double rise : {2.0, 1000.0}) {
    SCOPED_TRACE(rise);
    notes.clear();
    const int levels = w->UndoLevelCount();
    auto* xy = qobject_cast<TQvXYEdit*>(OpenEditor(id));
    ASSERT_NE(xy, nullptr);
    xy->XEditor()->setText(Num(u));
    xy->YEditor()->setText(Num(v + rise));
    QTest::keyClick(xy->YEditor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(w->UndoLevelCount(), levels + 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    if (rise < 10) {
      EXPECT_TRUE(notes.isEmpty()) << notes.join('|').toStdString();
      continue;
    }
    ASSERT_EQ(notes.size(), 1);
    const QString caption = Grid()->Model().Caption(fldBBHeight);
    EXPECT_TRUE(notes[0].contains(caption)) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(LengthToText(true, false, false, 1000))) << notes[0].toStdString();
    EXPECT_GT(B().GetBBHeightO(), 1000);
    EXPECT_EQ(w->EditGrid()->NoteID(), id);
    CloseEditor();
  }
}

// A row whose own rule turns what was typed into one of the values it keeps (the piggyback's four
// turns) says what it took and which values it keeps.
TEST_F(EditorActionsWindowTest, AValueTheRowsRuleTurnsIntoAnotherIsTold) {
  notes.clear();
  Press(fldPiggyBackMirror, QStringLiteral("5"), ewbOK);
  EXPECT_EQ(B().Shock.PiggyBack.Mirror, 1);
  ASSERT_EQ(notes.size(), 1) << notes.join('|').toStdString();
  EXPECT_TRUE(notes[0].contains(QStringLiteral("0 to 3"))) << notes[0].toStdString();
  notes.clear();
  Press(fldPiggyBackMirror, QStringLiteral("2"), ewbOK);
  EXPECT_EQ(B().Shock.PiggyBack.Mirror, 2);
  EXPECT_TRUE(notes.isEmpty()) << notes.join('|').toStdString();
}

}  // namespace
