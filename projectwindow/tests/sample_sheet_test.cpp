// Every shipped sample bike and every template as the project window draws it, on contact sheets in
// the build folder for a person to look at: each draws without an error text, with its frame outline.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <vector>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "foundation/pt_index.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace {

constexpr int kColumns = 3;
constexpr int kCellWidth = 640;
constexpr int kCellHeight = 400;

// Share of the picture that is neither white nor the window's grey: the bike drawn.
double DrawnShare(const QImage& img) {
  int drawn = 0, all = 0;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3, ++all) {
      const QColor c(img.pixel(x, y));
      if (c.saturation() > 40 || c.value() < 200) ++drawn;
    }
  return all > 0 ? double(drawn) / all : 0.0;
}

// The part of the bike picture from the rear tyre to the front tyre and up to the bar.
QImage BikeArea(const TProjectWindow& w) {
  const TBikeDrawResult& drawn = w.LastDraw();
  const TQvPoint rw = drawn.DrawPointsScreen->Get3(piRW), fw = drawn.DrawPointsScreen->Get3(piFW);
  const double r = w.Bike()->GetRWheelOuterRadius() * w.View().Viewport().Zoom;
  const QRect area(QPoint(int(rw.X - r - 10), int(rw.Y - 2.8 * r)),
                   QPoint(int(fw.X + r + 10), int(rw.Y + r + 10)));
  return w.BikePicture().copy(area.intersected(w.BikePicture().rect()));
}

class SampleSheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  }
  static void TearDownTestSuite() { CloseBitmapLib(); }
};

// One bike to draw: its label on the sheet and how its window opens.
struct TSheetBike {
  QString Label;
  std::function<TProjectWindow*()> Open;
};

// Draws every bike on a sheet of kColumns columns saved as Name in the picture folder; each must
// draw without an error text, with its frame outline.
void DrawContactSheet(const std::vector<TSheetBike>& bikes, const QString& Name) {
  ASSERT_FALSE(bikes.empty());
  const int rows = (int(bikes.size()) + kColumns - 1) / kColumns;
  QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter paint(&sheet);
  for (size_t i = 0; i < bikes.size(); ++i) {
    SCOPED_TRACE(bikes[i].Label.toStdString());
    const std::unique_ptr<TProjectWindow> w(bikes[i].Open());
    ASSERT_NE(w, nullptr);
    // Larger, for a picture a person can read.
    const int draws = w->DrawCounter();
    w->resize(1600, 1000);
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return w->DrawCounter() > draws; }));
    ASSERT_TRUE(w->LastDraw().DrawSuccess);
    for (const QString& m : w->LastDraw().Msg)
      EXPECT_FALSE(m.startsWith(QLatin1Char('E'))) << m.toStdString();
    // The front triangle's outline is drawn: the middle of the down tube is tinted, the paper is grey.
    const TQvPoint bb = w->LastDraw().DrawPointsScreen->Get3(piBB);
    const TQvPoint ht = w->LastDraw().DrawPointsScreen->Get3(piHTBT);
    const QColor downTube(w->BikePicture().pixel(int((bb.X + ht.X) / 2), int((bb.Y + ht.Y) / 2)));
    EXPECT_GT(downTube.saturation(), 12) << downTube.name().toStdString();
    const QImage pic = BikeArea(*w);
    EXPECT_GT(DrawnShare(pic), 0.05);
    const int col = int(i) % kColumns, row = int(i) / kColumns;
    const QRect cell(col * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight);
    paint.drawImage(cell.adjusted(2, 14, -2, -2), pic.scaled(kCellWidth - 4, kCellHeight - 16,
                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation));
    paint.drawText(cell.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, bikes[i].Label);
  }
  paint.end();
  QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
  EXPECT_TRUE(sheet.save(QStringLiteral(QUIVERT_PICTURE_DIR "/") + Name));
}

TEST_F(SampleSheetTest, EverySampleDrawsWithoutErrorOnTheContactSheet) {
  std::vector<TSheetBike> bikes;
  for (const QString& file : projectwindowtests::SampleBikeFiles())
    bikes.push_back(
        {QFileInfo(file).completeBaseName(), [file] { return projectwindowtests::OpenShownWindow(file); }});
  DrawContactSheet(bikes, QStringLiteral("sample_bikes.png"));
}

TEST_F(SampleSheetTest, EveryTemplateDrawsWithoutErrorOnTheContactSheet) {
  ASSERT_TRUE(InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                                QByteArray(kDefaultTemplatePassword)));
  std::vector<TSheetBike> bikes;
  for (int mode = 0; mode < LinkModeCount; ++mode)
    for (int i = 0; i < TemplateCount(mode); ++i) {
      const QStringList text = *TemplateText(mode, i);
      bikes.push_back({QStringLiteral("%1 %2").arg(mode).arg(TemplateEntry(mode, i)), [text] {
                         return projectwindowtests::ShowAndDraw(TProjectWindow::OpenText(text, QString()));
                       }});
    }
  DrawContactSheet(bikes, QStringLiteral("templates.png"));
  ClearTemplates();
}

}  // namespace
