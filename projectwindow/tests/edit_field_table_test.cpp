// The edit grid's field table: every row that takes input is stored, and writing each shown
// field's own value (and each point's own place) back leaves the project as it was, on every
// sample bike.

#include "projectwindow/edit_field_table.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <set>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/points_collection.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/tests/bike_text.h"

namespace {

using projectwindowtests::BikeText;
using projectwindowtests::Difference;

bool TakesInput(const TEditFieldRow& r) {
  return r.Lock != flAlways && r.Editor != feNone;
}

TEST(EditFieldTable, EveryRowThatTakesInputIsStored) {
  std::set<int> ids;
  for (const TEditFieldRow& r : EditFieldTable()) {
    SCOPED_TRACE(r.CaptionKey);
    EXPECT_TRUE(ids.insert(r.Id).second) << "id twice: " << r.Id;
    EXPECT_LT(r.Id, kPointFieldBase);
    ASSERT_NE(r.Get, nullptr);
    // A row without a setter says why; an editable one can only leave its store to its editor.
    EXPECT_EQ(r.Set != nullptr, r.NoStore == fsStored);
    EXPECT_TRUE(!TakesInput(r) || r.Set || r.NoStore == fsEditorAction ||
                (r.NoStore == fsButton && r.Editor == feButton));
    EXPECT_TRUE(r.Editor != feList || r.EditorName);
    EXPECT_TRUE(!r.Limited || r.Lo < r.Hi);
  }
  // The rows that change the bike through an editor of their own rather than a stored value.
  std::set<int> byEditor;
  for (const TEditFieldRow& r : EditFieldTable())
    if (r.NoStore == fsEditorAction) byEditor.insert(r.Id);
  EXPECT_EQ(byEditor, (std::set<int>{fldDriveSetup, fldStroke}));
}

TEST(EditFieldTable, ListsOfShockTypesRollerPositionsAndHeadTubes) {
  QWidget parent;
  const TEditGrid grid([] { return nullptr; }, &parent);
  const auto items = [&grid](int Id) { return FindEditField(Id)->Items(grid); };
  EXPECT_EQ(items(fldShockType), (QStringList{"CoilShock", "DualAirShock"}));
  EXPECT_EQ(items(fldChainGuideRollPos), (QStringList{"OnTop", "OnBottom"}));
  const QStringList heads = items(fldHeadTubeType);
  ASSERT_EQ(heads.size(), 5);
  const char* sizes[] = {"Default (50mm ", "1-1/8\" (40mm ", "Integrated (50mm ", "Tapered (50-60mm ",
                         "1.5\" (60mm "};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(heads[i].startsWith(QString::fromLatin1(sizes[i]))) << heads[i].toStdString();
    EXPECT_FALSE(heads[i].contains(u'%')) << heads[i].toStdString();
  }
}

class EditFieldRoundTrip : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
};

TEST_P(EditFieldRoundTrip, WritingEachShownValueBackKeepsTheProject) {
  std::unique_ptr<TFrameCalculator> bike = projectwindowtests::CalculatedSample(GetParam());
  ASSERT_NE(bike, nullptr);
  QWidget parent;
  TEditGrid grid([&bike] { return bike.get(); }, &parent);
  grid.UpdateEditGrid();
  grid.UpdateEditLists();
  const QStringList before = BikeText(*bike);
  int stored = 0;
  for (int row = 0; row < grid.Model().rowCount(); ++row) {
    const QModelIndex i = grid.Model().index(row, 0);
    if (i.data(TAdvGridModel::GroupRowRole).toBool()) continue;
    const int id = i.data(TAdvGridModel::FieldIdRole).toInt();
    // Point rows too: a point written to where it is stays there (the head-tube top once moved).
    const TEditFieldRow* r = FindEditField(id);
    if (id < kPointFieldBase && (!r || !r->Set)) continue;
    SCOPED_TRACE(i.data().toString().toStdString());
    const TFieldValue v = grid.GridFieldValue(id);
    if (!v.OK) continue;
    grid.GridStoreField(id, v);
    ++stored;
    ASSERT_EQ(Difference(BikeText(*bike), before), "");
  }
  EXPECT_GT(stored, 40);
}

INSTANTIATE_TEST_SUITE_P(SampleBikes, EditFieldRoundTrip, ::testing::Range(0, 18));

TEST(EditFieldTable, TheGeometryRowsMoveTheDesignPoints) {
  projectwindowtests::InitBikeModel();
  struct TCase {
    TEditFieldId Id;
    double Change;
  };
  for (const TCase c :
       {TCase{fldTopTubeLength, 12}, TCase{fldWheelbase, -15}, TCase{fldBBHeight, 8}, TCase{fldBBDrop, -6}}) {
    SCOPED_TRACE(c.Id);
    std::unique_ptr<TFrameCalculator> bike = projectwindowtests::CalculatedSample(2);
    ASSERT_NE(bike, nullptr);
    QWidget parent;
    TEditGrid grid([&bike] { return bike.get(); }, &parent);
    const TFieldValue v0 = grid.GridFieldValue(c.Id);
    TFieldValue v = v0;
    v.Value += c.Change;
    const QStringList before = BikeText(*bike);
    grid.GridStoreField(c.Id, v);
    EXPECT_NEAR(grid.GridFieldValue(c.Id).Value, v0.Value + c.Change, 0.5);
    EXPECT_NE(BikeText(*bike), before);
  }
}

}  // namespace
