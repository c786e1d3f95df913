// Every text of the bike window's graphs whole, apart and in the unit of its value: a walk over
// every graph tab and selector position at 96, 144 and 192 DPI in windows of the size a 1280 x 720
// and a 1920 x 1080 screen give, in millimetres and inches, with one bike and with two compared;
// and a table of every axis caption and hint against the unit of its values in mm, cm and inches.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

#include "appframe/dpi_aware_form.h"
#include "appframe/graph_widget.h"
#include "appframe/hint_window2.h"
#include "appframe/multi_mon_form.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/graph_draw.h"
#include "foundation/length_text.h"
#include "geometry/display_units.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/graph_content.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/curve_hover.h"
#include "projectwindow/tests/shown_window.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;

struct TUnit {
  TMetricType Type;
  const char* Symbol;
  double Factor;  // mm per unit
};
const TUnit kUnits[] = {{mtMM, "mm", 1}, {mtCM, "cm", 10}, {mtInch, "in", 25.4}};

class GraphTextsWalkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override { fKeptScale = TMultiMonForm::GetDPIScale(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TMultiMonForm::SetDPIScale(fKeptScale);
    SetMetricType(mtMM);
  }

  // Held: the window takes Size even below what its layout asks, as the main window's tab gives
  // it the screen's room whatever its panes need.
  static TProjectWindow* OpenAt(int Sample, int Dpi, QSize Size, bool Held = false) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(Dpi)});
    TProjectWindow* w = TProjectWindow::OpenFile(projectwindowtests::SampleBikeFiles().value(Sample));
    if (!w) return nullptr;
    if (Held) w->setMinimumSize(1, 1);
    w->resize(Size);
    w->show();
    WaitUntil([w] { return w->windowHandle() && w->windowHandle()->isExposed(); });
    WaitUntil([w] { return w->DrawCounter() > 0 && w->GraphDrawCount() > 0; });
    Settle(w);
    if (Held && w->size() != Size) {
      // The form's own scaling at show may have set a least size of its own.
      w->setMinimumSize(1, 1);
      w->resize(Size);
      WaitUntil([w, Size] { return w->size() == Size; });
      Settle(w);
    }
    return w;
  }

  float fKeptScale = 1;
};

// The part of W that its window shows: W's rectangle cut by every parent's, and by the next pane
// of a splitter, which covers a pane laid out longer than its place.
QRect ShownPart(const QWidget* W) {
  QRect r = W->rect();
  const QWidget* child = W;
  for (const QWidget* p = W->parentWidget(); p; child = p, p = p->parentWidget()) {
    const QPoint at = W->mapTo(p, QPoint(0, 0));
    r &= p->rect().translated(-at);
    if (const auto* s = qobject_cast<const QSplitter*>(p)) {
      const int i = s->indexOf(const_cast<QWidget*>(child));
      if (i >= 0 && i + 1 < s->count() && s->widget(i + 1)->isVisible()) {
        const QRect next = s->widget(i + 1)->geometry().translated(-at);
        if (s->orientation() == Qt::Vertical)
          r.setBottom(std::min(r.bottom(), next.top() - 1));
        else
          r.setRight(std::min(r.right(), next.left() - 1));
      }
    }
    if (p->isWindow()) break;
  }
  return r;
}

// Each text whole in the shown part of the picture and apart from every other; the X axis shows
// its numbers and its caption; the selector's controls cover no text.
void CheckGraphTexts(TProjectWindow* W, const std::string& Where) {
  SCOPED_TRACE(Where);
  TGraphWidget* view = W->GraphControl();
  TGraphDraw* g = W->CurrentGraph();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return view->Graph() == g; }));
  view->grab();                       // painted as shown
  QCoreApplication::processEvents();  // the selector follows the painted plot
  const double ratio = view->devicePixelRatioF();
  const QRect shown = ShownPart(view);
  const QRect visible =
      QRectF(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio, shown.height() * ratio)
          .toAlignedRect() &
      QRect(QPoint(0, 0), view->Picture().size());
  std::vector<TGraphTextPiece> texts = g->WrittenTexts();
  for (const TGraphTextPiece& t : g->Texts())
    if (t.visible && !t.s.isEmpty()) texts.push_back(t);
  ASSERT_FALSE(texts.empty()) << g->Name.toStdString() << ": no text drawn";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_TRUE(visible.contains(texts[i].R)) << "'" << texts[i].s.toStdString() << "' leaves the shown part";
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i].R.intersects(texts[j].R))
          << "'" << texts[i].s.toStdString() << "' meets '" << texts[j].s.toStdString() << "'";
  }
  const QRect area = g->LastDrawAreaRect();
  int below = 0;
  bool caption = false;
  for (const TGraphTextPiece& t : texts) {
    below += t.R.top() > area.bottom() && visible.contains(t.R) ? 1 : 0;
    caption = caption || t.s == g->XAxle;  // whole
  }
  EXPECT_GE(below, 2) << "the row of numbers below the plot";
  EXPECT_TRUE(caption) << "the caption below the plot, whole";
  for (const char* name : {"lbGraphSelect", "sbGraphSelectUp", "sbGraphSelectDown"}) {
    const auto* c = view->findChild<QWidget*>(QString::fromLatin1(name));
    if (!c || !c->isVisible()) continue;
    const QRect r = c->geometry();
    const QRect box =
        QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
    for (const TGraphTextPiece& t : texts)
      EXPECT_FALSE(box.intersects(t.R)) << name << " over '" << t.s.toStdString() << "'";
  }
}

