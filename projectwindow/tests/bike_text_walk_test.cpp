// Every text of the bike view whole and apart: the four-bar sample in the bike view a 1280 x 720
// and a 1920 x 1080 screen give it at 96, 144 and 192 DPI, in millimetres and inches, with the
// values panel open, drawn on a canvas that records its texts with the measures of the raster and
// the OpenGL back-ends. No text may leave the view nor overlap another.

#include <gtest/gtest.h>

#include <QRectF>
#include <vector>

#include "appframe/dpi_aware_form.h"
#include "appframe/multi_mon_form.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/current_values_panel.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/drawing_gle.h"
#include "drawing/recording_drawing.h"
#include "foundation/length_text.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace {

struct TTextBox {
  QRectF Box;
  QString Text;
};

// The recording canvas with the text measures of a screen back-end: the OpenGL one draws its
// glyphs at nine tenths of the raster font's size.
class TTextBoxCanvas : public TRecordingDrawing {
 public:
  explicit TTextBoxCanvas(TDrawingEngineType Engine) : TRecordingDrawing(Engine) {}
  bool IsPixelized() const override { return true; }
  int TextWidth(const QString& s) const override { return Scaled(TRecordingDrawing::TextWidth(s)); }
  int TextHeight(const QString& s) const override { return Scaled(TRecordingDrawing::TextHeight(s)); }
  void Text(float x, float y, const QString& s) override {
    TRecordingDrawing::Text(x, y, s);
    if (!s.isEmpty()) Boxes.push_back({QRectF(x, y, TextWidth(s), TextHeight(s)), s});
  }
  std::vector<TTextBox> Boxes;

 private:
  int Scaled(int n) const { return DrawingEngine() == dtOpenGL ? qRound(float(n) * GLFontFactor) : n; }
};

class BikeTextWalkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override { keptScale = TMultiMonForm::GetDPIScale(); }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TMultiMonForm::SetDPIScale(keptScale);
    SetMetricType(mtMM);
  }
  float keptScale = 1;
};

std::string Describe(const TTextBox& t) {
  return QStringLiteral("\"%1\" at %2,%3 %4x%5")
      .arg(t.Text)
      .arg(t.Box.x())
      .arg(t.Box.y())
      .arg(t.Box.width())
      .arg(t.Box.height())
      .toStdString();
}

TEST_F(BikeTextWalkTest, EveryTextOfTheBikeViewIsWholeAndApart) {
  // The bike view the program's main window leaves a project on a screen at a resolution.
  const struct {
    int Dpi;
    QSize Screen;
    QSize View;
  } walks[] = {
      {96, {1280, 720}, {572, 595}},   {144, {1280, 720}, {541, 532}},   {192, {1280, 720}, {507, 478}},
      {96, {1920, 1080}, {1200, 980}}, {144, {1920, 1080}, {1000, 900}}, {192, {1920, 1080}, {826, 835}},
  };
  for (const auto& walk : walks) {
    const int dpi = walk.Dpi;
    const QSize screen = walk.Screen, view = walk.View;
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    {
      TProjectWindow* w = projectwindowtests::OpenShownWindow(
          projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar));
      ASSERT_NE(w, nullptr);
      for (const TMetricType unit : {mtMM, mtInch}) {
        SetMetricType(unit);
        w->ProgramSettingsChanged();
        w->DrawQuivertNow(true);
        projectwindowtests::Settle(w);
        ASSERT_TRUE(w->CurrValuesVisible());
        ASSERT_FALSE(w->CurrValueNames().isEmpty());
        for (const TDrawingEngineType engine : {dtGR32, dtOpenGL}) {
          SCOPED_TRACE(QStringLiteral("%1 DPI, screen %2x%3, view %4x%5, %6, %7")
                           .arg(dpi)
                           .arg(screen.width())
                           .arg(screen.height())
                           .arg(view.width())
                           .arg(view.height())
                           .arg(unit == mtMM ? "mm" : "inch")
                           .arg(engine == dtOpenGL ? "OpenGL" : "raster")
                           .toStdString());
          // The frame as the window draws it: the panel's place kept clear, the bike fitted, the
          // panel painted last.
          TTextBoxCanvas canvas(engine);
          canvas.Resize(view.width(), view.height());
          canvas.BeginDrawing(true, nullptr);
          TBikeViewState state = w->ViewState();
          state.VP.DrawWidth = view.width();
          state.VP.DrawHeight = view.height();
          TCurrentValuesPanel panel = w->CurrValuesPanel;
          state.KeepClear = CurrentValuesRect(canvas, w->CurrValueNames(), w->CurrValues(), panel,
                                              view.width(), view.height());
          DrawQuivertC(canvas, *w->Bike(), state, true, true);
          PaintCurrentValues(canvas, w->CurrValueNames(), w->CurrValues(), panel, view.width(),
                             view.height());
          canvas.EndDrawing();
          ASSERT_GT(canvas.Boxes.size(), 10u);
          const QRectF shown(0, 0, view.width(), view.height());
          for (size_t i = 0; i < canvas.Boxes.size(); ++i) {
            const TTextBox& a = canvas.Boxes[i];
            EXPECT_TRUE(shown.contains(a.Box)) << Describe(a) << " leaves the view";
            for (size_t j = 0; j < i; ++j) {
              const TTextBox& b = canvas.Boxes[j];
              const QRectF both = a.Box.intersected(b.Box);
              EXPECT_FALSE(both.width() > 0 && both.height() > 0)
                  << Describe(a) << " overlaps " << Describe(b);
            }
          }
        }
      }
      delete w;
    }
  }
}

}  // namespace
