// The plot's curves and ranges: building and removing curves, guests of other plots, the curve
// count rule, the X highlight, the change, shift and percent modes, and the layout of its texts.

#include "drawing/graph_draw.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/tests/graph_test_curves.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"

using graphtest::Curve;
using graphtest::kBlue;
using graphtest::kRed;
using graphtest::Picture;
using graphtest::Style;

namespace {

class GraphDrawTest : public ::testing::Test {
 protected:
  // Unit and decimals are global and shape the label texts, so each test hands them back in the
  // state the others expect.
  ~GraphDrawTest() override {
    SetMetricType(mtMM);
    SetLengthDecimals(1);
  }

  // Texts() also holds pieces that the layout has hidden, so a search through all of them could
  // find a label that is not in the picture. Titles, captions and legend entries come from
  // WrittenTexts() instead.
  QStringList VisibleLabels(const TGraphDraw& g) {
    QStringList l;
    for (const TGraphTextPiece& t : g.Texts()) {
      if (t.visible) l << t.s;
    }
    return l;
  }

  // The wheel rate of Rate in a picture of Size at 96 DPI, drawn at Dpi.
  static std::unique_ptr<TGraphDraw> DrawnWheelRate(TRealCollection& Rate, bool ChangeXY, int Dpi,
                                                    QSize Size) {
    // The plot keeps the address of Rate, so the caller's curve must live as long as the returned
    // plot. The image may go at the end, since the callers read just the layout.
    auto g = std::make_unique<TGraphDraw>("f", "Forces", "p", "Wheel travel", ChangeXY, TGraphDrawOptions{});
    g->AddGroup("f", "", "Bike", "Wheel rate", "N/mm", Style(), &Rate, ggOne);
    g->FontDPI = Dpi;
    // The picture grows with the font resolution, so the proportions stay those of Size: a width
    // of 340 becomes 425 at 120 DPI. The division is done in integers and drops fractions.
    QImage image = Picture(Size.width() * Dpi / 96, Size.height() * Dpi / 96);
    g->Draw(image, false);
    return g;
  }

