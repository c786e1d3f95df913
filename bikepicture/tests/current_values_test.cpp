/*
 * Checks the current values from both ends: RefreshCurrentValues turns a bike's results into two
 * parallel lists, names and values, and PaintCurrentValues draws such lists as a panel in a corner
 * of the view. The panel tests feed invented lists to a recording canvas and take the expected
 * sizes from that canvas's own text measures; a "-" in both lists is a separator row. The text
 * tests call the helpers directly. The CurrentValuesTest tests share one calculated bike, so
 * whatever a test changes on it, or in the global length unit, has to be put back.
 */
#include "bikepicture/current_values.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/current_values_panel.h"
#include "bikepicture/tests/recording_canvas.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/graph_draw.h"
#include "foundation/color_utils.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"

namespace {

// The panel as painted: its size by the height rule, the arrow by its state, and one bar per group
// of rows in the compared bikes' curve colours.
TEST(CurrentValuesPanelTest, SizeArrowAndGroupBarsFollowTheRows) {
  const QString sep = QStringLiteral("-");
  const struct {
    const char* What;
    bool Expanded;
    QStringList Names;
    int Separators;
    // Bars count the groups that have rows, not the separators: a, -, b, c, -, -, d has three
    // separators and the groups a, b c and d. The empty group between the two neighbouring
    // separators gets no bar.
    int Bars;
  } cases[] = {
      {"collapsed", false, {"a", "b"}, 0, 0},
      {"no separator", true, {"a", "b", "c"}, 0, 1},
      {"groups", true, {"a", sep, "b", "c", sep, sep, "d"}, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QStringList values;
    for (const QString& n : c.Names) values << (n == sep ? sep : QStringLiteral("12.5 mm"));
    TCurrentValuesPanel panel;
    panel.Expanded = c.Expanded;
    panel.Corner = cRightBottom;
    panel.Scale = [](int n) { return n * 3 / 2; };
    TRecordingCanvas canvas;
    const QRect r = PaintCurrentValues(canvas, c.Names, values, panel, 800, 600);
    // Measured after the paint and on the same canvas, so the text sizes are taken in the font
    // state the paint left behind.
    const int h = canvas.TextHeight(QStringLiteral("QqFfj"));
    // A collapsed panel shows no values and is only as wide as three blanks plus the margins.
    int nameW = canvas.TextWidth(QStringLiteral("   ")), valueW = 0;
    if (c.Expanded) {
      nameW = canvas.TextWidth(QStringLiteral("a"));
      for (const QString& n : c.Names)
        if (n != sep) nameW = std::max(nameW, canvas.TextWidth(n));
      valueW = canvas.TextWidth(QStringLiteral("12.5 mm"));
    }
    const int rows = c.Expanded ? int(c.Names.size()) : 1;
    EXPECT_EQ(r.width(), nameW + valueW + 30);
    // A separator row is 6 pixels high whatever the font, since (h + 3) - (h - 3) = 6. With h = 10
    // the "groups" case gives 13 * 7 - 7 * 3 + 12 = 82, the same as four text rows of 13, three
    // separators of 6 and 12 of margin.
    EXPECT_EQ(r.height(), (h + 3) * rows - (h - 3) * c.Separators + 12);
    // QRect's bottom right is the last pixel inside, so 799, 599 means flush with the corner of an
    // 800 by 600 view.
    EXPECT_EQ(r.bottomRight(), QPoint(799, 599));
    // The arrow: its flat side at the bottom while open (pointing up), at the top while closed.
    const auto lines = FindOps(canvas, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kLine; });
    ASSERT_EQ(lines.size(), 3u);
    const float top = float(r.top() + 6), g = 15;
    // The third line is the flat side and the first one starts at the tip. With the panel's top at
    // 100 and the panel open, the tip is at 106 and the flat side at 121; closed, the two change
    // places.
    EXPECT_FLOAT_EQ(lines[2]->Pts[0].y, c.Expanded ? top + g : top);
    EXPECT_FLOAT_EQ(lines[0]->Pts[0].y, c.Expanded ? top : top + g);
    // QRect::right() is the last column inside, so the panel's edge is one further, and the arrow
    // ends 6 pixels before it.
    EXPECT_FLOAT_EQ(lines[2]->Pts[1].x, float(r.right() + 1 - 6));
    // The bars: one per group, one after the other, in the guest colours in order.
    const auto bars = FindOps(canvas, [&](const TRecordedOp& op) {
      // A bar is recognised by its place: it starts at the panel's left edge and is exactly 6
      // pixels wide, which leaves out any wider rectangle such as a background.
      return op.Kind == TRecordedOp::kRect && op.Pts[0].x == float(r.left()) &&
             op.Pts[1].x == float(r.left() + 6);
    });
    ASSERT_EQ(int(bars.size()), c.Bars);
    for (int i = 0; i < c.Bars; ++i) {
      EXPECT_EQ(bars[size_t(i)]->Rgb(), ScaleColor(TGraphDraw::GetGuestColor(i), 0.8f)) << i;
      EXPECT_EQ(bars[size_t(i)]->Alpha(), 0x60);
      if (i > 0) {
        EXPECT_FLOAT_EQ(bars[size_t(i)]->Pts[0].y, bars[size_t(i) - 1]->Pts[1].y) << i;
      }
    }
  }
}

// A view narrower than the panel: the panel starts at the view's left edge, its labels end in "…"
// where they are cut, and the values stay whole, in every corner.
TEST(CurrentValuesPanelTest, InAViewNarrowerThanThePanelTheLabelsAreShortened) {
  const QStringList names = {QStringLiteral("Rear travel"), QStringLiteral("-"),
                             QStringLiteral("Progressivity (leverage ratio)"), QStringLiteral("Wheelbase")};
  const QStringList values = {QStringLiteral("150.0 mm"), QStringLiteral("-"), QStringLiteral("-1112.2%"),
                              QStringLiteral("1225.0 mm")};
  for (const TCorner1 corner : {cLeftTop, cRightTop, cLeftBottom, cRightBottom}) {
    SCOPED_TRACE(int(corner));
    TCurrentValuesPanel panel;
    panel.Corner = corner;
    TRecordingCanvas canvas;
    // A view of 2000 by 1000 leaves the panel its natural size, against which the narrow width is
    // checked below.
    const QRect whole = CurrentValuesRect(canvas, names, values, panel, 2000, 1000);
    const int valueW = canvas.TextWidth(QStringLiteral("1225.0 mm"));
    // Room for the values and a few letters of the labels.
    const int width = valueW + 30 + canvas.TextWidth(QStringLiteral("Rear t"));
    ASSERT_LT(width, whole.width());
    canvas.Ops.clear();
    const QRect r = PaintCurrentValues(canvas, names, values, panel, width, 400);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.width(), width);
    // The rectangle asked for without painting has to match the painted one, also when the view
    // cuts the panel.
    EXPECT_EQ(r, CurrentValuesRect(canvas, names, values, panel, width, 400));
    const auto texts = FindOps(canvas, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText; });
    // Three rows with a label and a value each; the separator writes no text.
    ASSERT_EQ(texts.size(), 6u);
    for (const TRecordedOp* t : texts) {
      const QString text = t->Text;
      EXPECT_GE(t->Pts[0].x, 0.0f) << text.toStdString();
      EXPECT_LE(t->Pts[0].x + canvas.TextWidth(text), float(width)) << text.toStdString();
      if (values.contains(text)) continue;
      // A label: whole, or its start with "…".
      const bool kept = names.contains(text);
      // At least one letter has to stand before the "…": chopping a lone "…" leaves an empty
      // string, and every name starts with that.
      const bool cut = text.endsWith(QChar(0x2026)) && text.size() > 1 &&
                       std::any_of(names.begin(), names.end(),
                                   [&](const QString& n) { return n.startsWith(text.chopped(1)); });
      EXPECT_TRUE(kept || cut) << text.toStdString();
    }
    for (const QString& v : values) {
      if (v != QLatin1String("-")) {
        EXPECT_NE(TextOp(canvas, v), nullptr) << v.toStdString();
      }
    }
    EXPECT_EQ(TextOp(canvas, names[2]), nullptr) << "the long label is cut";
  }
}