// Every tab, and every position of the selector where a tab shows one.
void WalkGraphs(TProjectWindow* W, const std::string& Where) {
  auto* tabs = W->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_NE(tabs, nullptr);
  auto* up = W->findChild<QToolButton*>(QStringLiteral("sbGraphSelectUp"));
  auto* down = W->findChild<QToolButton*>(QStringLiteral("sbGraphSelectDown"));
  ASSERT_NE(up, nullptr);
  for (int t = 0; t < tabs->count(); ++t) {
    tabs->setCurrentIndex(t);
    Settle(W);
    if (!W->SelectedGraph().Valid || !W->CurrentGraph()) continue;
    const std::string tab = Where + ", tab " + tabs->tabText(t).toStdString();
    if (!W->GraphSelectVisible()) {
      CheckGraphTexts(W, tab);
      continue;
    }
    while (W->GraphSelectPosition() > 0) {
      down->click();
      Settle(W);
    }
    for (int p = 0;; ++p) {
      CheckGraphTexts(W, tab + ", variant " + std::to_string(p));
      const int before = W->GraphSelectPosition();
      up->click();
      Settle(W);
      if (W->GraphSelectPosition() == before) break;
    }
  }
}

// The window a screen gives a project: the whole screen less the main window's frame, menu and
// tool bar, which grow with the DPI.
QSize WindowOn(QSize Screen, int Dpi) {
  return QSize(Screen.width(), Screen.height() - 110 * Dpi / 96);
}

TEST_F(GraphTextsWalkTest, EveryGraphTextIsWholeAndApartAtEveryScale) {
  for (const int dpi : {96, 144, 192}) {
    for (const QSize screen : {QSize(1280, 720), QSize(1920, 1080)}) {
      for (const TMetricType unit : {mtMM, mtInch}) {
        SetMetricType(unit);
        const std::string where = std::to_string(dpi) + " DPI on " + std::to_string(screen.width()) + " x " +
                                  std::to_string(screen.height()) + (unit == mtInch ? ", inches" : ", mm");
        TProjectWindow* w = OpenAt(projectwindowtests::kFourBar, dpi, WindowOn(screen, dpi));
        ASSERT_NE(w, nullptr);
        WalkGraphs(w, where);
        delete w;
        if (HasFailure()) return;
      }
    }
  }
}

// The program's own window maximized on a small screen leaves the project more height than the
// walk above gives it (only the main window's row of tabs above), but the left column still less
// than its panels and the graph ask: the graph shows whole, its X numbers and caption too.
TEST_F(GraphTextsWalkTest, AMaximizedWindowOnASmallScreenShowsEveryGraphWhole) {
  for (const int dpi : {144, 192}) {
    for (const QSize screen : {QSize(1280, 720), QSize(1366, 768)}) {
      const std::string where = std::to_string(dpi) + " DPI, maximized on " + std::to_string(screen.width()) +
                                " x " + std::to_string(screen.height());
      TProjectWindow* w = OpenAt(projectwindowtests::kFourBar, dpi,
                                 QSize(screen.width(), screen.height() - 43 * dpi / 96), true);
      ASSERT_NE(w, nullptr);
      WalkGraphs(w, where);
      delete w;
      if (HasFailure()) return;
    }
  }
}

