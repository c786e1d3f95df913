// What the style draws in pixels follows the DPI a form is shown at, as the form's font does:
// check and radio marks, scroll bars, slider handles, spin and tab-scroll arrows, icons; a dialog
// of other origin gets its columns scaled with it.

#include "appframe/dpi_metrics_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "appframe/base_form.h"
#include "appframe/dpi_aware_form.h"

namespace {

// Tests here change the process-wide DPI setting through the command line they pass to
// InitProcessDPIAware, so the fixture resets it after each test. Without this a test that forces
// 192 DPI would leave that value to whichever test runs next.
struct DpiMetricsTest : ::testing::Test {
  void TearDown() override {
    // The argument list holds the program name alone, with no /setdpi, so no DPI is forced any
    // longer.
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
  }
};

// A form with one control of each kind whose size the style gives.
struct TControlsForm : TBaseForm {
  // The member initializers below have already run when this body starts, so the controls exist
  // and can go into the layout. The menu stays out of it, being a popup and not a part of the
  // form's surface.
  TControlsForm() {
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{check, radio, slider, spin, tabs, bar})
      layout->addWidget(w);
    for (int i = 0; i < 20; ++i) tabs->addTab(QStringLiteral("Page %1").arg(i));
    menu->addAction(QStringLiteral("Item"));
  }
  // Each control gets the form as its parent, which deletes it; nothing here needs a destructor.
  QCheckBox* check = new QCheckBox(QStringLiteral("Check"), this);
  QRadioButton* radio = new QRadioButton(QStringLiteral("Radio"), this);
  QSlider* slider = new QSlider(Qt::Horizontal, this);
  QSpinBox* spin = new QSpinBox(this);
  QTabBar* tabs = new QTabBar(this);
  QScrollBar* bar = new QScrollBar(Qt::Horizontal, this);
  QMenu* menu = new QMenu(this);
};

// The control is handed over as the widget argument because the scale belongs to the form it sits
// on; the style cannot tell the form from the metric alone.
int Metric(QStyle::PixelMetric M, const QWidget* Control) {
  return Control->style()->pixelMetric(M, nullptr, Control);
}

// Measures the width of the up button's rectangle instead of asking for a pixel metric. The
// rectangle is computed from the spin box's current geometry, so the form should be shown and laid
// out first.
int SpinArrowWidth(const QSpinBox* spin) {
  QStyleOptionSpinBox option;
  option.initFrom(spin);
  // initFrom fills only what all widgets share, such as rectangle, state and font; the fields
  // special to a spin box are set by hand.
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
  option.frame = true;
  return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin).width();
}

TEST_F(DpiMetricsTest, StyleSizesOfAFormAreItsDesignSizesTimesItsScale) {
  using TMeasure = std::function<int(const TControlsForm&)>;
  const struct {
    const char* What;
    TMeasure Measure;
  } sizes[] = {
      {"check mark", [](const TControlsForm& f) { return Metric(QStyle::PM_IndicatorWidth, f.check); }},
      {"radio mark",
       [](const TControlsForm& f) { return Metric(QStyle::PM_ExclusiveIndicatorHeight, f.radio); }},
      {"slider handle", [](const TControlsForm& f) { return Metric(QStyle::PM_SliderLength, f.slider); }},
      {"tab-scroll arrow",
       [](const TControlsForm& f) { return Metric(QStyle::PM_TabBarScrollButtonWidth, f.tabs); }},
      {"scroll bar", [](const TControlsForm& f) { return Metric(QStyle::PM_ScrollBarExtent, f.bar); }},
      {"menu icon", [](const TControlsForm& f) { return Metric(QStyle::PM_SmallIconSize, f.menu); }},
      {"spin arrows", [](const TControlsForm& f) { return SpinArrowWidth(f.spin); }},
  };
  // Filled during the first pass and read by the later ones, so 96 has to stay first in the list
  // of DPIs. Entry i belongs to sizes[i].
  std::vector<int> at96;
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    // The DPI is forced before the form is constructed; the assertion on CurrentPixelsPerInch
    // below confirms that the form took it.
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TControlsForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.CurrentPixelsPerInch(), dpi);
    for (size_t i = 0; i < std::size(sizes); ++i) {
      SCOPED_TRACE(sizes[i].What);
      const int size = sizes[i].Measure(form);
      if (dpi == 96) {
        at96.push_back(size);
        EXPECT_GT(size, 0);
      } else {
        // One pixel of rounding is allowed: a size of 13 at 96 DPI gives 16.25 at 120, so 16 and
        // 17 both pass.
        EXPECT_NEAR(size, at96[i] * dpi / 96.0, 1.0);
      }
    }
  }
}