// A view much narrower than the panel (192 DPI on a small screen): every label keeps a readable
// start before its "…" (the panel's text grows smaller where it must), the values stay whole, the
// panel stays in the view, and every shortened label tells its whole text at its place.
TEST(CurrentValuesPanelTest, InANarrowViewEveryLabelKeepsAReadableStartAndItsWholeTextAsHint) {
  const QStringList names = {QStringLiteral("Sag"),
                             QStringLiteral("Vertical rear travel"),
                             QStringLiteral("-"),
                             QStringLiteral("Shock compression"),
                             QStringLiteral("Progressivity (Leverage ratio)"),
                             QStringLiteral("Gear ratio")};
  const QStringList values = {QStringLiteral("30% (50 mm) / 20% (32 mm)"),
                              QStringLiteral("0.0 mm (-50 mm)"),
                              QStringLiteral("-"),
                              QStringLiteral("0.0 mm"),
                              QStringLiteral("15.2%"),
                              QStringLiteral("1.62")};
  TCurrentValuesPanel panel;
  panel.Scale = [](int n) { return n * 2; };
  TRecordingCanvas measure;
  // The case widths below are built from these measures, so they have to be taken in the panel's
  // own font at its scaled size.
  measure.SetFont(panel.FontName, panel.Scale(panel.FontSize), {});
  const int valueW = measure.TextWidth(values[0]);
  const struct {
    const char* What;
    int Width;
    bool Cut;
  } cases[] = {
      {"room for the values and three letters", valueW + 30 + measure.TextWidth(QStringLiteral("Sag")), true},
      {"room for everything", 3000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TRecordingCanvas canvas;
    std::vector<TValuesPanelHint> hints;
    const QRect r = PaintCurrentValues(canvas, names, values, panel, c.Width, 800, &hints);
    EXPECT_GE(r.left(), 0);
    EXPECT_LE(r.right(), c.Width - 1);
    const auto texts = FindOps(canvas, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText; });
    // Five rows of a label followed by its value, which is why the loop steps by two; the
    // separator adds nothing.
    ASSERT_EQ(texts.size(), 10u);
    int cut = 0;
    for (size_t i = 0; i < texts.size(); i += 2) {
      const QString shown = texts[i]->Text, value = texts[i + 1]->Text;
      SCOPED_TRACE(shown.toStdString());
      // The row is found by its value, as the five values all differ. A shortened value would not
      // be in the list and would give -1.
      const qsizetype row = values.indexOf(value);
      ASSERT_GE(row, 0) << "a value cut: " << value.toStdString();
      const QString name = names[row];
      if (shown == name) {
        EXPECT_TRUE(std::none_of(hints.begin(), hints.end(), [&](const auto& h) { return h.Text == name; }));
        continue;
      }
      ++cut;
      EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
      EXPECT_TRUE(name.startsWith(shown.chopped(1)));
      // The narrow case has room for only "Sag" beside the values at the full font size, so eight
      // letters fit only once the text has become smaller. "Sag" itself has to stay whole, being
      // shorter than eight.
      EXPECT_GE(shown.chopped(1).size(), 8);
      // Its hint lies where it is drawn.
      const QPoint at(int(texts[i]->Pts[0].x) + 2, int(texts[i]->Pts[0].y) + 2);
      // The point lies 2 pixels inside the text's top left corner, so the hint is looked up by
      // position, as a pointer over the label would find it.
      const auto hint =
          std::find_if(hints.begin(), hints.end(), [&](const auto& h) { return h.Rect.contains(at); });
      ASSERT_NE(hint, hints.end());
      EXPECT_EQ(hint->Text, name);
    }
    EXPECT_EQ(cut > 0, c.Cut);
    // One hint for each shortened label and none besides.
    EXPECT_EQ(int(hints.size()), cut);
  }
}