  TRealCollection leverage = Curve([](double x) { return 3.4 - 0.01 * x; });
  TRealCollection force = Curve([](double x) { return 800 + 20 * x; });
  TRealCollection other = Curve([](double x) { return 3.0 - 0.008 * x; }, 0, 160);
};

TEST_F(GraphDrawTest, AnEmptyPlotDrawsItsFrameOnly) {
  TGraphDraw g("c", "Empty", "p", "Travel", false, {});
  EXPECT_EQ(g.ValuesCount(), 0);
  // An index past the last curve gives null, even on a plot that has no curves at all.
  EXPECT_EQ(g.GetData(0), nullptr);
  QImage image = Picture(400, 300);
  g.Draw(image, false);
  const QRect a = g.LastDrawAreaRect();
  ASSERT_GT(a.width(), 0);
  EXPECT_EQ(image.pixel(a.center()), qRgb(255, 255, 255));
  // QRect::bottom() is top + height - 1, so top + height is the first row below the plot area,
  // where the axis line runs.
  EXPECT_NE(image.pixel(a.left() + a.width() / 2, a.top() + a.height()), qRgb(255, 255, 255));  // axis
}

TEST_F(GraphDrawTest, APictureTooSmallForAPlotGetsOneAxisLine) {
  TGraphDraw g("c", "Small", "p", "Travel", false, {});
  g.AddGroup("lev", "", "Bike", "Leverage", "", Style(), &leverage, ggOne);
  QImage image = Picture(20, 20);
  g.Draw(image, false);
  EXPECT_EQ(g.PixelToX(10, 10), 0);  // no plot area to convert with
  EXPECT_EQ(g.XToPixel(50), 0);
}

// AddGraph takes the curves whose group name matches, optionally limited to the given sides. Of
// the three curves in the other plot, {ggTwo} brings in b alone, no limit brings a and b, and "as"
// stays out both times.
TEST_F(GraphDrawTest, GuestsShareTheTablesOfTheirPlot) {
  TGraphDraw own("c", "Own", "p", "Travel", false, {});
  auto otherPlot = std::make_unique<TGraphDraw>("c", "Other", "q", "Travel", false, TGraphDrawOptions{});
  TRealCollection a = Curve([](double) { return 1; });
  TRealCollection b = Curve([](double) { return 2; });
  otherPlot->AddGroup("lev", "", "B", "Leverage", "", Style(kRed), &a, ggOne);
  otherPlot->AddGroup("lev", "", "B", "Force", "N", Style(kRed), &b, ggTwo);
  otherPlot->AddGroup("as", "", "B", "Anti-squat", "%", Style(kRed), &b, ggOne);
  own.AddGroup("lev", "", "A", "Leverage", "", Style(), &leverage, ggOne);

  own.AddGraph(*otherPlot, "lev", {ggTwo});
  ASSERT_EQ(own.ValuesCount(), 2);
  // Compared by address: the guest curve is the other plot's table itself, not a copy of its
  // values.
  EXPECT_EQ(own.GetData(1), &b);
  own.RemoveGuests();
  own.AddGraph(*otherPlot, "lev");
  ASSERT_EQ(own.ValuesCount(), 3);
  EXPECT_EQ(own.GetData(1), &a);
  EXPECT_EQ(own.Item(1).Owner, otherPlot.get());
  EXPECT_EQ(own.Item(1).Style.Color, kRed);

  own.RemoveGuests();
  ASSERT_EQ(own.ValuesCount(), 1);
  EXPECT_EQ(own.GetData(0), &leverage);

  // A plot that goes takes its curves out of the plots that show them.
  own.AddGraph(*otherPlot, "lev");
  // The other plot is destroyed while its curves are still shown in this one. It has to withdraw
  // them, or this plot would be left with entries whose Owner no longer exists.
  otherPlot.reset();
  EXPECT_EQ(own.ValuesCount(), 1);

  // A null plot matches no guest in particular; here it removes the plot's own remaining curve as
  // well.
  own.RemoveGraph(nullptr);
  EXPECT_EQ(own.ValuesCount(), 0);
}

TEST_F(GraphDrawTest, MoreThanSixCurvesLeaveTheSecondGroupOut) {
  TGraphDraw g("c", "Many", "p", "Travel", false, {});
  g.AddGroup("f", "", "A", "Force", "N", Style(), &force, ggTwo);
  // The count goes by entries, not by distinct tables: the same table added five times, plus the
  // force, makes the six that still fit.
  for (int i = 0; i < 5; ++i) g.AddGroup("lev", "", "A", "Leverage", "", Style(), &leverage, ggOne);
  QImage image = Picture(600, 400);
  g.Draw(image, false);
  EXPECT_TRUE(g.HasYLimit(ggTwo));
  // The force was added first, at index 0, and is found at index 5 after drawing. An index taken
  // before Draw may therefore point to another curve afterwards.
  EXPECT_EQ(g.Item(5).Group, ggTwo);  // sorted behind the first group
  g.AddGroup("lev", "", "A", "Leverage", "", Style(), &leverage, ggOne);
  g.Draw(image, false);
  // With the seventh curve the second group loses its limits and its step, so a step of 0 must not
  // be used for conversions on that side.
  EXPECT_FALSE(g.HasYLimit(ggTwo));
  EXPECT_EQ(g.YStep(ggTwo), 0);
}

TEST_F(GraphDrawTest, TheProgramsCurveLimitReplacesSix) {
  // "MaxCurves" 4: a bike compared with another, each with a force and its gradient, still fits.
  TGraphDraw::SetCurveCountLimit(4);
  TGraphDraw g("c", "Limited", "p", "Travel", false, {});
  g.AddGroup("f", "", "A", "Force", "N", Style(), &force, ggTwo);
  // One force and three leverage curves reach the limit of 4 exactly; the curve added after the
  // first drawing is the fifth and pushes the second group out.
  for (int i = 0; i < 3; ++i) g.AddGroup("lev", "", "A", "Leverage", "", Style(), &leverage, ggOne);
  QImage image = Picture(600, 400);
  g.Draw(image, false);
  EXPECT_TRUE(g.HasYLimit(ggTwo));
  g.AddGroup("lev", "", "A", "Leverage", "", Style(), &leverage, ggOne);
  g.Draw(image, false);
  EXPECT_FALSE(g.HasYLimit(ggTwo));
  // The limit is static and shared by all plots, and the fixture does not reset it. The checks
  // before this line are EXPECTs, which do not leave the test, so the line is reached when one of
  // them fails.
  TGraphDraw::SetCurveCountLimit(TGraphDraw::kCurveCountLimit);
  EXPECT_EQ(TGraphDraw::CurveCountLimit(), 6);
}

TEST_F(GraphDrawTest, GuestColoursRepeatAfterEight) {
  // Colour values are in blue, green, red order, so 0x000080 holds red alone.
  EXPECT_EQ(TGraphDraw::GetGuestColor(9), 0x000080);  // maroon
  EXPECT_EQ(TGraphDraw::GetGuestColor(0), 0xFF00FF);
}

// Percentages refer to the X range of 0 to 150, so 20% is 30 and 80% is 120. Ends in falling order
// are swapped, and 200 is cut to 150. A range wholly outside the axis or of no width is inactive
// and reports the full 0 to 150.
TEST_F(GraphDrawTest, HighlightTextsReadAsARangeOfTheXAxis) {
  struct Case {
    const char* text;
    bool active;
    double lo, hi;
  };
  const Case cases[] = {
      {"20% 80%", true, 30, 120}, {"20%-80%", true, 30, 120}, {"20 % - 80 %", true, 30, 120},
      {"80% 20%", true, 30, 120}, {"40 100", true, 40, 100},  {"100-200", true, 100, 150},
      {"200 300", false, 0, 150}, {"50 50", false, 0, 150},   {"", false, 0, 0},
  };
  TRealCollection noZero = Curve([](double x) { return x; });
  for (const Case& c : cases) {
    TGraphDraw g("c", "HL", "p", "Travel", false, {goXHighlightRange});
    g.AddGroup("lev", "", "A", "Leverage", "", Style(), &noZero, ggOne);
    g.SetXHighlightRange(QString::fromLatin1(c.text));
    QImage image = Picture(600, 400);
    g.Draw(image, false);
    EXPECT_EQ(g.XHLActive(), c.active) << c.text;
    // The empty text has lo and hi both 0, which marks a case whose range is not checked.
    if (c.active || c.lo != c.hi) {
      EXPECT_NEAR(g.XHLRange0(), c.lo, 1e-9) << c.text;
      EXPECT_NEAR(g.XHLRange1(), c.hi, 1e-9) << c.text;
    }
  }
  TGraphDraw only("c", "HL", "p", "Travel", false, {goXHighlightRange, goXShowOnlyHighLight});
  only.AddGroup("lev", "", "A", "Leverage", "", Style(), &noZero, ggOne);
  only.SetXHighlightRange("20% 80%");
  QImage image = Picture(600, 400);
  only.Draw(image, false);
  // When the axis is cut down to the highlight there is nothing left outside it, so the highlight
  // itself is reported as inactive. The title keeps the percentages as they were typed instead of
  // the 30 and 120 they stand for.
  EXPECT_FALSE(only.XHLActive());
  EXPECT_DOUBLE_EQ(only.XMin(), 30);
  EXPECT_DOUBLE_EQ(only.XMax(), 120);
  EXPECT_TRUE(only.WrittenTexts().front().s.endsWith("X:20%..80%)"))
      << only.WrittenTexts().front().s.toStdString();
}

// An own curve 2 + 0.01 x and a guest 4 + 0.02 x: references 2 and 4 at X = 0.
class ChangeModeTest : public GraphDrawTest {
 protected:
  // The curves are added here and not in SetUp, so a test can replace the contents of own first,
  // as the zero reference test does. The results are then read from g, which stays alive after the
  // image is gone.
  void DrawWith(TGraphDrawOptions options) {
    g = std::make_unique<TGraphDraw>("c", "Changes", "p", "Travel", false, options);
    g->AddGroup("lev", "", "A", "Leverage", "", Style().SetIncludeZeroY(false), &own, ggOne);
    g->AddGraph(guestPlot, "lev");
    QImage image = Picture(800, 500);
    g->Draw(image, false);
  }