// The larger side of the box around the dark pixels of Image inside Area (a button's frame is light).
int InkExtent(const QImage& Image, const QRect& Area) {
  // A null rectangle united with another gives that other one, so the first dark pixel starts the
  // box. If no pixel is dark the box stays null and the result is 0.
  QRect ink;
  // QRect's right and bottom are inclusive, hence <=. Area must lie within the image.
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x)
      if (qGray(Image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return std::max(ink.width(), ink.height());
}

// The arrow inside a sub-control of a complex control as the control paints itself.
int ArrowInk(QWidget* Control, const QStyleOptionComplex& Option, QStyle::ComplexControl Kind,
             QStyle::SubControl Sub) {
  // Two pixels are cut from each side to keep the button's edge out of the count: a 16 by 16
  // button is searched over 12 by 12.
  const QRect r = Control->style()->subControlRect(Kind, &Option, Sub, Control).adjusted(2, 2, -2, -2);
  return InkExtent(Control->grab().toImage(), r);
}

TEST_F(DpiMetricsTest, ArrowGlyphsGrowWithTheirButtons) {
  using TMeasure = std::function<int(TControlsForm&)>;
  const struct {
    const char* What;
    TMeasure Measure;
  } glyphs[] = {
      {"arrow primitive",
       [](TControlsForm& f) {
         // A button of 16 pixels at 96 DPI, larger by the form's scale as the metrics make it.
         const int side = int(16 * TDpiMetricsStyle::FormFactor(f.tabs));
         // The margin of 10 pixels on each side lets the measurement catch a glyph drawn beyond
         // its rectangle, since the whole image is searched.
         QImage image(side + 20, side + 20, QImage::Format_RGB32);
         // A new QImage has uninitialized pixels, which could otherwise count as ink.
         image.fill(Qt::white);
         QStyleOption o;
         o.initFrom(f.tabs);
         o.rect = QRect(10, 10, side, side);
         QPainter p(&image);
         f.tabs->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, &p, f.tabs);
         // Painting has to be finished before the image is read.
         p.end();
         return InkExtent(image, image.rect());
       }},
      {"spin up arrow",
       [](TControlsForm& f) {
         QStyleOptionSpinBox o;
         o.initFrom(f.spin);
         o.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
         o.frame = true;
         return ArrowInk(f.spin, o, QStyle::CC_SpinBox, QStyle::SC_SpinBoxUp);
       }},
      {"scroll bar arrow",
       [](TControlsForm& f) {
         QStyleOptionSlider o;
         o.initFrom(f.bar);
         o.orientation = Qt::Horizontal;
         // The range is copied from the bar so that the rectangle is computed for the same state
         // that the bar paints.
         o.minimum = f.bar->minimum();
         o.maximum = f.bar->maximum();
         o.subControls = QStyle::SC_All;
         return ArrowInk(f.bar, o, QStyle::CC_ScrollBar, QStyle::SC_ScrollBarAddLine);
       }},
  };
  std::vector<int> at96;
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TControlsForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.CurrentPixelsPerInch(), dpi);
    for (size_t i = 0; i < std::size(glyphs); ++i) {
      SCOPED_TRACE(glyphs[i].What);
      const int ink = glyphs[i].Measure(form);
      if (dpi == 96) {
        at96.push_back(ink);
        // A glyph that is missing at 96 DPI must fail here, because 0 times 1.5 would match a
        // glyph missing at 144 as well.
        EXPECT_GT(ink, 2);
      } else {
        // The factor is 144 / 96. An arrow of 8 pixels should become 12, and 11 to 13 pass.
        EXPECT_NEAR(ink, at96[i] * 1.5, 1.5);
      }
    }
  }
}