// A view lower than the panel: the panel ends at the view's bottom and shows the rows that fit.
// A panel that would cover more than half the view's width and more than half its height leaves
// the bike too little room beside or below it: its text grows smaller, down to the small font, and
// where even that is too large it folds, until the user opens it (192 DPI on a small screen).
TEST(CurrentValuesPanelTest, APanelCrowdingTheViewShrinksThenFoldsUntilTheUserOpensIt) {
  QStringList names, values;
  for (int i = 0; i < 16; ++i) {
    names << QStringLiteral("Shock compression %1").arg(i);
    values << QStringLiteral("%1.0 mm").arg(1000 + i);
  }
  TCurrentValuesPanel panel;
  panel.Scale = [](int n) { return 2 * n; };
  TRecordingCanvas canvas;
  // In a view this large nothing crowds, so this is the panel's size in its normal font.
  const QRect whole = CurrentValuesRect(canvas, names, values, panel, 4000, 4000);
  TCurrentValuesPanel smallFont = panel;
  smallFont.FontSize = 8;
  const QRect small = CurrentValuesRect(canvas, names, values, smallFont, 4000, 4000);
  // The third case needs this gap. Its view is 2 * small + 2 high: with heights of 300 and 200
  // that is 402, so the normal font takes more than half (600 > 402) and the small one does not
  // (400).
  ASSERT_LT(small.height(), whole.height() - 4);
  struct TCase {
    const char* What;
    QSize View;
    // Set when the user has opened or closed the panel himself; Open and Shrunk below are what is
    // expected then.
    bool Chosen;
    bool Open;
    bool Shrunk;
  };
  // Crowding takes more than half of both directions. "wide but low" fills nearly the whole height
  // but only a third of the width, so it stays open and unshrunk. The last two cases have the same
  // view and differ only in the user's choice.
  const TCase cases[] = {
      {"room enough", whole.size() * 2 + QSize(2, 2), false, true, false},
      {"wide but low", QSize(whole.width() * 3, whole.height() + 2), false, true, false},
      {"crowded in its font, not in the small one", QSize(whole.width() + 2, 2 * small.height() + 2), false,
       true, true},
      {"crowded even in the small font", QSize(whole.width() + 2, whole.height() + 2), false, false, false},
      {"opened by the user", QSize(whole.width() + 2, whole.height() + 2), true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TCurrentValuesPanel p = panel;
    p.Chosen = c.Chosen;
    const int W = c.View.width(), H = c.View.height();
    EXPECT_EQ(CurrentValuesOpen(canvas, names, values, p, W, H), c.Open);
    // Drops whatever the measuring above recorded, so that the texts found below come from this
    // paint alone.
    canvas.Ops.clear();
    const QRect r = PaintCurrentValues(canvas, names, values, p, W, H);
    EXPECT_EQ(r, CurrentValuesRect(canvas, names, values, p, W, H));
    const auto texts = FindOps(canvas, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText; });
    if (!c.Open) {
      // Folded, one row is left of 16. By the height rule of the first test, a line height of 20
      // gives 23 + 12 = 35 against 23 * 16 + 12 = 380, well under a quarter.
      EXPECT_LT(r.height(), whole.height() / 4) << "folded";
      continue;
    }
    // The last row's value is drawn, so an open panel has not dropped rows to fit.
    EXPECT_NE(TextOp(canvas, values.back()), nullptr);
    EXPECT_EQ(r.height() < whole.height(), c.Shrunk);
    // A panel the user opened may cover more than half both ways, so the limit holds only without
    // his choice.
    if (!c.Chosen) {
      EXPECT_TRUE(2 * r.width() <= W || 2 * r.height() <= H) << "covers more than half both ways";
    }
  }
}

