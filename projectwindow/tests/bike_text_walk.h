#pragma once
// The walk over every text of the bike view, shared by the offscreen test (a recording canvas with
// the measures of each screen back-end) and the OpenGL test (the OpenGL canvas itself): the
// four-bar sample in the bike view a 1280 x 720 and a 1920 x 1080 screen give it at 96, 144 and
// 192 DPI, in millimetres and inches, with the values panel shown (folded where open it would
// crowd the view). No text may leave the view nor overlap another, the bike stands clear of the
// panel, and no dimension text is left out.

#include <gtest/gtest.h>

#include <QRectF>
#include <functional>
#include <string>
#include <vector>

#include "appframe/dpi_aware_form.h"
#include "appframe/multi_mon_form.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/current_values_panel.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/length_text.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace projectwindowtests {

struct TTextBox {
  QRectF Box;
  QString Text;
};

// A canvas that keeps the box of every text it draws, as its own measures give it.
template <class TBase>
class TTextBoxes : public TBase {
 public:
  using TBase::TBase;
  void Text(float x, float y, const QString& s) override {
    TBase::Text(x, y, s);
    if (!s.isEmpty()) Boxes.push_back({QRectF(x, y, this->TextWidth(s), this->TextHeight(s)), s});
  }
  std::vector<TTextBox> Boxes;
};

inline std::string Describe(const TTextBox& t) {
  return QStringLiteral("\"%1\" at %2,%3 %4x%5")
      .arg(t.Text)
      .arg(t.Box.x())
      .arg(t.Box.y())
      .arg(t.Box.width())
      .arg(t.Box.height())
      .toStdString();
}

// The bike view the program's main window leaves a project on a screen at a resolution.
struct TBikeTextWalk {
  int Dpi;
  QSize Screen;
  QSize View;
};
inline const std::vector<TBikeTextWalk>& BikeTextWalks() {
  static const std::vector<TBikeTextWalk> walks = {
      {96, {1280, 720}, {572, 595}},   {144, {1280, 720}, {541, 532}},   {192, {1280, 720}, {507, 478}},
      {96, {1920, 1080}, {1200, 980}}, {144, {1920, 1080}, {1000, 900}}, {192, {1920, 1080}, {826, 835}},
  };
  return walks;
}

// Draws the window's frame as the window does (the panel's place kept clear, the bike fitted, the
// panel painted last) on Canvas, sized to View, and checks its texts.
template <class TCanvas>
void CheckBikeViewTexts(TProjectWindow* W, TCanvas& Canvas, QSize View) {
  Canvas.Boxes.clear();
  Canvas.Resize(View.width(), View.height());
  Canvas.BGColor = -1;
  Canvas.BeginDrawing(true, nullptr);
  TBikeViewState state = W->ViewState();
  state.VP.DrawWidth = View.width();
  state.VP.DrawHeight = View.height();
  TCurrentValuesPanel panel = W->CurrValuesPanel;
  const QRect panelRect =
      CurrentValuesRect(Canvas, W->CurrValueNames(), W->CurrValues(), panel, View.width(), View.height());
  state.KeepClear = panelRect;
  const TBikeDrawResult result = DrawQuivertC(Canvas, *W->Bike(), state, true, true);
  PaintCurrentValues(Canvas, W->CurrValueNames(), W->CurrValues(), panel, View.width(), View.height());
  Canvas.EndDrawing();
  ASSERT_GT(Canvas.Boxes.size(), 10u);
  const QRectF shown(0, 0, View.width(), View.height());
  for (size_t i = 0; i < Canvas.Boxes.size(); ++i) {
    const TTextBox& a = Canvas.Boxes[i];
    EXPECT_TRUE(shown.contains(a.Box)) << Describe(a) << " leaves the view";
    for (size_t j = 0; j < i; ++j) {
      const TTextBox& b = Canvas.Boxes[j];
      const QRectF both = a.Box.intersected(b.Box);
      EXPECT_FALSE(both.width() > 0 && both.height() > 0) << Describe(a) << " overlaps " << Describe(b);
    }
  }
  // The bike stands beside or below the panel, even at 192 DPI on a small screen, and its
  // dimension texts have their places: none is left out.
  bool underPanel = false;
  if (TPointsCollection* points = result.DrawPointsScreen.get())
    for (int i = 0; i < points->CountPoints(); ++i)
      if (const TQvPoint* p = points->GetAt(i); p && panelRect.contains(QPoint(int(p->X), int(p->Y))))
        underPanel = true;
  EXPECT_FALSE(underPanel) << "the bike under the values panel";
  int dims = 0;
  for (const TDimLineRec& d : result.DimLines) {
    if (d.S.isEmpty()) continue;
    ++dims;
    EXPECT_FALSE(d.Rect.isEmpty()) << "\"" << d.S.toStdString() << "\" left out";
    EXPECT_FALSE(d.Rect.intersects(panelRect)) << "\"" << d.S.toStdString() << "\" under the panel";
  }
  EXPECT_GT(dims, 3);
}

// Every walk, in mm and inches, the frame checked by Check with the walk's view size.
inline void WalkBikeViewTexts(const std::function<void(TProjectWindow*, const TBikeTextWalk&)>& Check) {
  for (const TBikeTextWalk& walk : BikeTextWalks()) {
    TDPIAwareForm::InitProcessDPIAware(
        {QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(walk.Dpi)});
    TProjectWindow* w = OpenShownWindow(SampleBikeFiles().value(kFourBar));
    ASSERT_NE(w, nullptr);
    for (const TMetricType unit : {mtMM, mtInch}) {
      SetMetricType(unit);
      w->ProgramSettingsChanged();
      w->DrawQuivertNow(true);
      Settle(w);
      ASSERT_TRUE(w->CurrValuesVisible());
      ASSERT_FALSE(w->CurrValueNames().isEmpty());
      SCOPED_TRACE(QStringLiteral("%1 DPI, screen %2x%3, view %4x%5, %6")
                       .arg(walk.Dpi)
                       .arg(walk.Screen.width())
                       .arg(walk.Screen.height())
                       .arg(walk.View.width())
                       .arg(walk.View.height())
                       .arg(unit == mtMM ? "mm" : "inch")
                       .toStdString());
      Check(w, walk);
    }
    delete w;
  }
}

// What every walk over the bike view's texts resets: the windows it opened, the scale, the unit.
class TBikeTextWalkFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitBikeModel(); }
  void SetUp() override { keptScale = TMultiMonForm::GetDPIScale(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TMultiMonForm::SetDPIScale(keptScale);
    SetMetricType(mtMM);
  }
  float keptScale = 1;
};

}  // namespace projectwindowtests
