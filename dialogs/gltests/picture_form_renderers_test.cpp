// Under a virtual X server: the picture form shows the user's picture on every back-end of the
// render-mode setting, OpenGL with the program's fill shader loaded as the program loads it.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "appframe/gl_panel.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/page_asker.h"
#include "dialogs/picture_form.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing.h"
#include "foundation/globals.h"
#include "foundation/qv_const.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/renderer_factory.h"
#include "testsupport/qt_wait.h"

namespace {

constexpr QRgb kLeft = 0xFFD02020;   // red
constexpr QRgb kRight = 0xFF2040C0;  // blue

// Opens the picture file and ends the form at its first page.
class TOpenOnlyAsker final : public TPageAsker {
 public:
  explicit TOpenOnlyAsker(QString File) : fFile(std::move(File)) {}
  bool AskPage(int) override { return false; }
  QString AskPictureFile(const QString&) override { return fFile; }
  bool AskAbort() override { return true; }

 private:
  QString fFile;
};

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
         std::abs(qBlue(a) - qBlue(b)) <= 12;
}

class PictureFormRenderers : public ::testing::TestWithParam<TRenderMode> {
 protected:
  static void SetUpTestSuite() {
    UseFixturePointNames();
    InitQvConst();
  }
  void SetUp() override {
    saved = GlobalSettings();
    SetRendererSaveSettingsFunc([] {});
    // The program opens its icon archive, which holds the OpenGL fill shader, before any window.
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
    TGlobals& g = GlobalSettings();
    g.RenderMode = g.RenderModeSetting = GetParam();
    g.GLFailedLastTime = false;
    g.GLShaderDisabled = false;
    // A picture of two colours, left and right.
    ASSERT_TRUE(dir.isValid());
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(kRight);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width() / 2; ++x) picture.setPixel(x, y, kLeft);
    file = dir.filePath(QStringLiteral("side.png"));
    ASSERT_TRUE(picture.save(file));
  }
  void TearDown() override {
    CloseBitmapLib();
    SetRendererSaveSettingsFunc(nullptr);
    GlobalSettings() = saved;
  }
  TGlobals saved;
  QTemporaryDir dir;
  QString file;
};

// What the form's drawing area shows: for OpenGL the panel's frame read back from its framebuffer.
QImage Shown(TPictureForm& Form) {
  if (auto* panel = Form.findChild<TGLPanel*>()) return panel->GLGrab();
  return Form.findChild<TBikeViewHost*>()->grab().toImage();
}

TEST_P(PictureFormRenderers, ShowsThePicture) {
  TNewSettingsForm wizard;
  TPictureForm form(wizard);
  TOpenOnlyAsker asker(file);
  form.SetPageAsker(&asker);
  form.resize(900, 700);
  form.FormShow();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_NE(form.Drawing(), nullptr);
  const TDrawingEngineType engine = GetParam() == rmOGL ? dtOpenGL : GetParam() == rmSKIA ? dtSKIA : dtGR32;
  ASSERT_EQ(form.Drawing()->DrawingEngine(), engine) << "the back-end did not start";
  auto* host = form.findChild<TBikeViewHost*>();
  ASSERT_NE(host, nullptr);
  // The back-end's control has taken the drawing area's size.
  for (QWidget* control : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    WAIT_EQ(control->size(), host->size(), 5000);

  form.FormActivate();  // opens the picture and draws it
  ASSERT_EQ(form.Phase, phFStyle);
  const QImage shown = Shown(form).convertToFormat(QImage::Format_RGB32);
  const double ratio = double(shown.width()) / host->width();
  for (auto [x, colour] : {std::pair{100.0, kLeft}, std::pair{300.0, kRight}}) {
    const QPointF s = form.ScreenPos(x, 150) * ratio;
    const QRgb pixel = shown.pixel(s.toPoint());
    EXPECT_TRUE(Near(pixel, colour)) << "picture x " << x << ": shown " << std::hex << pixel << ", drawn "
                                     << colour;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureFormRenderers, ::testing::Values(rmOGL, rmGR32, rmSKIA),
                         [](const auto& Info) {
                           switch (Info.param) {
                             case rmOGL:
                               return std::string("OpenGL");
                             case rmSKIA:
                               return std::string("Skia");
                             default:
                               return std::string("Raster");
                           }
                         });

}  // namespace