TEST(CurrentValuesPanelTest, InAViewLowerThanThePanelTheRowsBelowAreLeftOut) {
  QStringList names, values;
  for (int i = 0; i < 12; ++i) {
    names << QStringLiteral("Row %1").arg(i);
    values << QStringLiteral("%1.0 mm").arg(i);
  }
  for (const TCorner1 corner : {cLeftTop, cRightBottom}) {
    SCOPED_TRACE(int(corner));
    TCurrentValuesPanel panel;
    panel.Corner = corner;
    TRecordingCanvas canvas;
    const QRect whole = CurrentValuesRect(canvas, names, values, panel, 800, 2000);
    // Half the natural height cannot hold all 12 rows; the panel then takes the view's full height
    // from the top, whichever corner it belongs to.
    const int height = whole.height() / 2;
    const QRect r = PaintCurrentValues(canvas, names, values, panel, 800, height);
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.height(), height);
    const auto texts = FindOps(canvas, [](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText; });
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.size(), size_t(2 * names.size()));
    for (const TRecordedOp* t : texts)
      EXPECT_LE(t->Pts[0].y + canvas.TextHeight(t->Text), float(height)) << t->Text.toStdString();
    // The rows shown are the first ones, each with its value.
    EXPECT_NE(TextOp(canvas, names[0]), nullptr);
    EXPECT_EQ(texts.size() % 2, 0u);
  }
}

