// The polygons, elements and images tools of a project window: every strip button and every drag
// changes the bike as asked, and each change is one undo step that gives back the project text.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/recording_canvas.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/polygon_keys.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/shape_editing.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;
using testsupport::TModalDriver;

using projectwindowtests::kFourBar;

// The project text without its save time.
QStringList Text(TFrameCalculator& b) {
  // The list is copied so that lines can be taken out. Any line with the save time goes, as two
  // saves of an unchanged bike would otherwise differ.
  QStringList t = *b.SaveToStringList(smLocalFile);
  t.removeIf([](const QString& l) { return l.contains(QLatin1String("FileDateTime")); });
  return t;
}

// Empty when both texts are the same, else the first line that differs.
std::string Diff(const QStringList& a, const QStringList& b) {
  // Runs to the end of the longer text. value() gives an empty string past the end of a list, so a
  // text cut short shows up as a difference instead of an access out of range.
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (a.value(i) != b.value(i))
      return QStringLiteral("line %1: %2 | %3")
          .arg(i)
          .arg(a.value(i).left(300), b.value(i).left(300))
          .toStdString();
  return {};
}

// Each test gets its own window on a freshly written project with two outlines: the frame's at
// index 0 and the link's at index 1. Most tests feed tool events straight into TShapeEditing and
// then compare the bike, the number of undo levels and the project text. Text() and Diff() work as
// a pair: a difference after the action proves that the change is saved, and none after Undo()
// proves that it was taken back whole.
class ShapeEditingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    // The clipboard is cleared without a window at hand, so it does not belong to one. An outline
    // copied by an earlier test would leave the paste button enabled here.
    TPolyTools::ClearClipboard();
    SetMetricType(mtMM);
    fWnd = projectwindowtests::OpenShownWindow(FixtureFile());
    ASSERT_NE(fWnd, nullptr);
    // The pictures mode of a bike without pictures asks for one: no picture is chosen here.
    TProjectImages::Of(*fWnd).AskImageFileName = [] { return QString(); };
    fWnd->CurrValuesPanel.Expanded = false;
    fWnd->SetModeButton(bPolygons);
    fWnd->DrawQuivertNow(false);
    Settle(fWnd);
  }
  void TearDown() override {
    // Counting down keeps the index valid while each deletion shortens the list of windows.
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }

  // The four-bar sample with two outlines of its own, as a file: a frame outline round the bottom
  // bracket and a rectangle round the first link with its two pivots.
  QString FixtureFile() {
    // An empty name is returned when the sample cannot be calculated or the link has no two
    // pivots.
    auto b = projectwindowtests::CalculatedSample(kFourBar);
    if (!b) return {};
    // The sample's own outlines have to go first: FrameTag() and LinkTag() rely on the frame
    // outline being at index 0 and the link outline at index 1.
    b->ElemPolys->FreeAll();
    const TQvPoint bb = b->OPoints()->Get3(piBB);
    auto frame = std::make_unique<TElemPoly>(0, TElemPoly::NewElemPolyTag());
    frame->Smooth = false;
    // The points run anticlockwise from the lower left, as Y points up in the world: 0 and 1 make
    // the bottom edge, 2 is the upper right corner. The box is 120 wide and 80 high with the
    // bottom bracket in its middle, which the rotation test needs.
    frame->Add(bb.X - 60, bb.Y - 40);
    frame->Add(bb.X + 60, bb.Y - 40);
    frame->Add(bb.X + 60, bb.Y + 40);
    frame->Add(bb.X - 60, bb.Y + 40);
    b->AddElemPoly(std::move(frame));
    // Negative indexes mean that no pivot was found, which is tested before the points are read.
    TPointIndex p1 = -1, p2 = -1;
    b->GetAttachmentPointIndexes(1, p1, p2);
    if (p1 < 0 || p2 < 0) return {};
    const TQvPoint a = b->OPoints()->Get3(p1), c = b->OPoints()->Get3(p2);
    auto link = std::make_unique<TElemPoly>(1, TElemPoly::NewElemPolyTag());
    link->Smooth = false;
    // Taking the smaller and larger coordinates gives a proper box with a margin of 20, whichever
    // pivot lies further left or higher. Point 0 is the lower left corner here too, so
    // SelectOutline() works for both outlines.
    link->Add(std::min(a.X, c.X) - 20, std::min(a.Y, c.Y) - 20);
    link->Add(std::max(a.X, c.X) + 20, std::min(a.Y, c.Y) - 20);
    link->Add(std::max(a.X, c.X) + 20, std::max(a.Y, c.Y) + 20);
    link->Add(std::min(a.X, c.X) - 20, std::max(a.Y, c.Y) + 20);
    b->AddElemPoly(std::move(link));
    // Kept as an index, not a position, so that tests can ask where the pivot is after the link
    // has moved.
    fLinkPivot = p1;
    const QString file = fDir.filePath(QStringLiteral("outlines.qvk"));
    b->SaveToFile(file, false);
    return file;
  }

  TFrameCalculator& Bike() { return *fWnd->Bike(); }
  // A project read back by an undo step has new tags: the fixture's outlines are found by place.
  int FrameTag() { return Bike().ElemPolys->At(0)->Tag; }
  int LinkTag() { return Bike().ElemPolys->At(1)->Tag; }
  TShapeEditing& Shapes() { return fWnd->Shapes(); }
  TPolyTools& Polys() { return Shapes().Polys(); }
  // Gives null once the outline is deleted, which the deletion tests check. The list owns the
  // outline, so the pointer must not be kept over an undo or a deletion.
  TElemPoly* Design(int Tag) {
    for (const auto& p : *Bike().ElemPolys)
      if (p->Tag == Tag) return p.get();
    return nullptr;
  }
  QPointF Screen(QPointF World) { return Shapes().WorldToScreen(World); }
  // The tag must exist, as the result of Design() is used unchecked. Rounding to whole pixels puts
  // the press up to half a pixel off the true point on each axis, hence the tolerances in the drag
  // tests.
  QPoint ScreenOfPoint(int Tag, int i) {
    TElemPoly* p = Design(Tag);
    return Screen({p->X(i), p->Y(i)}).toPoint();
  }
  // World is worked out from the same whole pixel as Screen, so the two always agree. Qt::NoButton
  // makes a move with no button held.
  TToolEvent Ev(QPoint At, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Mods = {}) {
    TToolEvent e;
    e.Screen = At;
    e.World = fWnd->View().ScreenToWorld(QPointF(At));
    e.Button = Button;
    e.Buttons = Button;
    e.Modifiers = Mods;
    return e;
  }
  // Press at From, move in steps to To, release there.
  void Drag(QPoint From, QPoint To, Qt::KeyboardModifiers Mods = {}) {
    // The shift is multiplied before it is divided, so the fourth step lands exactly on To. A
    // shift of (30, -20) goes through (8, -5), (15, -10) and (23, -15).
    Shapes().Press(Ev(From, Qt::LeftButton, Mods));
    for (int k = 1; k <= 4; ++k) Shapes().Move(Ev(From + (To - From) * k / 4, Qt::LeftButton, Mods));
    Shapes().Release(Ev(To, Qt::LeftButton, Mods));
    Settle(fWnd);
  }
  // No move comes between press and release, and nothing is settled afterwards: callers that need
  // the delayed work done must wait for it themselves.
  void Click(QPoint At) {
    Shapes().Press(Ev(At));
    Shapes().Release(Ev(At));
  }
  void SelectOutline(int Tag) {
    // In both outlines the first edge runs level to the right from point 0, so 8 pixels to the
    // right is still on the edge but away from the corner.
    Click(ScreenOfPoint(Tag, 0) + QPoint(8, 0));  // on its first edge
    Settle(fWnd);
    ASSERT_EQ(fWnd->View().Settings().SelectedPolyTag, Tag);
  }
  void Undo() {
    fWnd->Undo();
    Settle(fWnd);
  }
  // Gives null for an unknown object name; the callers use the result at once, so a renamed button
  // stops the test.
  QToolButton* StripButton(const char* Name) {
    return fWnd->findChild<QToolButton*>(QString::fromLatin1(Name));
  }

  QTemporaryDir fDir;
  TProjectWindow* fWnd = nullptr;
  // Set by FixtureFile(), so it is valid only after SetUp() has built the project.
  TPointIndex fLinkPivot = -1;
};

