// The shock link rows of the edit grid: shown for the designs that have a shock link, each offering
// the elements of the design that a shock link can hang on, which are those a shock can hang on
// without the two shock links themselves.

#include <gtest/gtest.h>

#include <QWidget>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/language_handler.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"

namespace {

QStringList ElementNames(const QStringList& Ids) {
  QStringList names;
  for (const QString& id : Ids) names << GetLanguageHandler()->GetElemName(id);
  return names;
}

TEST(EditGridShockLinkRowsTest, ShockLinkRowsComeWithTheirDesignsAndOfferTheirElements) {
  projectwindowtests::InitBikeModel();
  struct TCase {
    int Mode;
    const char* Elements;  // of the design, in its order
    bool ShockLink;
  };
  const TCase cases[] = {
      {0, "Frame,Swingarm", false},
      {3, "Frame,Chainstay,RearBar,Rocker", false},
      {4, "Frame,Link1,RearTriangle,Link2", false},
      {5, "Frame,Link1,RearLink,Link2,ShockLink1,ShockLink2", true},
      {6, "Frame,Link1,RearTriangle,Link2,ShockLink1,ShockLink2", true},
      {7, "Frame,Swingarm,Link,Rocker,ShockLink1,ShockLink2", true},
      {8, "Frame,Link1,Chainstay,Link2,Seatstay,Midbar", false},
      {12, "Frame,Link,Strut", false},
      {14, "Frame,Link,Strut", false},
      {15, "Frame,Link,Strut,ShockLink1,ShockLink2", true},
      {17, "Frame,RearTriangle", false},
  };
  auto bike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
  ASSERT_NE(bike, nullptr);
  QWidget parent;
  TEditGrid g([&bike] { return bike.get(); }, &parent);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    // Only the rows and lists depend on the mode; the points stay.
    bike->SetLinkMode(c.Mode, false);
    g.UpdateEditLists();
    g.UpdateEditGrid();
    const TAdvGridModel& m = g.Model();
    EXPECT_EQ(m.IndexOfID(fldShockLinkAttach1) >= 0, c.ShockLink);
    EXPECT_EQ(m.IndexOfID(fldShockLinkAttach2) >= 0, c.ShockLink);
    const QStringList elements = ElementNames(QString::fromLatin1(c.Elements).split(QLatin1Char(',')));
    EXPECT_EQ(g.ShockAttachItems(), elements);
    EXPECT_EQ(g.GridComboItems(fldShockAttach1), elements);
    if (!c.ShockLink) continue;
    const QStringList links = elements.mid(0, elements.size() - 2);
    EXPECT_EQ(g.ShockLinkAttachItems(), links);
    EXPECT_EQ(g.GridComboItems(fldShockLinkAttach1), links);
    EXPECT_EQ(g.GridComboItems(fldShockLinkAttach2), links);
  }
}

}  // namespace