TEST(CurrentValuesTextTest, LongSystemTextsBreakAtBlanksInTextOrder) {
  const QString forty = QString(29, 'a') + ' ' + QString(10, 'b');  // last blank is the 30th character
  // 29 letters, a blank and 10 letters make 40 characters. The line breaks at the blank, which is
  // dropped, not at a fixed column.
  EXPECT_EQ(BreakValueText(forty), QStringList({QString(29, 'a'), QString(10, 'b')}));
  EXPECT_EQ(BreakValueText(QString(35, 'c')), QStringList{QString(35, 'c')});
  // Without a blank there is no place to break, so even 50 characters stay on one line.
  EXPECT_EQ(BreakValueText(QString(50, 'd')), QStringList{QString(50, 'd')});
  // Many short words: every line holds at most one carry beyond 35 characters, and the words stay
  // in order.
  const QString words =
      QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen");
  // Joining the lines with blanks gives back the input, so no word is lost, split or moved.
  EXPECT_EQ(BreakValueText(words).join(' '), words);
}

TEST(CurrentValuesTextTest, LabelsOfThirtySixCharactersAreShortened) {
  // 35 characters are the most a label may have; one more and only the first 33 are kept, followed
  // by the marker text.
  EXPECT_EQ(ShortenValueLabel(QString(35, 'x')), QString(35, 'x'));
  EXPECT_EQ(ShortenValueLabel(QString(36, 'x')), QString(33, 'x') + "DotDotDot");
}

// An excess over a whole number counts only beyond 0.0001: 2.00005 stays 2, while 2.0002 becomes
// 3. Negative values go away from zero, so -2.5 gives -3, and whole numbers stay as they are.
TEST(CurrentValuesTextTest, ChainEyesRoundUpBeyondATenThousandth) {
  struct TCase {
    double q;
    int n;
  };
  for (const TCase& c : {TCase{2.00005, 2}, TCase{2.0002, 3}, TCase{-2.5, -3}, TCase{0, 0}, TCase{110, 110}})
    EXPECT_EQ(ChainEyeCount(c.q), c.n) << c.q;
}

TEST(CurrentValuesTextTest, ForceDrawModeTwoRemovesTheForceRow) {
  TBikeValues v = InitialBikeValues();
  // Included explicitly, so its absence below comes from force mode 2 and not from the choice.
  v.Include(bvVertWheelForce);
  EXPECT_FALSE(EffectiveBikeValues(v, 2).Contains(bvVertWheelForce));
  EXPECT_TRUE(EffectiveBikeValues(InitialBikeValues(), 0).Contains(bvVertWheelForce));
}