TEST_F(ShapeEditingTest, TheToolButtonsShowTheirStrips) {
  QWidget* polys = fWnd->findChild<QWidget*>("pPolyEdit");
  QWidget* elems = fWnd->findChild<QWidget*>("pElements");
  ASSERT_NE(polys, nullptr);
  ASSERT_NE(elems, nullptr);
  EXPECT_TRUE(polys->isVisible());
  fWnd->Command(pcElements)->trigger();
  Settle(fWnd);
  EXPECT_TRUE(elems->isVisible());
  EXPECT_FALSE(polys->isVisible());
  EXPECT_EQ(fWnd->ModeButton(), bElements);
  fWnd->Command(pcImages)->trigger();
  EXPECT_EQ(fWnd->ModeButton(), bImages);
  fWnd->Command(pcPolygons)->trigger();
  Settle(fWnd);
  EXPECT_TRUE(polys->isVisible());
  EXPECT_TRUE(StripButton("sbSelectPoly")->isChecked());
  // A protected bike cannot be edited with them.
  Bike().Protection = plReadOnly;
  // Protection was set directly on the bike, past all commands, so the enabled states have to be
  // brought up to date by hand.
  fWnd->DoUpdateControls();
  EXPECT_FALSE(fWnd->Command(pcPolygons)->isEnabled());
  EXPECT_FALSE(fWnd->Command(pcElements)->isEnabled());
  EXPECT_FALSE(fWnd->Command(pcImages)->isEnabled());
}

TEST_F(ShapeEditingTest, TheTypeAndElementListsFollowTheElementsOfTheBike) {
  auto* types = fWnd->findChild<QComboBox*>("cbPolyType");
  auto* elements = fWnd->findChild<QComboBox*>("cbPolyType2");
  // Compares the numbers stored with the entries, not their texts, so the test does not depend on
  // the language.
  const auto ids = [](const QComboBox* c) {
    QList<int> r;
    for (int i = 0; i < c->count(); ++i) r << c->itemData(i).toInt();
    return r;
  };
  QList<int> plain;
  for (int e = 0; e < Bike().ElemCount(); ++e) plain << e;
  const bool floater = Bike().FloaterBrake;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    Bike().FloaterBrake = on;
    fWnd->DoUpdateControls();
    // With four elements and the floater on, the type list holds 0, 1, 2, 3, 106, 107. The element
    // list leaves out the first entry and ends with 108: 1, 2, 3, 106, 107, 108.
    const QList<int> want = on ? plain + QList<int>{106, 107} : plain;
    EXPECT_EQ(ids(types), want);
    EXPECT_EQ(ids(elements), want.mid(1) + QList<int>{108});
  }
  Bike().FloaterBrake = floater;
}

TEST_F(ShapeEditingTest, TheStripsDistortSwitchActsOnTheOpenBikeLikeTheEditPanels) {
  const bool before = GlobalSettings().DistortPolysOnMove;
  fWnd->Command(pcElements)->trigger();
  Settle(fWnd);
  // The search starts at the elements strip, so a box of the same name elsewhere in the window
  // cannot be taken for it.
  auto* strip = fWnd->findChild<QWidget*>("pElements")->findChild<QCheckBox*>("cbDistortPolys");
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->isVisible());
  // Both values are tried, the original one last, so the switch ends where it began.
  for (const bool on : {!before, before}) {
    SCOPED_TRACE(on);
    // The bike starts with the opposite value, so only the click can bring it to the wanted one.
    Bike().DistortPolysOnEdit = !on;
    // A box that already shows the wanted value is first clicked away from it. The next click is
    // then a real change to that value in either case.
    if (strip->isChecked() == on) strip->click();
    strip->click();
    ASSERT_EQ(strip->isChecked(), on);
    EXPECT_EQ(GlobalSettings().DistortPolysOnMove, on);
    EXPECT_EQ(Bike().DistortPolysOnEdit, on);
    fWnd->DoUpdateControls();
    EXPECT_EQ(fWnd->Command(pcDistortPolys)->isChecked(), on);
  }
  GlobalSettings().DistortPolysOnMove = before;
}

