#pragma once
// A test fixture with the first sample bike open in a shown project window, the icon library open
// for the suite, and every project window gone after each test; and the box of what a picture drew.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace projectwindowtests {

class SampleWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitBikeModel();
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  }
  static void TearDownTestSuite() { CloseBitmapLib(); }
  void SetUp() override {
    w = OpenShownWindow(SampleBikeFiles().value(0));
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  TProjectWindow* w = nullptr;
};

// The box of pixels that are not near white.
inline QRect DrawnBox(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c(img.pixel(x, y));
      if (c.red() + c.green() + c.blue() < 3 * 200) box |= QRect(x, y, 1, 1);
    }
  return box;
}

}  // namespace projectwindowtests
