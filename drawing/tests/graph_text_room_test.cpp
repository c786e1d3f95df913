// Every text of a plot whole and apart: the compared bikes' legend in free room below the axis,
// long titles shortened with their whole text as hint, end labels that leave their neighbours in
// place, the labels of inch axes apart, and a corner kept free for the host's controls.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

#include "drawing/graph_draw.h"
#include "drawing/tests/graph_test_curves.h"
#include "foundation/length_text.h"

using graphtest::Curve;
using graphtest::kRed;
using graphtest::Picture;
using graphtest::Style;

namespace {

// Every text the last drawing showed: titles, captions, legend entries and the visible labels.
std::vector<TGraphTextPiece> Shown(const TGraphDraw& g) {
  std::vector<TGraphTextPiece> all = g.WrittenTexts();
  for (const TGraphTextPiece& t : g.Texts())
    if (t.visible && !t.s.isEmpty()) all.push_back(t);
  return all;
}

// Each text lies whole in the picture and meets no other.
::testing::AssertionResult WholeAndApart(const std::vector<TGraphTextPiece>& texts, QRect picture) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!picture.contains(texts[i].R))
      return ::testing::AssertionFailure() << "'" << texts[i].s.toStdString() << "' leaves the picture";
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (texts[i].R.intersects(texts[j].R))
        return ::testing::AssertionFailure()
               << "'" << texts[i].s.toStdString() << "' meets '" << texts[j].s.toStdString() << "'";
  }
  return ::testing::AssertionSuccess();
}

class GraphTextRoomTest : public ::testing::Test {
 protected:
  ~GraphTextRoomTest() override { SetMetricType(mtMM); }
  TRealCollection force = Curve([](double x) { return 800 + 20 * x; });
  TRealCollection rate = Curve([](double x) { return 20 + 0.1 * x; });
  TRealCollection otherForce = Curve([](double x) { return 700 + 22 * x; }, 0, 160);
  TRealCollection otherRate = Curve([](double x) { return 22 + 0.08 * x; }, 0, 160);
};

// Two bikes whose names differ only at their start, or a bike and its duplicate of the same name,
// compared on graphs from the small one a 1280 x 720 screen gives at 144 DPI to a large one: every
// legend entry stands below the axis, clear of the curves and of every number, both bikes are named
// and their entries read differently; a shortened entry hints its whole text.
TEST_F(GraphTextRoomTest, TheCompareLegendStandsInFreeRoomAndTellsTheBikesApart) {
  const QString own = QStringLiteral("Sample Horst-link four-bar trail 1 (50)");
  for (const QString& other : {QStringLiteral("Copy of Sample Horst-link four-bar trail 1 (50)"), own}) {
    for (const int dpi : {96, 144, 192}) {
      for (const QSize size : {QSize(177, 180), QSize(300, 330), QSize(420, 300), QSize(900, 600)}) {
        SCOPED_TRACE(testing::Message() << "other '" << other.toStdString() << "', " << dpi << " DPI, "
                                        << size.width() << " x " << size.height());
        TGraphDraw g("f", "Forces", "p", "Wheel travel", false, {});
        g.AddGroup("FY", "", own, "Force", "[N]", Style(), &force, ggOne);
        g.AddGroup("FY_GRAD", "", own, "Wheel rate", "[N/mm]", Style(kRed), &rate, ggTwo);
        TGraphDraw h("f", "Forces", "q", "Wheel travel", false, {});
        h.AddGroup("FY", "", other, "Force", "[N]", Style(), &otherForce, ggOne);
        h.AddGroup("FY_GRAD", "", other, "Wheel rate", "[N/mm]", Style(kRed), &otherRate, ggTwo);
        g.AddGraph(h, "FY");
        g.AddGraph(h, "FY_GRAD");
        g.FontDPI = dpi;
        QImage image = Picture(size.width() * dpi / 96, size.height() * dpi / 96);
        g.Draw(image, false);
        graphtest::Keep(image, QStringLiteral("legend-%1-%2").arg(dpi).arg(size.width()));

        const QRect area = g.LastDrawAreaRect();
        QStringList legend;
        for (const TGraphTextPiece& t : g.WrittenTexts()) {
          const QString whole = t.Whole.isEmpty() ? t.s : t.Whole;
          if (!whole.startsWith(own) && !whole.startsWith(other)) continue;
          legend << t.s;
          EXPECT_FALSE(t.R.intersects(area)) << "'" << t.s.toStdString() << "' over the curves";
          // A readable part of the bike's name beside the curve's name, not "Q…e (Wheel rate)".
          QString bike = whole.startsWith(other) ? other : own;
          // Bikes of one name carry their number.
          const QRegularExpressionMatch number =
              QRegularExpression(QStringLiteral("^ \\(\\d\\)")).match(whole.mid(bike.size()));
          if (number.hasMatch()) bike += number.captured();
          const QString curve = whole.mid(bike.size());
          const QString name = t.s.endsWith(curve) ? t.s.chopped(curve.size()) : t.s;
          EXPECT_GE(name.size() - name.count(QChar(0x2026)), 10) << "'" << t.s.toStdString() << "'";
          if (t.Whole.isEmpty()) continue;
          EXPECT_TRUE(t.s.contains(QChar(0x2026))) << t.s.toStdString();
          const TGraphMouseReply r = g.HandleMouseMove(t.R.center().x(), t.R.center().y(), {});
          EXPECT_EQ(r.Hint, t.Whole);
        }
        // Each curve named, or where the graph is too low for that, each bike.
        EXPECT_TRUE(legend.size() == 4 || legend.size() == 2) << legend.join(" | ").toStdString();
        EXPECT_EQ(QSet<QString>(legend.begin(), legend.end()).size(), legend.size())
            << legend.join(" | ").toStdString();
        EXPECT_TRUE(WholeAndApart(Shown(g), image.rect()));
      }
    }
  }
}