TEST_F(ShapeEditingTest, EveryStripButtonIsOneUndoStepThatGivesTheTextBack) {
  struct TCase {
    const char* Name;
    std::function<void()> Act;
    std::function<void()> Check;
  };
  // The actions and checks ask for FrameTag() only when they run. A tag stored in the table would
  // be out of date after the first undo.
  const std::vector<TCase> cases = {
      {"draw group", [&] { StripButton("sbPolyDrawGroup")->click(); },
       [&] { EXPECT_EQ(Design(FrameTag())->DrawGroup, 1); }},
      {"closed", [&] { StripButton("sbPolyClosed")->click(); },
       [&] {
         EXPECT_TRUE(Design(FrameTag())->OpenEnd());
         EXPECT_EQ(StripButton("sbPolyClosed")->text(), "/");
       }},
      {"smooth", [&] { StripButton("sbPolySmooth")->click(); },
       [&] { EXPECT_TRUE(Design(FrameTag())->Smooth); }},
      {"type",
       [&] {
         auto* types = fWnd->findChild<QComboBox*>("cbPolyType");
         const int i = types->findData(1);
         types->setCurrentIndex(i);
         // Setting the index from code does not emit activated, which Qt keeps for a choice by the
         // user, so the test sends it.
         emit types->activated(i);
         // The new type may arrive only when the event loop runs, so the test waits for it before
         // the check.
         WaitUntil([&] { return Design(FrameTag())->GetType() == 1; });
       },
       [&] { EXPECT_EQ(Design(FrameTag())->GetType(), 1); }},
      {"delete", [&] { StripButton("sbDelPoly")->click(); },
       [&] {
         // With the frame outline gone the link outline moves up to index 0, so its type 1 shows
         // that the right one was deleted.
         ASSERT_EQ(Bike().ElemPolys->Count(), 1);
         EXPECT_EQ(Bike().ElemPolys->At(0)->GetType(), 1);
       }},
  };
  for (const TCase& c : cases) {
    // The outline is selected anew in each round, as the undo before gave it a new tag. This
    // happens before the text and the level count are taken, so the selection cannot count as part
    // of the step.
    SelectOutline(FrameTag());
    const QStringList before = Text(Bike());
    const int levels = fWnd->UndoLevelCount();
    c.Act();
    Settle(fWnd);
    c.Check();
    EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1) << c.Name;
    // Without this check an action that never reached the project text would pass the undo
    // comparison below.
    EXPECT_NE(Diff(Text(Bike()), before), "") << c.Name;
    Undo();
    EXPECT_EQ(Diff(Text(Bike()), before), "") << c.Name;
  }
}

// The group goes 0, 1, 2, -1 and back to 0. The button shows the group plus one, so the texts run
// 1, 2, 3, 0, 1.
TEST_F(ShapeEditingTest, DrawGroupRunsToTwoThenMinusOne) {
  SelectOutline(FrameTag());
  QToolButton* group = StripButton("sbPolyDrawGroup");
  EXPECT_EQ(group->text(), "1");
  for (const int expected : {1, 2, -1, 0}) {
    group->click();
    Settle(fWnd);
    EXPECT_EQ(Design(FrameTag())->DrawGroup, expected);
    EXPECT_EQ(group->text(), QString::number(expected + 1));
  }
}

