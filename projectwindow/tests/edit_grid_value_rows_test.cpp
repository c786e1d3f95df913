// Rows of the edit grid as an open window shows them: the tooth-count lists of the derailleur
// pulleys and the chain guides with the bike's count selected, a stroke the bike cannot give, and
// a file path too long for its column.

#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>
#include <functional>
#include <limits>

#include "bikemodel/frame_calculator.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/tests/grid_window_test.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;
using TBike = TFrameCalculator;

// Drives the edit grid inside an open project window and checks what its rows show and store. Both
// tests walk a table of cases: a case's function writes straight into the bike, the grid is
// refilled, and the row is then read back. The tooth-count test goes on through the row's list
// editor and back to the bike, while the text test reads the model and opens no editor. The cases
// of a test share one bike and window, so what one case sets is still there for the next.
class EditGridValueRowsTest : public projectwindowtests::GridWindowTest {
 protected:
  // The bike changed from outside the grid: the window rebuilds its rows.
  void Changed() {
    w->UpdateAll(false);
    Settle(w);
  }
};

TEST_F(EditGridValueRowsTest, ToothCountListsOfferTheirRangeWithTheBikesCountSelected) {
  struct TCase {
    const char* What;
    int ID;
    // Puts the bike in the state that the row needs as well as giving the count; it writes the
    // members directly.
    std::function<void(TBike&)> Set;
    int First, Last;
    QString Selected;  // empty: none
    std::function<int(const TBike&)> Count;
  };
  const TCase cases[] = {
      {"upper derailleur pulley", fldRDCogs1,
       [](TBike& b) {
         b.RDType = rdRD;
         b.RDCogsUp = 11;
       },
       4, 16, QStringLiteral("11"), [](const TBike& b) { return b.RDCogsUp; }},
      {"lower derailleur pulley", fldRDCogs2,
       [](TBike& b) {
         b.RDType = rdRD;
         b.RDCogsDown = 16;
       },
       4, 16, QStringLiteral("16"), [](const TBike& b) { return b.RDCogsDown; }},
      {"jackshaft large cog", fldChainGuideCogs,
       [](TBike& b) {
         b.SetChainGuideType(ctJackShaft);
         b.ChainGuideCogs = 36;
       },
       4, 50, QStringLiteral("36"), [](const TBike& b) { return b.ChainGuideCogs; }},
      {"jackshaft small cog", fldChainGuideCogs2,
       [](TBike& b) {
         b.SetChainGuideType(ctJackShaft);
         b.ChainGuideCogs2 = 14;
       },
       4, 50, QStringLiteral("14"), [](const TBike& b) { return b.ChainGuideCogs2; }},
      {"lower chain guide with a count off the list", fldLowerChainGuideCogs,
       [](TBike& b) {
         b.SetLowerChainGuide(true);
         // 60 lies outside 4 to 50, so the list must show no choice at all instead of the nearest
         // or first count.
         b.LowerChainGuideCogs = 60;
       },
       4, 50, QString(), [](const TBike& b) { return b.LowerChainGuideCogs; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Set(B());
    Changed();
    Grid()->EditIDNow(c.ID);
    Settle(w);
    auto* list = qobject_cast<QComboBox*>(Grid()->Editor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("cbCogs"));
    // Both ends count: 4 to 16 gives 13 entries, 4 to 50 gives 47.
    ASSERT_EQ(list->count(), c.Last - c.First + 1);
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->itemText(i), QString::number(c.First + i)) << i;
    EXPECT_EQ(list->currentText(), c.Selected);
    EXPECT_EQ(list->currentIndex() < 0, c.Selected.isEmpty());
    // Choosing a count stores it with an undo step.
    const int levels = w->UndoLevelCount();
    // Setting the index from code does not emit activated, so the signal a user's choice would
    // send is emitted by hand. Index 1 is the count 5, which differs from the count set in every
    // case, so there is always a real change to store.
    list->setCurrentIndex(1);
    emit list->activated(1);
    EXPECT_TRUE(WaitUntil([&] { return c.Count(B()) == c.First + 1; }));
    EXPECT_EQ(w->UndoLevelCount(), levels + 1);
    Settle(w);
    // Ends the edit, if one is still open, before the next case changes the bike and opens another
    // row.
    if (Grid()->Editor()) Grid()->EditNow(-1, -1);
    Settle(w);
  }
}

TEST_F(EditGridValueRowsTest, AStrokeTheBikeCannotGiveIsEmptyAndALongPathIsShortened) {
  // The reference is held across all refills, so a refill has to keep the same model object.
  TAdvGridModel& m = w->EditGrid()->Model();
  const QString folder = QStringLiteral("/home/rider/Documents/Quivert/bikes of the season/enduro/");
  const QString longPath = folder.repeated(6) + QStringLiteral("long travel prototype.qvk");
  struct TCase {
    const char* What;
    std::function<void(TBike&)> Set;
    int ID;
    std::function<void(const QString& Text)> Check;
  };
  // The order matters: the second case clears only the flag and does not itself replace the NaN
  // that the first one stored.
  const TCase cases[] = {
      {"a stroke that is no number",
       [](TBike& b) {
         b.FixShockStroke = true;
         b.Shock.MaxStroke = std::numeric_limits<double>::quiet_NaN();
       },
       fldStroke, [](const QString& t) { EXPECT_EQ(t, QString()); }},
      {"a stroke", [](TBike& b) { b.FixShockStroke = false; }, fldStroke,
       [](const QString& t) { EXPECT_FALSE(t.isEmpty()); }},
      {"no file", [](TBike& b) { b.FileName.clear(); }, fldFile,
       [](const QString& t) { EXPECT_EQ(t, QStringLiteral("-")); }},
      {"a path longer than the column", [&](TBike& b) { b.FileName = longPath; }, fldFile,
       [&](const QString& t) {
         EXPECT_LT(t.size(), longPath.size());
         // Measured in pixels with the grid's own font, because a character count does not tell
         // whether the text fits the column.
         EXPECT_LE(Grid()->fontMetrics().horizontalAdvance(t), Grid()->columnWidth(1));
         // Where it lies and what it is named both stay readable.
         EXPECT_TRUE(t.startsWith(QStringLiteral("/home/"))) << t.toStdString();
         EXPECT_TRUE(t.endsWith(QStringLiteral("prototype.qvk"))) << t.toStdString();
       }},
      {"a short path", [](TBike& b) { b.FileName = QStringLiteral("/bikes/a.qvk"); }, fldFile,
       [](const QString& t) { EXPECT_EQ(t, QStringLiteral("/bikes/a.qvk")); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Set(B());
    w->EditGrid()->UpdateEditLists();
    Settle(w);
    c.Check(m.CellText(c.ID));
  }
}

}  // namespace