// The dialog is a plain QDialog, not a TBaseForm, so it is scaled through the static SetDPI. The
// test goes up to 144 and back to 96 to show that the column widths return exactly.
TEST_F(DpiMetricsTest, ADialogOfOtherOriginGetsItsColumnsAndPanesScaled) {
  QDialog dialog;
  dialog.resize(400, 200);
  auto* layout = new QVBoxLayout(&dialog);
  auto* panes = new QSplitter(&dialog);
  auto* side = new QWidget(panes);
  auto* view = new QTreeView(panes);
  layout->addWidget(panes);
  QStandardItemModel model(1, 3);
  view->setModel(&model);
  // A stretched last section would take up the remaining width of the view and not keep its 90
  // pixels.
  view->header()->setStretchLastSection(false);
  const int widths[] = {120, 60, 90};
  for (int c = 0; c < 3; ++c) view->header()->resizeSection(c, widths[c]);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Set after the dialog is shown, when the splitter has its real width. The two sizes and the
  // handle add up to that width, so the splitter has no reason to redistribute them and the side
  // pane gets exactly 100.
  panes->setSizes({100, panes->width() - 100 - panes->handleWidth()});
  ASSERT_EQ(side->width(), 100);
  TDPIAwareForm::SetDPI(&dialog, 144, false);
  EXPECT_NEAR(side->width(), 150, 2) << "the side pane holds its texts";
  // The widths 120, 60 and 90 become 180, 90 and 135, with no remainder, so the comparison can be
  // exact.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(view->header()->sectionSize(c), widths[c] * 3 / 2) << c;
  EXPECT_DOUBLE_EQ(TDpiMetricsStyle::FormFactor(view), 1.5);
  TDPIAwareForm::SetDPI(&dialog, 96, false);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(view->header()->sectionSize(c), widths[c]) << c << " back";
}

// A form moved to another resolution: each control takes the sizes the style gives it there, also
// where a step too small to change the font leaves Qt nothing to notice, and back.
TEST_F(DpiMetricsTest, ControlsTakeTheStyleSizesOfEachNewResolution) {
  TBaseForm form;
  auto* layout = new QVBoxLayout(&form);
  auto* edit = new QLineEdit(&form);
  auto* tool = new QToolButton(&form);
  tool->setText(QStringLiteral("..."));
  auto* list = new QTreeView(&form);
  // The list has no model and would otherwise hide its scroll bar, whose width is checked below.
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (QWidget* w : std::initializer_list<QWidget*>{edit, tool, list}) layout->addWidget(w);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QScrollBar* bar = list->verticalScrollBar();
  // The steps to 101 and from 192 to 202 are about five percent, the small changes; 192 and the
  // return to 96 are the large ones.
  for (int dpi : {101, 192, 202, 96}) {
    SCOPED_TRACE(dpi);
    form.SetDPI(dpi, false);
    // Layouts are recomputed through posted events. Delivering them here settles the geometry
    // before it is compared with the size hints.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A line edit has a fixed vertical size policy, so the layout gives it exactly the height of
    // its hint.
    EXPECT_EQ(edit->height(), edit->sizeHint().height());
    EXPECT_GE(tool->width(), tool->sizeHint().width());
    EXPECT_GE(tool->height(), tool->sizeHint().height());
    EXPECT_EQ(bar->width(), Metric(QStyle::PM_ScrollBarExtent, bar));
  }
}

// The dialog never goes through SetDPI, so its child gets a factor of 1.0; a null widget gets the
// same factor.
TEST_F(DpiMetricsTest, ControlsOfNoScaledFormKeepTheStyleSizes) {
  QDialog dialog;
  QCheckBox check(&dialog);
  EXPECT_DOUBLE_EQ(TDpiMetricsStyle::FormFactor(&check), 1.0);
  EXPECT_DOUBLE_EQ(TDpiMetricsStyle::FormFactor(nullptr), 1.0);
}

}  // namespace