TEST_F(ShapeEditingTest, CopyAndPasteFanOutAndWithoutSelectionCopyTellsWhy) {
  QString message;
  {
    // The driver has to be ready before the click, because a modal box can hold the click until it
    // is closed.
    TModalDriver driver({[&](QWidget* box) {
      message = testsupport::LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    StripButton("bCopyPoly")->click();
    EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
  }
  EXPECT_TRUE(message.contains("No polygon selected")) << message.toStdString();
  EXPECT_FALSE(StripButton("bPastePoly")->isEnabled());
  SelectOutline(LinkTag());
  // A copy of its own, so the comparison does not depend on the outline in the list staying where
  // it is.
  const auto original = TElemPoly::CreateFromPoly(*Design(LinkTag()));
  StripButton("bCopyPoly")->click();
  Settle(fWnd);
  EXPECT_TRUE(StripButton("bPastePoly")->isEnabled());
  const QStringList before = Text(Bike());
  // The first paste lies 50 to the right of and 50 below the original, the second 100 and 100, so
  // pasted outlines do not cover each other. They are added at the end, at indexes 2 and 3.
  for (int k = 1; k <= 2; ++k) {
    const int levels = fWnd->UndoLevelCount();
    StripButton("bPastePoly")->click();
    Settle(fWnd);
    EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1);
    ASSERT_EQ(Bike().ElemPolys->Count(), 2 + k);
    const TElemPoly& pasted = *Bike().ElemPolys->At(1 + k);
    EXPECT_EQ(pasted.GetType(), 1);
    // A paste must get a new tag: outlines are found and selected by tag, and two with the same
    // one could not be told apart.
    EXPECT_NE(pasted.Tag, original->Tag);
    EXPECT_NEAR(pasted.X(0), original->X(0) + 50 * k, 1e-3);
    EXPECT_NEAR(pasted.Y(0), original->Y(0) - 50 * k, 1e-3);
  }
  Undo();
  Undo();
  EXPECT_EQ(Diff(Text(Bike()), before), "");
}

TEST_F(ShapeEditingTest, PointAndOutlineDragsMoveByTheMouseInOneUndoStep) {
  const double zoom = fWnd->View().Viewport().Zoom;
  struct TCase {
    const char* Name;
    QPoint From;
    bool WholeOutline;
  };
  // Both start points are worked out once. They hold for the second case too, because the undo of
  // the first puts the outline back in place.
  const std::vector<TCase> cases = {
      {"point", ScreenOfPoint(FrameTag(), 2), false},
      {"outline", (ScreenOfPoint(FrameTag(), 0) + ScreenOfPoint(FrameTag(), 1)) / 2, true}};
  for (const TCase& c : cases) {
    const auto before = TElemPoly::CreateFromPoly(*Design(FrameTag()));
    const QStringList text = Text(Bike());
    const int levels = fWnd->UndoLevelCount();
    Drag(c.From, c.From + QPoint(30, -20));
    const TElemPoly& after = *Design(FrameTag());
    // The expected shift is the difference of two converted pixels, so the position of the view
    // cancels out and only its scale remains.
    const QPointF d = fWnd->View().ScreenToWorld(QPointF(c.From + QPoint(30, -20))) -
                      fWnd->View().ScreenToWorld(QPointF(c.From));
    EXPECT_NEAR(after.X(2) - before->X(2), d.x(), 1e-3) << c.Name;
    EXPECT_NEAR(after.Y(2) - before->Y(2), d.y(), 1e-3) << c.Name;
    // The mouse path of (30, -20) is about 36.06 pixels long; at a zoom of 2 the shift would be
    // 18.03 in the world.
    EXPECT_NEAR(std::hypot(d.x(), d.y()), std::hypot(30, 20) / zoom, 1e-3);
    // Point 2 moves in both cases, but point 0 only when the whole outline is dragged.
    EXPECT_NEAR(after.X(0) - before->X(0), c.WholeOutline ? d.x() : 0, 1e-3) << c.Name;
    EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1) << c.Name;
    Undo();
    EXPECT_EQ(Diff(Text(Bike()), text), "") << c.Name;
  }
  // A press that stays within 3 pixels changes nothing and takes no undo step.
  const int levels = fWnd->UndoLevelCount();
  const QStringList text = Text(Bike());
  // This is 3 pixels on each axis, about 4.2 along the diagonal, and still counts as a click.
  Drag(ScreenOfPoint(FrameTag(), 2), ScreenOfPoint(FrameTag(), 2) + QPoint(3, -3));
  EXPECT_EQ(fWnd->UndoLevelCount(), levels);
  EXPECT_EQ(Diff(Text(Bike()), text), "");
}

// An outline point let go a few pixels from a point of the bike lands on that point; let go in
// the open it lands where the mouse is.
TEST_F(ShapeEditingTest, ADraggedOutlinePointSnapsOntoAPointOfTheBike) {
  // The width of one screen pixel in the world, used as the measure for all tolerances below.
  const double pixel = 1 / fWnd->View().Viewport().Zoom;
  const QPointF pivot = fWnd->View().ShownPos(fLinkPivot);
  const QPoint from = ScreenOfPoint(FrameTag(), 2);
  // The exact place of the outline point, while the press is on the nearest whole pixel.
  const QPointF start(Design(FrameTag())->X(2), Design(FrameTag())->Y(2));
  const struct {
    const char* What;
    QPoint To;
    bool Snaps;
  } cases[] = {{"near the pivot", Screen(pivot).toPoint() + QPoint(3, 2), true},
               {"in the open", from + QPoint(40, 60), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Drag(from, c.To);
    const QPointF at(Design(FrameTag())->X(2), Design(FrameTag())->Y(2));
    // Where the point would land without snapping: its start plus the way of the mouse.
    const QPointF mouse =
        start + fWnd->View().ScreenToWorld(QPointF(c.To)) - fWnd->View().ScreenToWorld(QPointF(from));
    const QPointF want = c.Snaps ? pivot : mouse;
    // The press lies within a pixel of the outline point.
    EXPECT_LT(std::hypot(at.x() - want.x(), at.y() - want.y()), pixel);
    // The mouse stops at (3, 2), about 3.6 pixels from the pivot. A point more than 2 pixels from
    // its unsnapped place therefore shows that it really snapped and did not just come near.
    if (c.Snaps) {
      EXPECT_GT(std::hypot(at.x() - mouse.x(), at.y() - mouse.y()), 2 * pixel);
    }
    // Brings the outline back, so that the press and start position worked out above fit the next
    // case too.
    Undo();
  }
}

TEST_F(ShapeEditingTest, RotationTurnsByHalfTheMouseAngleAboutThePress) {
  SelectOutline(FrameTag());
  StripButton("sbRotatePoly")->click();
  // Copied after selecting and before the press, since the outline in the bike is changed by the
  // drag.
  const auto before = TElemPoly::CreateFromPoly(*Design(FrameTag()));
  const QStringList text = Text(Bike());
  // The press lands next to the bottom bracket in the middle of the outline: the turn is about
  // that point itself.
  const QPointF pivot = fWnd->View().ShownPos(piBB);
  // The press is about 2.2 pixels off the bottom bracket, so a turn about the press itself would
  // give different angles from one about the point.
  const QPoint centre = Screen(pivot).toPoint() + QPoint(2, -1);
  const int levels = fWnd->UndoLevelCount();
  Shapes().Press(Ev(centre));
  Shapes().Move(Ev(centre + QPoint(5, 0)));  // inside the 10-pixel dead zone
  EXPECT_EQ(fWnd->UndoLevelCount(), levels);
  // Seen from the bottom bracket, these lie at about 0.7 and 88.6 degrees, as the press is off by
  // (2, -1). The mouse thus turns by about 87.9 degrees and the outline by about 43.9. The angle
  // counts from the first move beyond the dead zone.
  const QPoint m1 = centre + QPoint(80, 0), m2 = centre + QPoint(0, -80);
  Shapes().Move(Ev(m1));
  Shapes().Move(Ev(m2));  // about a quarter turn of the mouse, anticlockwise
  Shapes().Release(Ev(m2));
  Settle(fWnd);
  EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1);
  const auto angle = [&pivot](QPointF P) { return std::atan2(P.y() - pivot.y(), P.x() - pivot.x()); };
  const auto degrees = [](double A) {
    A *= 180 / M_PI;
    // A difference of two atan2 angles can be off by a whole turn: from -170 to 170 degrees gives
    // 340, which is a turn of -20.
    return A < -180 ? A + 360 : A > 180 ? A - 360 : A;
  };
  const double half = degrees(angle(fWnd->View().ScreenToWorld(QPointF(m2))) -
                              angle(fWnd->View().ScreenToWorld(QPointF(m1)))) /
                      2;
  const TElemPoly& after = *Design(FrameTag());
  const double turn = degrees(angle({after.X(0), after.Y(0)}) - angle({before->X(0), before->Y(0)}));
  EXPECT_NEAR(turn, half, 0.05);
  // Guards the test itself: without it a turn of nearly nothing would satisfy the comparison
  // above.
  EXPECT_NEAR(half, 45, 2);
  Undo();
  EXPECT_EQ(Diff(Text(Bike()), text), "");
}

TEST_F(ShapeEditingTest, NewOutlinesCloseOnTheirFirstPointOrByDoubleClick) {
  StripButton("sbNewPoly")->click();
  // A place to the left of and above the frame outline's lower left corner, away from the points
  // that a press could catch.
  const QPoint o = ScreenOfPoint(FrameTag(), 0) + QPoint(-200, -150);
  const QStringList text = Text(Bike());
  const int count = Bike().ElemPolys->Count();
  for (const QPoint p : {o, o + QPoint(60, 0), o + QPoint(60, 60)}) Click(p);
  ASSERT_NE(Polys().NewPoly, nullptr);
  EXPECT_EQ(Polys().NewPoly->Count(), 3);
  const int levels = fWnd->UndoLevelCount();
  // One pixel off the first point is near enough. The press closes the outline and adds no fourth
  // point.
  Click(o + QPoint(1, 1));  // the first point closes it
  // The outline is added to the bike by way of the event loop, so it has to be waited for.
  ASSERT_TRUE(WaitUntil([&] { return Bike().ElemPolys->Count() == count + 1; }));
  Settle(fWnd);
  EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1);
  const TElemPoly& made = *Bike().ElemPolys->At(count);
  EXPECT_EQ(made.Count(), 3);
  EXPECT_FALSE(made.OpenEnd());
  // The next press is the double click's own; the one after starts a new outline.
  Click(o + QPoint(100, 100));
  EXPECT_EQ(Polys().NewPoly, nullptr);
  // This press is no longer ignored and puts down the first point of a second outline.
  Click(o + QPoint(100, 100));
  ASSERT_NE(Polys().NewPoly, nullptr);
  // One point is no outline.
  {
    QString message;
    TModalDriver driver({[&](QWidget* box) {
      message = testsupport::LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    // The refusal leaves the single point in place: the next press is ignored and the one after it
    // makes the second point.
    Shapes().DoubleClick();
    EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
    EXPECT_TRUE(message.contains("at least two points")) << message.toStdString();
  }
  // Two points and a double click give an open line.
  Click(o + QPoint(100, 100));  // the press the double click left is ignored
  Click(o + QPoint(160, 100));
  EXPECT_EQ(Polys().NewPoly->Count(), 2);
  Shapes().DoubleClick();
  ASSERT_TRUE(WaitUntil([&] { return Bike().ElemPolys->Count() == count + 2; }));
  EXPECT_TRUE(Bike().ElemPolys->At(count + 1)->OpenEnd());
  // Each finished outline is one step, however many points were clicked, so two undos remove both.
  Undo();
  Undo();
  EXPECT_EQ(Diff(Text(Bike()), text), "");
}

TEST_F(ShapeEditingTest, AnotherActionTakesThePressAfterAnOutlineIsClosed) {
  StripButton("sbNewPoly")->click();
  const QPoint o = ScreenOfPoint(FrameTag(), 0) + QPoint(-200, -150);
  // The fourth click, one pixel from the first point, closes the triangle.
  for (const QPoint p : {o, o + QPoint(60, 0), o + QPoint(60, 60), o + QPoint(1, 0)}) Click(p);
  // Read before the event loop has run, so the closed outline is not yet counted; the wait below
  // relies on this.
  const int count = Bike().ElemPolys->Count();
  ASSERT_TRUE(WaitUntil([&] { return Polys().NewPoly == nullptr; }));
  ASSERT_TRUE(WaitUntil([&] { return Bike().ElemPolys->Count() == count + 1; }));
  // Choosing another tool ends the wait for the double click's second press. If that press were
  // still ignored, the drag below would move nothing.
  StripButton("sbSelectPoly")->click();
  Drag(o + QPoint(60, 60), o + QPoint(90, 80));
  const TElemPoly& made = *Bike().ElemPolys->At(count);
  // Point 2 was clicked at (60, 60) from o and dragged by (30, 20), so it must end at (90, 80).
  EXPECT_EQ(Screen({made.X(2), made.Y(2)}).toPoint(), o + QPoint(90, 80));
}

TEST_F(ShapeEditingTest, InsertAndDeletePoints) {
  SelectOutline(FrameTag());
  StripButton("sbPolyInsPoint")->click();
  const QStringList text = Text(Bike());
  // The middle of the bottom edge, between points 0 and 1, so the new point takes index 1 and the
  // later ones move up.
  const QPoint mid = (ScreenOfPoint(FrameTag(), 0) + ScreenOfPoint(FrameTag(), 1)) / 2;
  Shapes().Press(Ev(mid));
  Shapes().Release(Ev(mid));
  Settle(fWnd);
  ASSERT_EQ(Design(FrameTag())->Count(), 5);
  const QPointF w = fWnd->View().ScreenToWorld(QPointF(mid));
  EXPECT_NEAR(Design(FrameTag())->X(1), w.x(), 0.5);
  EXPECT_NEAR(Design(FrameTag())->Y(1), Design(FrameTag())->Y(0), 1e-3);  // on the edge
  Undo();
  EXPECT_EQ(Diff(Text(Bike()), text), "");
  // Deleting points: a triangle becomes a line, a line goes altogether.
  StripButton("sbSelectPoly")->click();
  SelectOutline(FrameTag());
  // One tag serves for all three deletions because no undo comes between them, and it still names
  // the outline after it is gone.
  const int tag = FrameTag();
  StripButton("sbPolyDelPoint")->click();
  // Point 0 is clicked every time, as the next point takes its index. The four corners go down to
  // 3 and then 2.
  for (const int left : {3, 2}) {
    const QPoint p = ScreenOfPoint(tag, 0);
    Shapes().Press(Ev(p));
    Shapes().Release(Ev(p));
    Settle(fWnd);
    ASSERT_NE(Design(tag), nullptr);
    EXPECT_EQ(Design(tag)->Count(), left);
  }
  const QPoint p = ScreenOfPoint(tag, 0);
  Shapes().Press(Ev(p));
  Shapes().Release(Ev(p));
  Settle(fWnd);
  // Removing one of the last two points would leave a single point, so the whole outline goes and
  // the selection with it.
  EXPECT_EQ(Design(tag), nullptr);
  EXPECT_EQ(Bike().ElemPolys->Count(), 1);
  EXPECT_EQ(fWnd->View().Settings().SelectedPolyTag, -1);
  // One undo for each of the three clicks. The text was taken before the insertion, so this also
  // shows that nothing of the inserted point is left.
  for (int k = 0; k < 3; ++k) Undo();
  EXPECT_EQ(Diff(Text(Bike()), text), "");
}

TEST_F(ShapeEditingTest, ElementsAreSelectedByClicksAndMovedByDrags) {
  fWnd->SetModeButton(bElements);
  Settle(fWnd);
  // A reference into the view's settings, so it shows each later change of the selection without
  // being fetched again.
  TByteSet& sel = fWnd->View().Settings().SelectedElements;
  const QPoint inLink = (ScreenOfPoint(LinkTag(), 0) + ScreenOfPoint(LinkTag(), 1)) / 2;
  Click(inLink);
  EXPECT_TRUE(sel.Contains(1));
  Click(QPoint(5, 5));  // empty space clears
  EXPECT_TRUE(sel.IsEmpty());
  Click(inLink);
  ASSERT_TRUE(sel.Contains(1));
  auto* list = fWnd->findChild<QComboBox*>("cbPolyType2");
  EXPECT_EQ(list->placeholderText(), Bike().GetElementName(1, true));

  // Text, points and level count are taken after the selecting clicks, so they describe the state
  // just before the drag.
  const QStringList text = Text(Bike());
  const TQvPoint pivot = Bike().OPoints()->Get3(fLinkPivot);
  const TQvPoint bb = Bike().OPoints()->Get3(piBB);
  const double outlineX = Design(LinkTag())->X(0);
  const int levels = fWnd->UndoLevelCount();
  const QPoint to = inLink + QPoint(12, -9);
  Drag(inLink, to);
  EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1);
  const QPointF d = fWnd->View().ScreenToWorld(QPointF(to)) - fWnd->View().ScreenToWorld(QPointF(inLink));
  const TQvPoint moved = Bike().OPoints()->Get3(fLinkPivot);
  // Moving an element moves its pivots, here the one found in FixtureFile(), by the way of the
  // mouse.
  EXPECT_NEAR(moved.X - pivot.X, d.x(), 0.6);
  EXPECT_NEAR(moved.Y - pivot.Y, d.y(), 0.6);
  EXPECT_NEAR(Bike().OPoints()->Get3(piBB).X, bb.X, 1e-9);      // the frame stays
  EXPECT_NEAR(Design(LinkTag())->X(0) - outlineX, d.x(), 0.6);  // the outline goes along
  Undo();
  EXPECT_EQ(Diff(Text(Bike()), text), "");
  // Cancel forgets the selection.
  EXPECT_TRUE(PolygonKeyCommand(*fWnd, "Cancel"));
  EXPECT_TRUE(sel.IsEmpty());
}

// The marks of the mouse mode over the bike: while elements turn, a cross of the set size on the
// centre of the turn; while an outline is drawn, its lines up to the mouse; both dotted blue.
TEST_F(ShapeEditingTest, TheTurnCentreAndTheOutlineBeingDrawnAreMarkedDotted) {
  const TViewport2D& vp = fWnd->View().Viewport();
  // The lines of the overlay, copied out of the canvas that recorded them.
  const auto marks = [&] {
    // A new canvas for every call, so the lines of an earlier drawing are not counted again.
    TRecordingCanvas canvas;
    Shapes().DrawOverlay(canvas, vp);
    std::vector<TRecordedOp> lines;
    for (const TRecordedOp& op : canvas.Ops)
      if (op.Kind == TRecordedOp::kLine) lines.push_back(op);
    return lines;
  };
  const auto dottedBlue = [](const TRecordedOp& op) {
    // TColor keeps blue in its high byte, so 0xFF0000 is blue and not red.
    return op.Style == psDot && op.Rgb() == TColor(0xFF0000) && op.Alpha() == 255 && op.Width == 1;
  };
  // Nothing is marked while no drag runs.
  EXPECT_TRUE(marks().empty());

  fWnd->SetModeButton(bElements);
  Settle(fWnd);
  const QPoint inLink = (ScreenOfPoint(LinkTag(), 0) + ScreenOfPoint(LinkTag(), 1)) / 2;
  Click(inLink);
  ASSERT_TRUE(fWnd->View().Settings().SelectedElements.Contains(1));
  StripButton("sbRotateElements")->click();
  Shapes().Press(Ev(inLink));
  Shapes().Move(Ev(inLink + QPoint(40, 0)));
  // The second move makes an actual angle against the first, so the turn is running when the marks
  // are drawn.
  Shapes().Move(Ev(inLink + QPoint(40, 30)));
  ASSERT_EQ(Shapes().Tool().Mode(), mmElemRotate);
  // The arm is rounded to whole pixels, like the end points it is compared with.
  const float arm = float(std::round(GlobalSettings().CrossSize));
  const auto cross = marks();
  // The level line comes first, then the upright one; each reaches one arm to both sides of the
  // press.
  ASSERT_EQ(cross.size(), 2u);
  for (const TRecordedOp& op : cross) EXPECT_TRUE(dottedBlue(op));
  const QPointF c(inLink);
  EXPECT_TRUE(At(cross[0].Pts[0], (c - QPointF(arm, 0)).toPoint()) &&
              At(cross[0].Pts[1], (c + QPointF(arm, 0)).toPoint()));
  EXPECT_TRUE(At(cross[1].Pts[0], (c - QPointF(0, arm)).toPoint()) &&
              At(cross[1].Pts[1], (c + QPointF(0, arm)).toPoint()));
  // Ends the turn without a release, so that the next part does not start within a running drag.
  Shapes().Cancel();
  Settle(fWnd);

  fWnd->SetModeButton(bPolygons);
  Settle(fWnd);
  StripButton("sbNewPoly")->click();
  const QPoint o = ScreenOfPoint(FrameTag(), 0) + QPoint(-200, -150);
  Click(o);
  Click(o + QPoint(60, 0));
  // No button is held here: while an outline is drawn, its last line follows the free mouse.
  Shapes().Move(Ev(o + QPoint(60, 60), Qt::NoButton));
  const auto outline = marks();
  ASSERT_EQ(outline.size(), 2u);  // the edge drawn and the one to the mouse
  for (const TRecordedOp& op : outline) EXPECT_TRUE(dottedBlue(op));
  EXPECT_TRUE(At(outline[1].Pts[1], o + QPoint(60, 60), 0.6f));
  Shapes().Cancel();
}

// The closed element list names what is selected: nothing, the one element, or how many.
TEST_F(ShapeEditingTest, TheElementListsFaceNamesTheSelection) {
  fWnd->SetModeButton(bElements);
  Settle(fWnd);
  auto* list = fWnd->findChild<QComboBox*>("cbPolyType2");
  ASSERT_NE(list, nullptr);
  ASSERT_GE(Bike().ElemCount(), 3);
  const struct {
    std::vector<int> Selected;
    QString Face;
  } cases[] = {
      {{}, QString()},
      {{2}, Bike().GetElementName(2, true)},
      {{1, 2}, QStringLiteral("2 ") + GetLanguageHandler()->GetString(QStringLiteral("elements"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Face.toStdString());
    TByteSet& sel = fWnd->View().Settings().SelectedElements;
    sel.Clear();
    for (int e : c.Selected) sel.Include(e);
    // The selection was set directly and not by clicks, so the list has to be told to follow it.
    Shapes().UpdateControls();
    // A combo box shows its placeholder text only while no entry is current, so the index must
    // stay at -1.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), c.Face);
  }
}

// A stepped solid fill is drawn only on OpenGL while outlines or elements are edited; elsewhere it
// falls back to a plain fill.
TEST(ShapeFillModeTest, TheSteppedSolidFillFallsBackWhileEditingWithoutOpenGL) {
  // The render mode is a global setting that other tests share. The loop uses only checks that do
  // not end the test, so the old value is put back even after a failure.
  const TRenderMode saved = GlobalSettings().RenderMode;
  // Only the stepped fill changes, and only with polygons or elements being edited outside OpenGL.
  // Panning and moving keep it, and no fill stays no fill.
  const struct {
    TRenderMode Render;
    TToolbarButton1 Mode;
    TPolyFillMode2 Fill;
    TPolyFillMode2 Shown;
  } cases[] = {
      {rmGR32, bPolygons, fmSimple3D, fmFilled},  {rmSKIA, bElements, fmSimple3D, fmFilled},
      {rmOGL, bPolygons, fmSimple3D, fmSimple3D}, {rmGR32, bPan, fmSimple3D, fmSimple3D},
      {rmGR32, bMove, fmSimple3D, fmSimple3D},    {rmGR32, bPolygons, fmNone, fmNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Render) << " " << int(c.Mode) << " " << int(c.Fill));
    GlobalSettings().RenderMode = c.Render;
    TBikeViewState v;
    v.ModeButton = c.Mode;
    v.PolyFillMode = c.Fill;
    EXPECT_EQ(v.EffectivePolyFillMode(), c.Shown);
  }
  GlobalSettings().RenderMode = saved;
}

TEST_F(ShapeEditingTest, AnElementStepTheBikeCannotTakeGoesBack) {
  fWnd->SetModeButton(bElements);
  fWnd->View().Settings().SelectedElements.Include(1);
  // Far up the link still closes (with less travel); from there far back it does not.
  EXPECT_EQ(Shapes().TransformElements(0, 3000, 0, {}), "");
  // Taken after the first step, so the refused step must lead back to this place and not to the
  // opened project.
  const QStringList text = Text(Bike());
  // The message is the result: an empty one means the step was taken.
  EXPECT_TRUE(Shapes().TransformElements(-3000, 0, 0, {}).contains("could not be solved"));
  // Going back must leave a solved bike, not only the old numbers, as the next step builds on it.
  EXPECT_TRUE(Bike().Calculated);
  EXPECT_FALSE(Bike().Error());
  EXPECT_EQ(Diff(Text(Bike()), text), "");
  // A step it can take is taken.
  EXPECT_EQ(Shapes().TransformElements(0, -1, 0, {}), "");
  EXPECT_NE(Diff(Text(Bike()), text), "");
}

TEST_F(ShapeEditingTest, PicturesMoveScaleAndTurnFromTheirPlaceAtTheStart) {
  fWnd->SetModeButton(bImages);
  Settle(fWnd);
  const QPointF centre = fWnd->View().ScreenToWorld(QPointF(500, 300));
  // Both pictures share one centre, so the press at (500, 300) hits both and only the size
  // decides. The smaller, at index 1, has to win.
  for (const double w : {300.0, 200.0}) {
    TFrameCalcImage img;
    img.FileName = "photo.png";
    img.Image = std::make_unique<QImage>(40, 20, QImage::Format_ARGB32);
    img.Image->fill(Qt::darkGreen);
    img.Pos = {centre.x(), centre.y(), 0};
    // The height is half the width, the same 2 to 1 as the 40 by 20 image, which the aspect checks
    // below use.
    img.Size = {w, w / 2, 0};
    img.Attach = 0;
    Bike().Images.push_back(std::move(img));
  }
  fWnd->DrawQuivertNow(false);
  // Two overlapping pictures: the smaller one is taken.
  const QStringList text = Text(Bike());
  const int levels = fWnd->UndoLevelCount();
  Drag(QPoint(500, 300), QPoint(540, 280));
  EXPECT_FALSE(Bike().Images[0].Selected);
  ASSERT_TRUE(Bike().Images[1].Selected);
  const QPointF d = fWnd->View().ScreenToWorld(QPointF(540, 280)) - centre;
  EXPECT_NEAR(Bike().Images[1].Pos[0], centre.x() + d.x(), 0.6);
  EXPECT_NEAR(Bike().Images[1].Pos[1], centre.y() + d.y(), 0.6);
  EXPECT_NEAR(Bike().Images[0].Pos[0], centre.x(), 1e-9);
  EXPECT_EQ(fWnd->UndoLevelCount(), levels + 1);
  Undo();
  EXPECT_EQ(Diff(Text(Bike()), text), "");

  // Scaling by a corner keeps the aspect without Shift, not with it, and stops above 5 mm.
  fWnd->DrawQuivertNow(false);
  // The undo gave the project back from its text, so the picture is selected again before its
  // corner is dragged.
  Bike().Images[1].Selected = true;
  // Asked for again before each drag, because scaling moves the corner.
  auto corner = [&] { return Shapes().ImageGeometry(1).Corners[2]; };
  QPoint c = corner();
  Drag(c, c + QPoint(30, 0));
  EXPECT_NEAR(Bike().Images[1].Size[0] / Bike().Images[1].Size[1], 2, 0.02);
  EXPECT_GT(Bike().Images[1].Size[0], 200);
  c = corner();
  // The mouse moves straight down with Shift held, so the sides no longer scale together and the
  // ratio leaves 2.
  Drag(c, c + QPoint(0, 40), Qt::ShiftModifier);
  EXPECT_GT(std::abs(Bike().Images[1].Size[0] / Bike().Images[1].Size[1] - 2), 0.1);
  const Vect3 kept = Bike().Images[1].Size;
  c = corner();
  const QPoint middle = Shapes().ImageGeometry(1).Center;
  // A single move goes straight to one pixel beside the centre, where the picture would be almost
  // nothing. Drag() would pass through larger sizes on the way, which would be taken and spoil the
  // comparison with the kept size.
  Shapes().Press(Ev(c, Qt::LeftButton, Qt::ShiftModifier));
  Shapes().Move(Ev(middle + QPoint(1, 0), Qt::LeftButton, Qt::ShiftModifier));
  Shapes().Release(Ev(middle + QPoint(1, 0), Qt::LeftButton, Qt::ShiftModifier));
  EXPECT_EQ(Bike().Images[1].Size[0], kept[0]);
  EXPECT_EQ(Bike().Images[1].Size[1], kept[1]);
  // Turning by the handle on the right edge: the picture points at the mouse.
  const QPoint rot = Shapes().ImageGeometry(1).RotHandle;
  const QPoint m = Shapes().ImageGeometry(1).Center;
  const Vect3 pos = Shapes().ImageGeometry(1).Pos;
  // The mouse ends straight above the centre, so the turn comes to about 90 degrees, anticlockwise
  // from the right.
  const QPointF aim = fWnd->View().ScreenToWorld(QPointF(m + QPoint(0, -80)));
  Drag(rot, m + QPoint(0, -80));
  EXPECT_NEAR(Bike().Images[1].Rot, std::atan2(aim.y() - pos[1], aim.x() - pos[0]) * 180 / M_PI, 0.11);
  // Delete removes the selected picture.
  EXPECT_TRUE(PolygonKeyCommand(*fWnd, "Delete"));
  Settle(fWnd);
  EXPECT_EQ(Bike().Images.size(), 1u);
}

// A picture fixed on the window and dragged past its left edge stays against the edge; dragged
// back, it follows the mouse from the first pixel instead of waiting for the lost distance.
TEST_F(ShapeEditingTest, AWindowPictureDraggedPastTheEdgeComesBackAtOnce) {
  fWnd->SetModeButton(bImages);
  Settle(fWnd);
  TFrameCalcImage img;
  img.FileName = "logo.png";
  img.Image = std::make_unique<QImage>(40, 20, QImage::Format_ARGB32);
  img.Image->fill(Qt::darkGreen);
  img.Pos = {50, 60, 0};  // window pixels
  img.Size = {100, 50, 0};
  img.Attach = -2;
  Bike().Images.push_back(std::move(img));
  fWnd->DrawQuivertNow(false);
  // The picture covers 50 to 150 across, so its middle is grabbed. A shift of -100 would put its
  // left edge at -50, and it is held at 0.
  Drag(QPoint(100, 85), QPoint(0, 85));
  ASSERT_TRUE(Bike().Images[0].Selected);
  EXPECT_EQ(Shapes().ImageGeometry(0).Corners[0].x(), 0);
  EXPECT_NEAR(Bike().Images[0].Pos[0], 0, 1e-9);
  // The picture now covers 0 to 100, so 50 is its middle again. Had the lost 50 pixels been
  // remembered, 20 to the right would still leave it at the edge.
  Drag(QPoint(50, 85), QPoint(70, 85));
  EXPECT_NEAR(Bike().Images[0].Pos[0], 20, 0.6);
  EXPECT_NEAR(Shapes().ImageGeometry(0).Corners[0].x(), 20, 1);
}

TEST_F(ShapeEditingTest, DeleteAndCancelKeys) {
  SelectOutline(LinkTag());
  const int link = LinkTag();
  // The result tells whether the command was taken; the last checks show it false for an unknown
  // command and outside the editing modes.
  EXPECT_TRUE(PolygonKeyCommand(*fWnd, "Delete"));
  Settle(fWnd);
  EXPECT_EQ(Design(link), nullptr);
  StripButton("sbNewPoly")->click();
  Click(QPoint(100, 100));
  ASSERT_NE(Polys().NewPoly, nullptr);
  EXPECT_TRUE(PolygonKeyCommand(*fWnd, "Cancel"));
  EXPECT_EQ(Polys().NewPoly, nullptr);
  EXPECT_FALSE(PolygonKeyCommand(*fWnd, "Something"));
  fWnd->SetModeButton(bPan);
  EXPECT_FALSE(PolygonKeyCommand(*fWnd, "Delete"));
}

// Goes through the widget's own mouse handling, which the tests with ready-made tool events leave
// out.
TEST_F(ShapeEditingTest, TheRealMouseDragsAnOutlinePoint) {
  auto* view = fWnd->findChild<TBikeViewHost*>();
  ASSERT_NE(view, nullptr);
  const auto before = TElemPoly::CreateFromPoly(*Design(FrameTag()));
  const QPoint from = ScreenOfPoint(FrameTag(), 1);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  for (int k = 1; k <= 4; ++k) {
    // As in a real drag, the move itself has no button, but the left one is listed as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(5 * k, 5 * k)),
                     view->mapToGlobal(QPointF(from + QPoint(5 * k, 5 * k))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
  }
  QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(20, 20));
  Settle(fWnd);
  EXPECT_GT(Design(FrameTag())->X(1), before->X(1));
  // The mouse goes down the screen, which lowers Y because the world's Y points up.
  EXPECT_LT(Design(FrameTag())->Y(1), before->Y(1));
  EXPECT_NEAR(Design(FrameTag())->X(0), before->X(0), 1e-6);
}

}  // namespace