  TRealCollection own = Curve([](double x) { return 2 + 0.01 * x; });
  TRealCollection guest = Curve([](double x) { return 4 + 0.02 * x; });
  TGraphDraw guestPlot{"c", "Guest", "q", "Travel", false, {}};
  // Declared last and so destroyed first, before the guest plot and the tables that it refers to.
  std::unique_ptr<TGraphDraw> g;

  void SetUp() override {
    guestPlot.AddGroup("lev", "", "B", "Leverage", "", Style(kRed).SetIncludeZeroY(false), &guest, ggOne);
    QImage image = Picture(800, 500);
    guestPlot.Draw(image, false);
  }
};

// The curves keep their real values, own 2 to 3.5 and guest 4 to 7, so the data range is 2 to 7
// and nothing is subtracted. Just the labels change: the grid line at 3 reads "+1".
TEST_F(ChangeModeTest, ChangeModeShowsTheReferenceAndDifferences) {
  DrawWith({goYShowChangeMode});
  EXPECT_DOUBLE_EQ(g->Item(0).YRefValue, 0);
  EXPECT_DOUBLE_EQ(g->DataYMin(ggOne), 2);
  EXPECT_DOUBLE_EQ(g->DataYMax(ggOne), 7);
  // A grid line falls exactly on the reference 2, which is labelled as itself.
  const double steps = (2 - g->YMin(ggOne)) / g->YStep(ggOne);
  // The distance from the bottom of the axis to the reference must be a whole number of steps;
  // otherwise no grid line would lie on 2 and its label could not appear.
  EXPECT_NEAR(steps, std::round(steps), 1e-9);
  const QStringList labels = VisibleLabels(*g);
  EXPECT_TRUE(labels.contains("2")) << labels.join(' ').toStdString();
  EXPECT_TRUE(labels.contains("+1")) << labels.join(' ').toStdString();
  EXPECT_FALSE(labels.contains("3"));
  EXPECT_TRUE(g->WrittenTexts().front().s.startsWith("Changes (dY)"));
}

// Each curve has its own starting value subtracted, 2 and 4, so own runs from 0 to 1.5 and the
// guest from 0 to 3.
TEST_F(ChangeModeTest, ShiftMovesEveryCurveToZeroAtTheStart) {
  DrawWith({goYShowChangeMode, goYShiftToZero});
  EXPECT_DOUBLE_EQ(g->Item(0).YRefValue, 2);
  EXPECT_DOUBLE_EQ(g->Item(1).YRefValue, 4);
  EXPECT_DOUBLE_EQ(g->DataYMin(ggOne), 0);
  EXPECT_DOUBLE_EQ(g->DataYMax(ggOne), 3);  // the guest rises by 3 over 150 mm
  EXPECT_TRUE(VisibleLabels(*g).contains("\u00b10"));
}

// Both curves are scaled by 100 / 2, from the own curve's start. Own runs from 100 to 175 and the
// guest from 200 to 350, so the guest's higher start remains visible.
TEST_F(ChangeModeTest, PercentShowsTheGuestOnTheOwnCurvesScale) {
  DrawWith({goYShowChangeMode, goYShowPct});
  EXPECT_DOUBLE_EQ(g->Item(0).YScale, 50);
  EXPECT_DOUBLE_EQ(g->Item(1).YScale, 50);
  EXPECT_NEAR(g->Item(1).YRefValue, 0, 1e-12);
  EXPECT_DOUBLE_EQ(g->DataYMin(ggOne), 100);
  EXPECT_DOUBLE_EQ(g->DataYMax(ggOne), 350);
  EXPECT_TRUE(VisibleLabels(*g).contains("100%"));
}

TEST_F(ChangeModeTest, PercentAndShiftShowEachCurvesOwnChange) {
  DrawWith({goYShowChangeMode, goYShowPct, goYShiftToZero});
  EXPECT_DOUBLE_EQ(g->Item(0).YScale, 50);
  EXPECT_DOUBLE_EQ(g->Item(1).YScale, 25);
  EXPECT_DOUBLE_EQ(g->Item(1).YRefValue, 4);
  EXPECT_DOUBLE_EQ(g->DataYMin(ggOne), 0);
  EXPECT_DOUBLE_EQ(g->DataYMax(ggOne), 75);
  EXPECT_TRUE(VisibleLabels(*g).contains("+50%"));
}

// Own starts at 0 and 100 / 0 has no value, so the scale becomes 0. The guest takes its scale from
// own and is flattened with it, although its own start is 4.
TEST_F(ChangeModeTest, PercentOfAZeroReferenceLiesOnTheZeroLine) {
  own = Curve([](double x) { return 0.01 * x; });
  DrawWith({goYShowChangeMode, goYShowPct});
  EXPECT_EQ(g->Item(0).YScale, 0);
  EXPECT_EQ(g->Item(1).YScale, 0);
  EXPECT_DOUBLE_EQ(g->DataYMin(ggOne), 0);
  EXPECT_DOUBLE_EQ(g->DataYMax(ggOne), 0);
}

// Texts of plots of a bike and three compared bikes, on screen and exported, never meet.
struct LayoutCase {
  const char* what;
  int w, h;
  bool exporting;
  bool changeXY;
  bool rightAxis;
  const char* title;
};

// The check is on the rectangles of the texts, not on pixels. A carriage return in a title starts
// a second line, which makes the title block taller and leaves less room below it.
TEST_F(GraphDrawTest, TitlesCaptionsLegendsAndLabelsDoNotOverlap) {
  const LayoutCase cases[] = {
      {"screen", 1200, 800, false, false, true, "Anti-squat\rDesign A vs. others"},
      {"small window", 360, 240, false, false, true, "Leverage ratio"},
      {"export", 1600, 1000, true, false, true, "Anti-squat\rDesign A vs. others"},
      {"exchanged axes", 700, 600, false, true, false, "Axle path"},
  };
  TRealCollection asq = Curve([](double x) { return -0.5 + 0.02 * x; });
  TRealCollection ari = Curve([](double x) { return 1.1 - 0.004 * x; });
  TRealCollection n = Curve([](double x) { return 12000 + 60 * x; });
  for (const LayoutCase& c : cases) {
    TGraphDraw g("asq", c.title, "p", "Travel", c.changeXY, {});
    g.AddGroup("asq", "", "Design A", "Anti-squat", "%", Style().SetNumModeY(nmPercent), &asq, ggOne);
    g.AddGroup("ari", "", "Design A", "Anti-rise", "%", Style(0x008000).SetNumModeY(nmPercent), &ari, ggOne);
    if (c.rightAxis) g.AddGroup("n", "", "Design A", "Chain force", "N", Style(kRed), &n, ggTwo);
    // The compared plots must outlive the drawing, because a plot that is destroyed takes its
    // curves out of g. Declared after g, they go first, while g is still there to be updated.
    std::vector<std::unique_ptr<TGraphDraw>> others;
    for (const char* bike : {"Bike B", "Bike C", "Bike D"}) {
      others.push_back(
          std::make_unique<TGraphDraw>("asq", "x", bike, "Travel", c.changeXY, TGraphDrawOptions{}));
      others.back()->AddGroup("asq", "", bike, "Anti-squat", "%", Style().SetNumModeY(nmPercent), &asq,
                              ggOne);
      g.AddGraph(*others.back(), "asq");
    }
    QImage image = Picture(c.w, c.h);
    g.Draw(image, c.exporting);
    graphtest::Keep(image, QStringLiteral("layout-") + QString::fromLatin1(c.what).replace(' ', '-'));

    // Titles, captions and legend are in one list and axis labels in another. They are pooled so
    // that a label running into a caption is found too; hidden labels take no space and are left
    // out.
    std::vector<TGraphTextPiece> pieces = g.WrittenTexts();
    for (const TGraphTextPiece& t : g.Texts()) {
      if (t.visible) pieces.push_back(t);
    }
    int legendEntries = 0;
    for (const TGraphTextPiece& t : g.WrittenTexts()) legendEntries += t.s.contains(" (Anti-") ? 1 : 0;
    // A layout that dropped legend entries would pass the overlap check easily, so the entries are
    // counted as well. The chain force does not match the pattern and is not among the five.
    EXPECT_EQ(legendEntries, 5) << c.what;  // two own curves and three guests
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_TRUE(image.rect().contains(pieces[i].R)) << c.what << ": " << pieces[i].s.toStdString();
      // Starting at i + 1 compares each pair once and no text with itself. Rectangles that merely
      // stand side by side do not intersect; one shared pixel is enough to fail.
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        EXPECT_FALSE(pieces[i].R.intersects(pieces[j].R)) << c.what << ": '" << pieces[i].s.toStdString()
                                                          << "' meets '" << pieces[j].s.toStdString() << "'";
      }
    }
  }
}