TEST_F(GraphTextsWalkTest, TwoComparedBikesKeepEveryGraphTextWholeAndApart) {
  for (const int dpi : {96, 144, 192}) {
    for (const QSize screen : {QSize(1280, 720), QSize(1920, 1080)}) {
      const TMetricType unit = dpi == 144 ? mtInch : mtMM;
      SetMetricType(unit);
      const std::string where = std::to_string(dpi) + " DPI on " + std::to_string(screen.width()) + " x " +
                                std::to_string(screen.height()) + ", compared";
      TProjectWindow* b = OpenAt(0, dpi, WindowOn(screen, dpi));
      TProjectWindow* a = OpenAt(projectwindowtests::kFourBar, dpi, WindowOn(screen, dpi));
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      a->UpdateOtherFramesList();
      auto* compare = a->findChild<QToolButton*>(QStringLiteral("sbShowOtherCurves"));
      ASSERT_NE(compare, nullptr);
      compare->click();
      ASSERT_EQ(a->CompareList()->count(), 1);
      ASSERT_EQ(a->CompareList()->ClickItem(0, 200), TCompareList::ckTicked);
      a->clFramesClick();
      Settle(a);
      WalkGraphs(a, where);
      // Both bikes are named in the legend.
      auto* tabs = a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
      tabs->setCurrentIndex(0);
      Settle(a);
      a->GraphControl()->grab();
      QStringList names;
      for (const TGraphTextPiece& t : a->CurrentGraph()->WrittenTexts()) {
        const QString whole = t.Whole.isEmpty() ? t.s : t.Whole;
        names << whole;
        // Each entry shows a readable part of its bike's name beside its curve's, not "Q…e".
        for (const QString& bike : {a->Bike()->GetName(), b->Bike()->GetName()}) {
          if (!whole.startsWith(bike)) continue;
          const QString curve = whole.mid(bike.size());
          const QString shown = t.s.endsWith(curve) ? t.s.chopped(curve.size()) : t.s;
          EXPECT_GE(shown.size() - shown.count(QChar(0x2026)), std::min<qsizetype>(bike.size(), 10))
              << "'" << t.s.toStdString() << "' for '" << whole.toStdString() << "'";
        }
      }
      const QString all = names.join(QLatin1Char('\n'));
      EXPECT_TRUE(all.contains(a->Bike()->GetName())) << all.toStdString();
      EXPECT_TRUE(all.contains(b->Bike()->GetName())) << all.toStdString();
      delete a;
      delete b;
      if (HasFailure()) return;
    }
  }
}

// The unit each caption, axis and hint names is the unit of its values: lengths and rates per
// length follow the user's unit, and a hint's value is the curve's value in that unit.
TEST_F(GraphTextsWalkTest, EveryCaptionAndHintNamesTheUnitOfItsValue) {
  TProjectWindow* w = OpenAt(projectwindowtests::kFourBar, 96, QSize(1600, 1000));
  ASSERT_NE(w, nullptr);
  const bool hintWindow = THintWindow2::Installed();
  THintWindow2::Install();
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_NE(tabs, nullptr);
  TGraphWidget* view = w->GraphControl();
  const QString force = GetForceUnitText();
  for (const TUnit& u : kUnits) {
    SetMetricType(u.Type);
    const QString sym = QString::fromLatin1(u.Symbol);
    SCOPED_TRACE(u.Symbol);
    w->ProgramSettingsChanged();  // as the settings dialog tells every window
    Settle(w);
    EXPECT_EQ(GraphSlotInfo(gsAP).XAxle, "X [" + sym + "]");
    int read = 0;
    for (int t = 0; t < tabs->count(); ++t) {
      tabs->setCurrentIndex(t);
      Settle(w);
      TGraphDraw* g = w->CurrentGraph();
      if (!w->SelectedGraph().Valid || !g) continue;
      SCOPED_TRACE(tabs->tabText(t).toStdString());
      view->grab();
      if (g->ChangeXY()) {
        EXPECT_EQ(g->XAxle, "X [" + sym + "]");
        continue;
      }
      for (int n = 0; n < g->ValuesCount(); ++n) {
        const TGraphItem& item = g->Item(n);
        if (!item.Values || item.Values->Count() < 2) continue;
        SCOPED_TRACE(item.YAxle.toStdString());
        // The unit by the kind of the values.
        double factor = 1;
        const QString dim = item.YAxleDim.trimmed();
        if (item.Style.YNumMode == nmDefault) {
          EXPECT_EQ(dim, "[" + sym + "]");
          factor = 1 / u.Factor;
        } else if (item.Style.YNumMode == nmDefaultSpec1) {
          EXPECT_EQ(dim, "[" + force + "/" + sym + "]");
          factor = u.Factor;
        } else {
          // A ratio of lengths names the length unit twice; other values name no length.
          if (dim.contains(QLatin1Char('/'))) {
            EXPECT_EQ(dim, "[" + sym + "/" + sym + "]");
          }
          if (item.Style.YNumMode == nmPercent) factor = 100;
        }
        const projectwindowtests::TCurveHint hint = projectwindowtests::HoverCurve(view, *g, item);
        ASSERT_TRUE(hint.Read) << hint.Text.toStdString();
        if (!dim.isEmpty() && dim != "[%]" && item.Style.YNumMode != nmDeg && dim != "[\u00B0]") {
          EXPECT_EQ(hint.Unit, dim) << hint.Text.toStdString();
        }
        // The value at the hint's travel, a whole millimetre.
        const double want = item.Values->At(hint.PixelX) * factor;
        EXPECT_NEAR(hint.Value, want, std::max(0.06, 0.01 * std::abs(want))) << hint.Text.toStdString();
        ++read;
      }
    }
    EXPECT_GT(read, 8);
  }
  if (!hintWindow) THintWindow2::Uninstall();
}

}  // namespace