// A title wider than a small graph is shortened with "…" and stays whole in the picture; the mouse
// over it shows the whole title. So are captions.
TEST_F(GraphTextRoomTest, ALongTitleIsShortenedToFitAndHintsItsWholeText) {
  const QString title = QStringLiteral("Chainline-Pivot/IC offset (2/11) of a design with a long name");
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    TGraphDraw g("c", title, "p", "Wheel travel", false, {});
    g.AddGroup("c", "", "Bike", "Offset of the chainline from the instant centre", "[mm]", Style(), &rate,
               ggOne);
    g.FontDPI = dpi;
    QImage image = Picture(260 * dpi / 96, 260 * dpi / 96);
    g.Draw(image, false);
    graphtest::Keep(image, QStringLiteral("long-title-%1").arg(dpi));
    EXPECT_TRUE(WholeAndApart(Shown(g), image.rect()));
    int cut = 0;
    for (const TGraphTextPiece& t : g.WrittenTexts()) {
      if (t.Whole.isEmpty()) continue;
      ++cut;
      EXPECT_TRUE(t.s.endsWith(QChar(0x2026))) << t.s.toStdString();
      EXPECT_EQ(g.HandleMouseMove(t.R.center().x(), t.R.center().y(), {}).Hint, t.Whole);
    }
    EXPECT_EQ(cut, 2) << "the title and the caption";
  }
}