class CurrentValuesTest : public ::testing::Test {
 protected:
  // The suite owns the bike through a raw pointer: it is released here once for all tests and
  // deleted in TearDownTestSuite.
  static void SetUpTestSuite() { bike = projectwindowtests::CalculatedSample(3).release(); }
  static void TearDownTestSuite() { delete bike; }
  static inline TFrameCalculator* bike = nullptr;

  void Refresh(TBikeValues v, int rear) {
    names.clear();
    values.clear();
    TCurrentValuesInput in;
    in.RearPos = rear;
    // The guard keeps the points of this travel shown while the rows are built and ends with the
    // function, so a test that computes its own expected value has to show the position again.
    TPointsStackGuard g = bike->UseResultScoped(rear, 0, false);
    RefreshCurrentValues(*bike, v, in, names, values);
  }
  // An unknown label gives index -1, for which value() returns an empty string, so a missing row
  // reads as empty text and does not stop the test.
  QString ValueOf(const QString& label) const { return values.value(names.indexOf(label)); }

  QStringList names, values;
};

TEST_F(CurrentValuesTest, RowsStartWithTheLinkSystemAndFollowTheChoice) {
  ASSERT_NE(bike, nullptr);
  ASSERT_FALSE(bike->Error());
  Refresh(InitialBikeValues(), 40);
  ASSERT_EQ(names.size(), values.size());
  EXPECT_TRUE(names.first().startsWith(bike->GetLinkModeName())) << names.first().toStdString();
  // The sample carries its sag: the travel also reads from the sag position.
  const int sag = bike->GetRZeroPosition();
  ASSERT_GT(sag, 0);
  // The number in brackets is the travel counted from the sag position: with a sag of 50 the text
  // is "40.0 mm (-10 mm)".
  EXPECT_EQ(ValueOf("VertRT"), QStringLiteral("40.0 mm (%1 mm)").arg(40 - sag));
  EXPECT_EQ(ValueOf("Sag"),
            QStringLiteral("30% (%1 mm) / 20% (%2 mm)").arg(sag).arg(bike->GetFZeroPosition()));
  EXPECT_TRUE(names.contains("ShockCompression"));
  EXPECT_TRUE(names.contains("MaxShockCompr"));
  // The compression at 40 mm of travel is the curve's.
  const double sc = bike->Res[ShockCompression]->At(40);
  EXPECT_EQ(ValueOf("ShockCompression"), QString::number(sc, 'f', 1) + " mm");
  EXPECT_FALSE(ValueOf("Progressivity (LevRatio)").isEmpty());
  EXPECT_FALSE(names.contains("Wheelbase"));
  // Geometry and the anti-squat rows come with their values.
  TBikeValues more = InitialBikeValues();
  for (TBikeValue b : {bvWheelBase, bvAntiSquat, bvChainGrowth, bvTrail, bvReachStack}) more.Include(b);
  Refresh(more, 0);
  // Refresh has already dropped its own guard, so position 0 is shown again for the CalcWB call
  // below.
  TPointsStackGuard top = bike->UseResultScoped(0, 0, false);
  EXPECT_EQ(ValueOf("Wheelbase"), QString::number(bike->CalcWB(false), 'f', 1) + " mm");
  EXPECT_TRUE(ValueOf("CurrAntiSquat (a1)").endsWith('%'));
  EXPECT_TRUE(names.contains("AntiRise (ar)"));
  EXPECT_TRUE(names.contains("Trail"));
  EXPECT_TRUE(names.contains("Reach") && names.contains("Stack"));
}