// The mode suffix goes at the end of the title's first line, before the carriage return. A
// highlight is named there when the axis is limited to it, not when it is just shaded.
TEST_F(GraphDrawTest, TheTitleNamesTheModesAndAnExportWritesItOnOneLineWithTheBike) {
  struct TCase {
    const char* what;
    TGraphDrawOptions options;
    const char* highlight;
    bool exporting;
    QStringList lines;
  };
  const TCase cases[] = {
      {"plain", {}, "", false, {"Leverage", "ratio"}},
      {"change mode", {goYShowChangeMode}, "", false, {"Leverage (dY)", "ratio"}},
      {"percent and shift",
       {goYShowChangeMode, goYShowPct, goYShiftToZero},
       "",
       false,
       {"Leverage (dY%->0)", "ratio"}},
      {"highlight only",
       {goXHighlightRange, goXShowOnlyHighLight},
       "20 80",
       false,
       {"Leverage (X:20..80)", "ratio"}},
      {"highlight without show-only", {goXHighlightRange}, "20 80", false, {"Leverage", "ratio"}},
      {"export", {}, "", true, {"Leverage ratio", "Design A"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TGraphDraw g("lev", "Leverage\rratio", "p", "Travel", false, c.options);
    g.SetXHighlightRange(QString::fromLatin1(c.highlight));
    g.AddGroup("lev", "", "Design A", "Leverage", "", Style(), &leverage, ggOne);
    QImage image = Picture(800, 500);
    g.Draw(image, c.exporting);
    QStringList top;
    for (const TGraphTextPiece& t : g.WrittenTexts()) {
      // The title lines come first in the written texts, so collecting as many as are expected
      // leaves captions and legend out of the comparison.
      if (top.size() < c.lines.size()) top << t.s;
    }
    EXPECT_EQ(top, c.lines);
    // Line breaks and suffixes belong to the text as drawn. If Draw stored them in Name, a second
    // drawing would start from the altered title.
    EXPECT_EQ(g.Name, QStringLiteral("Leverage\rratio"));  // the plot keeps its own title
  }
}

TEST_F(GraphDrawTest, OutsideTheHighlightTheAreaIsGreyedAndPercentLabelsAreTinted) {
  TGraphDraw g("lev", "", "p", "Travel", false, {goXHighlightRange, goYShowChangeMode, goYShowPct});
  g.SetXHighlightRange(QStringLiteral("50 100"));
  g.AddGroup("lev", "", "Design A", "Leverage", "", Style(), &leverage, ggOne);
  QImage image = Picture(800, 500);
  g.Draw(image, false);
  const QRect area = g.LastDrawAreaRect();
  // An empty spot of the plot: white inside the highlight, light grey outside.
  const int y = area.top() + 3;
  // The middle of the axis is X = 75, inside the highlight of 50 to 100. The 3 extra pixels step
  // aside from a line that may stand exactly there.
  const int inside = area.left() + area.width() / 2 + 3;
  // The integer division gives whole pixels per millimetre, so this lies close to X = 5, well
  // before the highlight starts at 50.
  const int outside = area.left() + 3 + (area.width() / 150) * 5;
  EXPECT_EQ(image.pixel(inside, y) & 0xFFFFFFu, 0xFFFFFFu);
  const QRgb grey = image.pixel(outside, y);
  // The grey is laid over white in part: 0xE0 + 31 * 95 / 255 gives 224 + 11 = 235 in integers.
  // The tolerance of 3 takes up rounding in the blending.
  EXPECT_NEAR(qRed(grey), 0xE0 + (0xFF - 0xE0) * 0x5F / 0xFF, 3);
  EXPECT_EQ(qRed(grey), qBlue(grey));
  // Percent labels stand in the tint $F08080 (blue $F0, green and red $80).
  bool tinted = false;
  for (const TGraphTextPiece& t : g.Texts())
    tinted = tinted || (t.visible && t.s.endsWith('%') && t.C == TColor(0xF08080));
  EXPECT_TRUE(tinted);
}

// Four curves with two different captions on the left side must give two texts, because the
// guests' captions repeat those of the own curves.
TEST_F(GraphDrawTest, EachCaptionIsWrittenOncePerSide) {
  TGraphDraw g("asq", "Captions", "p", "Travel", false, {});
  TGraphDraw b("asq", "B", "q", "Travel", false, {});
  g.AddGroup("asq", "", "A", "Anti-squat", "%", Style(), &leverage, ggOne);
  g.AddGroup("ari", "", "A", "Anti-rise", "%", Style(), &leverage, ggOne);
  b.AddGroup("asq", "", "B", "Anti-squat", "%", Style(), &other, ggOne);
  b.AddGroup("ari", "", "B", "Anti-rise", "%", Style(), &other, ggOne);
  g.AddGraph(b, "asq");
  g.AddGraph(b, "ari");
  QImage image = Picture(800, 500);
  g.Draw(image, false);
  QStringList captions;
  for (const TGraphTextPiece& t : g.WrittenTexts()) {
    // Legend entries begin with the bike's name and put the curve's name in brackets, so testing
    // the start of the text picks out the captions alone.
    if (t.s.startsWith("Anti-")) captions << t.s;
  }
  EXPECT_EQ(captions, QStringList({"Anti-squat %", "Anti-rise %"}));
}

// A compared bike's curve without a name of its own is listed by the bike's name, without "()".
TEST_F(GraphDrawTest, ALegendEntryWithoutACurveNameShowsNoEmptyBrackets) {
  TGraphDraw g("lev", "Leverage", "p", "Travel", false, {});
  TGraphDraw b("lev", "B", "q", "Travel", false, {});
  g.AddGroup("lev", "", "Design A", "Leverage", "", Style(), &leverage, ggOne);
  // The curve's name is a single blank, not an empty text, so a test for emptiness alone would
  // still write the brackets.
  b.AddGroup("lev", "", "MegaBike Trail150", " ", "", Style(), &other, ggOne);
  g.AddGraph(b, "lev");
  QImage image = Picture(800, 500);
  g.Draw(image, false);
  QStringList legend;
  for (const TGraphTextPiece& t : g.WrittenTexts())
    if (t.s.startsWith("Design A") || t.s.startsWith("MegaBike")) legend << t.s;
  // The order of the legend is not under test here; sorting keeps the comparison independent of
  // it.
  legend.sort();
  EXPECT_EQ(legend, QStringList({"Design A (Leverage)", "MegaBike Trail150"}));
}

// The last argument of AddGroup gives the curve its second table. Adding it is accepted even with
// the option for moving points set; the exception comes from Draw.
TEST_F(GraphDrawTest, AnEditableCurveWithASecondTableCannotBeDrawn) {
  TGraphDraw g("c", "Band", "p", "Travel", false, {goEnableMovePointY1});
  g.AddGroup("b", "", "A", "Leverage", "", Style(), &leverage, ggOne, &other);
  QImage image = Picture(400, 300);
  EXPECT_THROW(g.Draw(image, false), EInvalidOperation);
}

// Several right-hand curves are nearly flat: 1 + 1e-5 x rises by just 0.0015 over the axis, so its
// labels need many decimals and much width. Even in the narrow 290 pixel picture, two of them must
// remain on each side.
TEST_F(GraphDrawTest, EveryAxisWithShownValuesGetsAtLeastTwoLabels) {
  struct TCase {
    const char* Name;
    std::function<double(double)> Left, Right;
    TNumMode Mode;
  };
  const TCase cases[] = {
      {"forces", [](double x) { return 800 + 20 * x; }, [](double x) { return 20 + 0.1 * x; }, nmFloat},
      {"kilonewtons", [](double x) { return 2e5 * x; }, [](double x) { return 1e4 - 30 * x; }, nmFloat},
      {"leverage", [](double x) { return 3.4 - 0.01 * x; }, [](double x) { return 1 + 1e-5 * x; }, nmFloat},
      {"lengths", [](double x) { return 0.3 * x; }, [](double x) { return 450 - 0.05 * x; }, nmDefault},
      {"percent", [](double x) { return 1.2 - 0.004 * x; }, [](double x) { return 0.5 + 1e-4 * x; },
       nmPercent},
      {"degrees", [](double x) { return 70 - 0.1 * x; }, [](double x) { return 10 * std::sin(x / 30); },
       nmDeg},
  };
  for (const QSize size : {QSize(290, 750), QSize(400, 300), QSize(1200, 800)}) {
    for (const TCase& c : cases) {
      TRealCollection left = Curve(c.Left), right = Curve(c.Right);
      TGraphDraw g("c", c.Name, "p", "Travel", false, {});
      g.AddGroup("l", "", "Bike", "Left", "u", Style().SetNumModeY(c.Mode), &left, ggOne);
      g.AddGroup("r", "", "Bike", "Right", "v", Style(kRed).SetNumModeY(c.Mode), &right, ggTwo);
      QImage image = Picture(size.width(), size.height());
      g.Draw(image, false);
      const QRect a = g.LastDrawAreaRect();
      int leftLabels = 0, rightLabels = 0;
      for (const TGraphTextPiece& t : g.Texts()) {
        // Texts that start at or below the bottom of the plot area belong to the X axis and would
        // otherwise be counted for a side.
        if (!t.visible || t.s.isEmpty() || t.R.top() >= a.bottom()) continue;
        // Each comparison adds 0 or 1: a label counts for a side when its whole box lies beyond
        // that edge of the plot area.
        leftLabels += t.R.right() <= a.left();
        rightLabels += t.R.left() >= a.right();
      }
      EXPECT_GE(leftLabels, 2) << c.Name << " " << size.width() << "x" << size.height();
      EXPECT_GE(rightLabels, 2) << c.Name << " " << size.width() << "x" << size.height();
    }
  }
}

// A script font's digits reach past their advance; the labels still keep to their boxes, clear of
// the tick marks and of each other.
TEST_F(GraphDrawTest, AxisLabelsAreClippedToTheirBoxes) {
  // Font and scale are global settings, and the fixture does not restore them. They are put back
  // right after Draw, before the first ASSERT that could leave the test.
  const QFont font = GlobalSettings().DrawingFont;
  const float scale = GlobalSettings().FontScaleGraph;
  GlobalSettings().DrawingFont = QFont(QStringLiteral("Z003"));
  GlobalSettings().FontScaleGraph = 4;
  TRealCollection fives = Curve([](double x) { return x / 6; });  // labels 5, 15, 25
  TGraphDraw g("c", "Fives", "p", "Travel", false, {});
  g.AddGroup("f", "", "Bike", "Fives", "", Style(), &fives, ggOne);
  // The columns checked below have to be pure white, so the cross hair is switched off for this
  // picture.
  g.DrawCrossHair = false;
  QImage image = Picture(560, 430);
  g.Draw(image, false);
  GlobalSettings().DrawingFont = font;
  GlobalSettings().FontScaleGraph = scale;
  graphtest::Keep(image, QStringLiteral("labels-clipped"));

  const QRect a = g.LastDrawAreaRect();
  int checked = 0;
  for (const TGraphTextPiece& t : g.Texts()) {
    // Just the labels left of the plot area are examined, since the gap before a tick mark lies to
    // the right of their boxes.
    if (!t.visible || t.R.right() >= a.left()) continue;
    ++checked;
    // The two columns right of a left label's box lie in the gap before its tick mark.
    for (int y = t.R.top(); y <= t.R.bottom(); ++y) {
      for (int x = t.R.right() + 1; x <= t.R.right() + 2; ++x) {
        ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << t.s.toStdString() << " at " << x << ", " << y;
      }
    }
  }
  // If no left label were visible, the pixel loops would check nothing and the test would pass
  // without meaning.
  EXPECT_GE(checked, 2);
}

// At any DPI, and on a graph shown small or large, neighbouring axis labels keep a gap of at least a
// quarter of their height: never "90100" or "010".
TEST_F(GraphDrawTest, AxisLabelsKeepAGapAtEveryDPI) {
  const QSize sizes[] = {{340, 420}, {290, 750}, {600, 400}};
  for (const int dpi : {96, 120, 144, 192}) {
    for (const QSize size : sizes) {
      for (const bool changeXY : {false, true}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI, " << size.width() << " x " << size.height()
                                        << (changeXY ? ", axes exchanged" : ""));
        TRealCollection wheelRate = Curve([](double x) { return 90 + 0.4 * x; }, 0, 157);
        const std::unique_ptr<TGraphDraw> drawn = DrawnWheelRate(wheelRate, changeXY, dpi, size);
        const TGraphDraw& g = *drawn;
        const QRect a = g.LastDrawAreaRect();
        // The labels of each row or column, without their padding.
        std::vector<QRect> below, left;
        for (const TGraphTextPiece& t : g.Texts()) {
          if (!t.visible || t.s.isEmpty()) continue;
          // The box of a label includes a margin of m on each side. It is taken off so that the
          // gap is measured between the texts themselves and not between their padding.
          const QRect r = t.R.adjusted(t.m, t.m, -t.m, -t.m);
          (r.top() >= a.bottom() ? below : left).push_back(r);
        }
        ASSERT_GE(below.size(), 2u);
        ASSERT_GE(left.size(), 2u);
        // The pieces are not assumed to be listed in their order on screen. Without sorting, the
        // differences below could be taken between labels that are not neighbours.
        std::sort(below.begin(), below.end(), [](QRect p, QRect q) { return p.left() < q.left(); });
        for (std::size_t i = 1; i < below.size(); ++i)
          EXPECT_GE(below[i].left() - below[i - 1].right(), below[i].height() / 4) << "row label " << i;
        std::sort(left.begin(), left.end(), [](QRect p, QRect q) { return p.top() < q.top(); });
        for (std::size_t i = 1; i < left.size(); ++i)
          EXPECT_GE(left[i].top() - left[i - 1].bottom(), left[i].height() / 4) << "column label " << i;
      }
    }
  }
}

// Where only every second or third grid line is labelled, the X axis still shows its ends: a
// travel that ends between two labels ("129" after 120) can be read, and a grid label too close
// to an end gives way to it.
TEST_F(GraphDrawTest, TheXAxisShowsItsEndsWhereLabelsAreSkipped) {
  const QSize sizes[] = {{600, 400}, {450, 320}, {400, 300}, {340, 420}, {280, 240}};
  for (const double end : {129.0, 131.0, 157.0, 93.0}) {
    for (const int dpi : {96, 120, 144, 192}) {
      for (const QSize size : sizes) {
        for (const bool changeXY : {false, true}) {
          SCOPED_TRACE(testing::Message() << "end " << end << ", " << dpi << " DPI, " << size.width() << " x "
                                          << size.height() << (changeXY ? ", axes exchanged" : ""));
          // Declared before the plot that refers to it, so the curve is still there when the plot
          // is destroyed at the end of each round.
          TRealCollection rate = Curve([](double x) { return 90 + 0.4 * x; }, 0, end);
          const std::unique_ptr<TGraphDraw> drawn = DrawnWheelRate(rate, changeXY, dpi, size);
          const TGraphDraw& g = *drawn;
          const QRect a = g.LastDrawAreaRect();
          // The X axis's labels without their padding, in their order along the axis.
          std::vector<std::pair<QRect, double>> xs;
          for (const TGraphTextPiece& t : g.Texts()) {
            if (!t.visible || t.s.isEmpty()) continue;
            const QRect r = t.R.adjusted(t.m, t.m, -t.m, -t.m);
            // The X labels stand below the plot area or, with the axes exchanged, to its left.
            // Their texts are turned back into numbers, so the ends can be compared by value.
            if (changeXY ? r.right() < a.left() : r.top() >= a.bottom()) xs.emplace_back(r, t.s.toDouble());
          }
          ASSERT_GE(xs.size(), 2u);
          std::sort(xs.begin(), xs.end(), [changeXY](const auto& p, const auto& q) {
            return changeXY ? p.first.top() < q.first.top() : p.first.left() < q.first.left();
          });
          // The ends are sought by value, not by position, because with the axes exchanged the
          // order from top to bottom need not be the order of rising X.
          const auto [lo, hi] = std::minmax_element(
              xs.begin(), xs.end(), [](const auto& p, const auto& q) { return p.second < q.second; });
          EXPECT_EQ(lo->second, 0);
          EXPECT_EQ(hi->second, end);
          for (std::size_t i = 1; i < xs.size(); ++i) {
            const QRect p = xs[i - 1].first, q = xs[i].first;
            const int gap = changeXY ? q.top() - p.bottom() : q.left() - p.right();
            EXPECT_GE(gap, q.height() / 4) << "before label " << xs[i].second;
          }
        }
      }
    }
  }
}

// A picture with a device pixel ratio (a desktop scaled by Qt) gets its texts that much larger, as
// its widgets are; the layout is that of the unscaled picture.
TEST_F(GraphDrawTest, TextsGrowWithThePicturesDevicePixelRatio) {
  // Returns copies of the text pieces and the area, because the plot they come from is gone when
  // the lambda ends.
  const auto draw = [this](double ratio) {
    TGraphDraw g("lev", "Leverage ratio", "p", "Travel", false, {});
    g.AddGroup("lev", "", "Bike", "Leverage", "", Style(), &leverage, ggOne);
    g.AddGroup("n", "", "Bike", "Force", "N", Style(kRed), &force, ggTwo);
    // The pixel size grows by the same ratio that is set on the image: at 1.25 the picture has 750
    // x 500 pixels, which is 600 x 400 in device-independent units.
    QImage image = Picture(qRound(600 * ratio), qRound(400 * ratio));
    image.setDevicePixelRatio(ratio);
    g.Draw(image, false);
    EXPECT_EQ(image.devicePixelRatio(), ratio);  // the picture keeps its ratio
    std::vector<TGraphTextPiece> texts = g.WrittenTexts();
    for (const TGraphTextPiece& t : g.Texts()) {
      if (t.visible) texts.push_back(t);
    }
    return std::pair(texts, g.LastDrawAreaRect());
  };
  const auto [plain, plainArea] = draw(1);
  for (const double ratio : {1.25, 1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    const auto [scaled, scaledArea] = draw(ratio);
    const auto find = [](const std::vector<TGraphTextPiece>& texts, const QString& s) {
      const auto at =
          std::find_if(texts.begin(), texts.end(), [&](const TGraphTextPiece& t) { return t.s == s; });
      // A text that is not found gives a blank piece instead of an invalid iterator; the check for
      // a height above 0 then reports the missing text.
      return at == texts.end() ? TGraphTextPiece{} : *at;
    };
    for (const QString& s :
         {QStringLiteral("Leverage ratio"), QStringLiteral("Travel"), QStringLiteral("Force N")}) {
      const TGraphTextPiece a = find(plain, s), b = find(scaled, s);
      ASSERT_GT(a.h, 0) << s.toStdString();
      EXPECT_NEAR(b.h, a.h * ratio, 1) << s.toStdString();
      EXPECT_NEAR(b.R.height(), a.R.height() * ratio, 2) << s.toStdString();
      // Widths get a tenth more tolerance, since glyph advances are fitted to pixels and do not
      // scale exactly. A text 100 wide may measure 178 to 222 at ratio 2.
      EXPECT_NEAR(b.R.width(), a.R.width() * ratio, 0.1 * a.R.width() * ratio + 2) << s.toStdString();
    }
    // The axis labels too, and the plot takes the same share of the picture.
    ASSERT_FALSE(scaled.empty());
    // The visible axis labels were appended after the written texts, so the last piece of each
    // list is an axis label.
    EXPECT_NEAR(scaled.back().h, plain.back().h * ratio, 1);
    EXPECT_NEAR(scaledArea.width(), plainArea.width() * ratio, 0.05 * plainArea.width() * ratio);
    EXPECT_NEAR(scaledArea.height(), plainArea.height() * ratio, 0.05 * plainArea.height() * ratio);
  }
}

}  // namespace
