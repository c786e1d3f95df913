// The project window's splitters are bars of 3 pixels at 96 DPI, scaled with the monitor's
// resolution (truncated), when the window is shown and when the resolution changes.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

#include "appframe/dpi_aware_form.h"
#include "appframe/multi_mon_form.h"
#include "projectwindow/tests/sample_window_test.h"

namespace {

using projectwindowtests::WaitUntil;

class SplitterThicknessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    keptScale = TMultiMonForm::GetDPIScale();
    keptLastDPI = TDPIAwareForm::LastUsedMonitorDPI();
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    TMultiMonForm::SetDPIScale(keptScale);
    TDPIAwareForm::SetLastUsedMonitorDPI(keptLastDPI);
  }
  // The user's display scale that makes the window's monitor Dpi pixels per inch.
  static void UseDPI(QWidget* Window, int Dpi) {
    const QScreen* screen = Window ? Window->screen() : QGuiApplication::primaryScreen();
    TMultiMonForm::SetDPIScale(float(Dpi / double(qRound(screen->logicalDotsPerInch()))));
  }
  static std::vector<QSplitter*> Splitters(TProjectWindow* W) {
    return {W->findChild<QSplitter*>(QStringLiteral("splitterLeft")),
            W->findChild<QSplitter*>(QStringLiteral("splitterLeftMid"))};
  }

  float keptScale = 1;
  int keptLastDPI = 0;
};

TEST_F(SplitterThicknessTest, SplittersAreThreePixelsScaledToTheMonitor) {
  const struct {
    int Dpi;
    int Thickness;
  } cases[] = {{144, 4}, {96, 3}, {192, 6}, {120, 3}, {144, 4}};
  TProjectWindow* w = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Dpi);
    UseDPI(w, c.Dpi);
    if (!w) {
      // Shown for the first time at this resolution.
      w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
      ASSERT_NE(w, nullptr);
    } else {
      // The resolution changes under an open window.
      TDPIAwareForm::RefreshDPIForAllForms();
    }
    ASSERT_EQ(w->CurrentMonitorDPI(), c.Dpi);
    for (QSplitter* s : Splitters(w)) {
      ASSERT_NE(s, nullptr);
      EXPECT_TRUE(WaitUntil([&] { return s->handleWidth() == c.Thickness; }))
          << s->objectName().toStdString() << " " << s->handleWidth();
    }
  }
}

}  // namespace