// A travel that ends on a grid line, or between two: its end label stands centred on its tick where
// it has the room, and no label drawn before it gives way to it ("190" before "200"; "140" before
// "150", else the labels step wider so that none goes missing), with Y numbers and without.
TEST_F(GraphTextRoomTest, NoXLabelGivesWayToAnEndOnTheGrid) {
  int checked = 0;
  for (const int dpi : {96, 144, 192}) {
    for (int width = 230; width <= 1000; width += 10) {
      for (const double end : {100.0, 150.0, 200.0}) {
        for (const bool yValues : {true, false}) {
          SCOPED_TRACE(testing::Message() << dpi << " DPI, width " << width << ", end " << end
                                          << (yValues ? "" : ", no Y numbers"));
          TRealCollection travel = Curve([](double x) { return 900 + 3 * x; }, 0, end);
          TGraphDraw g("f", "Forces", "p", "Wheel travel", false, {});
          g.AddGroup("FY", "", "Bike", "Force", "[N]",
                     TGraphStyle::Create(graphtest::kBlue, 2, psSolid, true, yValues), &travel, ggOne);
          g.AddGroup("FY_GRAD", "", "Bike", "Rate", "[N/mm]",
                     TGraphStyle::Create(kRed, 2, psSolid, true, yValues), &rate, ggTwo);
          g.FontDPI = dpi;
          QImage image = Picture(width * dpi / 96, 300 * dpi / 96);
          g.Draw(image, false);
          const QRect a = g.LastDrawAreaRect();
          std::vector<std::pair<int, double>> row;  // place and value
          for (const TGraphTextPiece& t : g.Texts()) {
            if (t.R.top() < a.bottom()) continue;  // the row of X labels only
            EXPECT_TRUE(t.visible) << "'" << t.s.toStdString() << "' dropped";
            if (t.visible) row.emplace_back(t.R.left(), t.s.toDouble());
            ++checked;
          }
          // The values stand a label step apart up to the end, which is at most a step further.
          std::sort(row.begin(), row.end());
          ASSERT_GE(row.size(), 2u);
          const double step = row.size() > 2 ? row[1].second - row[0].second : end;
          for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_LE(row[i].second - row[i - 1].second, step + 1e-9)
                << "a label missing between " << row[i - 1].second << " and " << row[i].second;
          // Stepping wider keeps the row read as a scale: not "0 100 150" where "0 40 80 120 150" fits.
          if (width >= 400) {
            EXPECT_LE(step, end / 3 + 1e-9) << "labels " << step << " apart";
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 150);
}

// In inches and centimetres, as in millimetres, neighbouring X labels keep a gap of a quarter of
// their height, on graphs large and small (down to the narrow one a small window gives at 192 DPI,
// which shows no Y numbers), at every DPI; and none between the start and the next is dropped
// ("0.0"" then "1.0"", not "0.0"" then "2.0"").
TEST_F(GraphTextRoomTest, XLabelsStandApartInEveryLengthUnit) {
  for (const TMetricType unit : {mtInch, mtCM, mtMM}) {
    SetMetricType(unit);
    for (const int dpi : {96, 144, 192}) {
      for (const QSize size :
           {QSize(171, 200), QSize(300, 260), QSize(420, 300), QSize(640, 400), QSize(900, 500)}) {
        for (const double end : {127.0, 150.0, 203.0}) {
          for (const bool yValues : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "unit " << int(unit) << ", " << dpi << " DPI, " << size.width() << " x "
                         << size.height() << ", end " << end << (yValues ? "" : ", no Y numbers"));
            TRealCollection travel = Curve([](double x) { return 900 + 3 * x; }, 0, end);
            TGraphDraw g("f", "Forces", "p", "Wheel travel", false, {});
            g.AddGroup("FY", "", "Bike", "Force", "[N]",
                       TGraphStyle::Create(graphtest::kBlue, 2, psSolid, true, yValues), &travel, ggOne);
            g.AddGroup("FY_GRAD", "", "Bike", "Rate", "[N/mm]",
                       TGraphStyle::Create(kRed, 2, psSolid, true, yValues).SetNumModeY(nmDefaultSpec1),
                       &rate, ggTwo);
            g.FontDPI = dpi;
            QImage image = Picture(size.width() * dpi / 96, size.height() * dpi / 96);
            g.Draw(image, false);
            const QRect a = g.LastDrawAreaRect();
            std::vector<QRect> row;
            for (const TGraphTextPiece& t : g.Texts())
              if (t.visible && !t.s.isEmpty() && t.R.top() >= a.bottom())
                row.push_back(t.R.adjusted(t.m, t.m, -t.m, -t.m));
            ASSERT_GE(row.size(), 2u);
            std::sort(row.begin(), row.end(), [](QRect p, QRect q) { return p.left() < q.left(); });
            for (std::size_t i = 1; i < row.size(); ++i)
              EXPECT_GE(row[i].left() - row[i - 1].right(), row[i].height() / 4) << "label " << i;
            // The labels from the start up to the one before the end stand a label step apart (to a
            // pixel or two of rounding; a dropped label would double it).
            for (std::size_t i = 2; i + 1 < row.size(); ++i)
              EXPECT_NEAR(row[1].center().x() - row[0].center().x(),
                          row[i].center().x() - row[i - 1].center().x(), row[i].height() / 3)
                  << "a label dropped after the start, label " << i;
            EXPECT_TRUE(WholeAndApart(Shown(g), image.rect()));
          }
        }
      }
    }
  }
}

// The host's controls in the bottom right corner (the graph selector) cover no text: the row of X
// labels stays above them, the caption and the legend left of them.
TEST_F(GraphTextRoomTest, TheReservedCornerStaysFreeOfTexts) {
  for (const bool compare : {false, true}) {
    for (const int dpi : {96, 192}) {
      SCOPED_TRACE(testing::Message() << dpi << " DPI" << (compare ? ", compared" : ""));
      TGraphDraw g("a", "Anti-squat percentage", "p", "Wheel travel", false, {});
      g.AddGroup("a", "", "Sample four-bar", "a1", "[%]", Style().SetNumModeY(nmPercent), &rate, ggOne);
      TGraphDraw h("a", "Anti-squat percentage", "q", "Wheel travel", false, {});
      h.AddGroup("a", "", "Another four-bar", "a1", "[%]", Style().SetNumModeY(nmPercent), &otherRate, ggOne);
      if (compare) g.AddGraph(h, "a");
      g.FontDPI = dpi;
      g.CornerReserve = QSize(160, 50) * dpi / 96;
      QImage image = Picture(420 * dpi / 96, 300 * dpi / 96);
      g.Draw(image, false);
      const QRect a = g.LastDrawAreaRect();
      const QRect corner(a.x() + a.width() - g.CornerReserve.width(),
                         image.height() - g.CornerReserve.height(), g.CornerReserve.width(),
                         g.CornerReserve.height());
      for (const TGraphTextPiece& t : Shown(g))
        EXPECT_FALSE(t.R.intersects(corner)) << "'" << t.s.toStdString() << "' under the selector";
      EXPECT_TRUE(WholeAndApart(Shown(g), image.rect()));
    }
  }
}

}  // namespace