// The rows that depend on the bike's state: no sag row and a plain travel without sag, "0% ||" for
// anti-squat lines that never meet, the A(x) row only with the chain, and the wheel force only with
// the force display on.
TEST_F(CurrentValuesTest, StateDependentRowsComeAndGoWithTheBike) {
  // Without anti-squat and force results the cases below could not show their rows, so the sample
  // has to provide both.
  ASSERT_TRUE(bike->CanCalcAntiSquat(true));
  ASSERT_TRUE(bike->HasForceResults(fmAngled));
  const QString asax = GetLanguageHandler()->GetString(QStringLiteral("AS_AX"), QStringLiteral("A(x)"));
  const int rear = 40;
  // Each case runs in the order Prepare, RefreshCurrentValues, Check. Prepare may change the bike
  // or the shown points, and Check reads the names and values that came out.
  struct TCase {
    const char* What;
    TBikeValues Include;
    int ForceMode;
    std::function<void(TPointsCollection& Shown)> Prepare;  // on a copy of the position's points
    std::function<void()> Check;
  };
  // Kept to restore the shared bike after each case.
  const double rSag = bike->RZeroPosRate, fSag = bike->FZeroPosRate;
  const int attach = bike->BBAttach;
  const TCase cases[] = {
      {"both sags 0", InitialBikeValues(), -1,
       [&](TPointsCollection&) {
         bike->SetRZeroPosRate(0);
         bike->SetFZeroPosRate(0);
       },
       [&] {
         EXPECT_FALSE(names.contains("Sag"));
         EXPECT_EQ(ValueOf("VertRT"), QStringLiteral("40.0 mm"));
       }},
      {"one sag", InitialBikeValues(), -1, [&](TPointsCollection&) { bike->SetFZeroPosRate(0); },
       [&] {
         EXPECT_TRUE(names.contains("Sag"));
         EXPECT_TRUE(ValueOf("VertRT").startsWith(QStringLiteral("40.0 mm (")));
       }},
      {"anti-squat lines that never meet", TBikeValues{bvAntiSquat}, -1,
       [&](TPointsCollection& Shown) {
         // The instant centre on the line through the axle along the chain.
         bike->CalcChainPoints(&Shown);
         // The chain's direction is added three times to the axle, which makes the line from axle
         // to instant centre parallel to the chain. A chain running 100 along and 10 up puts the
         // centre 300 along and 30 up from the axle.
         const TQvPoint rw = Shown.Get3(piRW), c1 = Shown.Get3(piCHN1), c2 = Shown.Get3(piCHN2);
         Shown.Add(piIC, rw.X + 3 * (c2.X - c1.X), rw.Y + 3 * (c2.Y - c1.Y));
       },
       [&] {
         EXPECT_EQ(ValueOf("CurrAntiSquat (a1)"), QStringLiteral("0% ||"));
         EXPECT_TRUE(names.contains(asax));
       }},
      {"anti-squat with the chain", TBikeValues{bvAntiSquat}, -1, [](TPointsCollection&) {},
       [&] {
         const QString a = ValueOf("CurrAntiSquat (a1)");
         EXPECT_TRUE(a.endsWith('%') && a != QStringLiteral("0% ||")) << a.toStdString();
         EXPECT_TRUE(ValueOf(asax).endsWith(QStringLiteral(" N"))) << ValueOf(asax).toStdString();
       }},
      {"anti-squat without the chain", TBikeValues{bvAntiSquat}, -1,
       [&](TPointsCollection&) { bike->BBAttach = 1; },
       [&] {
         // Without the chain the anti-squat row carries another label and the A(x) row goes, while
         // anti-rise stays.
         EXPECT_TRUE(names.contains("CurrAntiSquatNoChain (a2)"));
         EXPECT_FALSE(names.contains(asax));
         EXPECT_TRUE(names.contains("AntiRise (ar)"));
       }},
      {"wheel force shown", TBikeValues{bvVertWheelForce}, fmAngled, [](TPointsCollection&) {},
       [&] {
         EXPECT_EQ(
             ValueOf("ForceToW"),
             QString::number(TRealCollection::At(bike->ResForce.F[fmAngled].get(), rear), 'f', 1) + " N");
       }},
      {"no force display", TBikeValues{bvVertWheelForce}, -1, [](TPointsCollection&) {},
       [&] { EXPECT_FALSE(names.contains("ForceToW")); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    names.clear();
    values.clear();
    // A copy is pushed because one case moves piIC; writing to the stored result points would
    // carry that into later cases. The guard removes the copy at the end of each pass.
    TPointsStackGuard shown =
        bike->PushPointsScoped(TFrameCalculator::_NewPoints(bike->GetResultPoints(rear)));
    c.Prepare(*bike->Points());
    TCurrentValuesInput in;
    in.RearPos = rear;
    in.ChosenForceMode = c.ForceMode;
    RefreshCurrentValues(*bike, c.Include, in, names, values);
    c.Check();
    // Check reports through EXPECT and returns, so this is reached after a failed case too.
    bike->SetRZeroPosRate(rSag);
    bike->SetFZeroPosRate(fSag);
    bike->BBAttach = attach;
  }
}

TEST_F(CurrentValuesTest, AFailedBikeShowsItsErrorRowsAfterTheSystem) {
  bike->SetError(true);
  bike->ErrorPos = 77;
  Refresh(InitialBikeValues(), 0);
  // The row joins the error's name and its position; an index of at least 1 also makes the look at
  // the row before it valid.
  const qsizetype err = names.indexOf("BikeErroneous 77");
  ASSERT_GE(err, 1);
  EXPECT_EQ(names[err - 1], "-");
  EXPECT_TRUE(names.first().startsWith(bike->GetLinkModeName()));
  // Recalculates the shared bike, as the error set above would otherwise stay on it for the tests
  // that follow.
  bike->CalcAll(0);
}

TEST_F(CurrentValuesTest, ProgressivityComparesFullTravelWithSag) {
  const double p = bike->GetTotalLeverageProgressivity(false);
  const TRealCollection& lr = *bike->Res[LevRatio];
  // One minus the ratio at full travel over the ratio at sag: 3.0 at sag and 2.4 at the end give 1
  // - 0.8 = 0.2, a progressivity of 20%.
  EXPECT_NEAR(p, 1 - lr.At(lr.XMax()) / lr.At(bike->GetRZeroPosition()), 1e-12);
  TFrameCalculator empty;
  // A bike that was never calculated gives NaN, not a number that could pass for a result.
  EXPECT_TRUE(std::isnan(empty.GetTotalLeverageProgressivity(false)));
}

}  // namespace

namespace {

// In inches every length carries one inch mark: no mark after a mark, no unit twice.
TEST_F(CurrentValuesTest, InchValuesCarryOneInchMark) {
  // The length unit is global, so the destructor sets millimetres again on every way out,
  // including the early return of a failed ASSERT.
  struct TUnitBack {
    ~TUnitBack() { SetMetricType(mtMM); }
  } back;
  SetMetricType(mtInch);
  TBikeValues more = InitialBikeValues();
  for (TBikeValue b : {bvWheelBase, bvChainGrowth, bvTrail, bvReachStack}) more.Include(b);
  Refresh(more, 40);
  ASSERT_FALSE(values.isEmpty());
  // Matches two inch marks with nothing but blanks between them: 1.5"" and 1.5" " match, while
  // 1.5" (0.3") does not, as other characters stand between the marks.
  const QRegularExpression twice(QStringLiteral("\"\\s*\""));
  for (qsizetype i = 0; i < values.size(); ++i)
    EXPECT_FALSE(twice.match(values[i]).hasMatch())
        << names[i].toStdString() << ": " << values[i].toStdString();
  for (const QString& n : names) EXPECT_FALSE(twice.match(n).hasMatch()) << n.toStdString();
  const int sag = bike->GetRZeroPosition();
  // The same row as in millimetres, travel and then travel from sag, with each length bringing its
  // own mark.
  EXPECT_EQ(ValueOf("VertRT"),
            LengthToStr(false, false, 40) + QStringLiteral(" (") + LengthToStr(true, false, 40 - sag) + ")");
  EXPECT_TRUE(names.first().contains(LengthToStr(true, false, bike->MaxRTravel) + QLatin1Char('/')))
      << names.first().toStdString();
}

}  // namespace
