// The shock curve editor driven like a user, alone and from the project window's button.

#include "dialogs/shock_curve_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "appframe/edit_with_buttons.h"
#include "appframe/value_grid_form.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "dialogs/app_dialogs.h"
#include "dialogs/shock_curve_file.h"
#include "drawing/graph_draw.h"
#include "foundation/globals.h"
#include "foundation/length_text.h"
#include "foundation/settings_store.h"
#include "geometry/display_units.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/log_capture.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"
#include "testsupport/queued_calls.h"

namespace {

using testsupport::ClickLater;
using testsupport::LabelTexts;
using testsupport::TModalDriver;

// Clicks the button of a message whose caption holds Caption.
void ClickCaption(QWidget* box, const QString& caption) {
  // The ampersand that marks a button's shortcut key is removed before comparing, otherwise it
  // could split the caption searched for. The click is queued, so the driver's step returns before
  // the box closes.
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
    if (b->text().remove('&').contains(caption, Qt::CaseInsensitive)) {
      QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
      return;
    }
  ADD_FAILURE() << "no button " << caption.toStdString();
  // The box is closed even though the button was not found; otherwise its modal loop would keep
  // the test waiting.
  qobject_cast<QDialog*>(box)->done(0);
}

// Like a measured curve of slope k that starts at 0. Each x is computed as i * step, so rounding
// errors do not add up. Line(60, 1, 100) has 61 points and ends at 60;6000.
TRealCollection Line(double x1, double step, double k) {
  TRealCollection c(100);
  for (int i = 0; i * step <= x1 + 1e-9; ++i) c.Add(i * step, k * i * step);
  c.CalcBounds(true);
  return c;
}

// Replaces a file of the same name, which lets the loops below reuse one name. The QFile closes
// when the function returns, so the text is on disk before the caller reads it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  QFile f(dir.filePath(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return f.fileName();
}

// Runs action, which must bring up one message; its texts.
QString MessageOf(const std::function<void()>& action) {
  // The driver has to exist before action runs, because action does not return until its message
  // has been closed. The step stores the texts first and then closes the box, as they are gone
  // afterwards.
  QString message;
  TModalDriver driver({[&](QWidget* box) {
    message = LabelTexts(box);
    qobject_cast<QDialog*>(box)->done(0);
  }});
  action();
  EXPECT_TRUE(driver.Done());
  return message;
}

class ShockCurveFormTest : public ::testing::Test {
 protected:
  // Units, the setting for falling curves and the remembered preset values outlive a single test.
  // Each is put into a known state here, so that the order of the tests does not matter.
  void SetUp() override {
    SetMetricType(mtMM);
    GlobalSettings().ShockEditorAllowRegressive = false;
    // Presets start from their defaults.
    for (int p = 0; p < kShockPresetCount; ++p)
      SettingsIni().EraseSection(ShockPresetInfo(static_cast<TShockPreset>(p)).Section);
  }
};

TEST_F(ShockCurveFormTest, EveryPresetBuildsItsCurve) {
  // The order must match TShockPreset, because p selects both the button and the preset.
  const char* buttons[] = {"bLinear", "bBiLinear", "bTrilinear", "bProgressive", "bDualAir"};
  for (int p = 0; p < kShockPresetCount; ++p) {
    SCOPED_TRACE(buttons[p]);
    TShockCurveForm form;
    TRealCollection curve = Line(60, 1, 100);
    form.Values = &curve;
    QString caption;
    // Three modal steps: press the preset's button in the editor, accept the option grid, then
    // accept the editor, which is on top again once the grid has closed. The clicks are posted for
    // later so that each step can return first.
    TModalDriver driver({[&](QWidget*) { ClickLater(&form, buttons[p]); },
                         [&](QWidget* grid) {
                           caption = grid->windowTitle();
                           // The picture is taken of this grid alone, and not before the window
                           // has its updates enabled again, or it could show an unfinished state.
                           if (p == spDualAir) {
                             QDir(QUIVERT_PICTURE_DIR).mkpath(".");
                             projectwindowtests::WaitUntil([grid] { return grid->updatesEnabled(); }, 2000);
                             grid->grab().save(QUIVERT_PICTURE_DIR "/dual_air_options.png");
                           }
                           ClickLater(grid, "bOk");
                         },
                         [&](QWidget*) { ClickLater(&form, "bOK"); }});
    ASSERT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(caption.isEmpty());
    // The editor works directly on the caller's curve and lets go of the pointer when it closes,
    // so it cannot reach the curve after that.
    EXPECT_EQ(form.Values, nullptr);
    // The stroke offered by the preset comes from the curve being edited, so accepting the
    // defaults keeps the 60 mm.
    EXPECT_NEAR(curve.XMax(), 60, 1e-9);
    EXPECT_FALSE(HasRegressiveStep(curve));
    if (p == spLinear) {
      // The rate makes the trip to display units and back, as it does through the option grid, so
      // a rounding on the way affects both sides.
      EXPECT_NEAR(curve.At(60), 60 * SpringRateFromDisplay(SpringRateToDisplay(DefaultSpringRate())), 1);
    }
    // The values are remembered in the preset's section.
    EXPECT_TRUE(
        SettingsIni().ValueExists(ShockPresetInfo(static_cast<TShockPreset>(p)).Section, "maxshockcompr"));
  }
}

TEST_F(ShockCurveFormTest, TheBiLinearRuleRefusesAChangeAtTheMaximumCompression) {
  TShockCurveForm form;
  TRealCollection curve = Line(60, 1, 100);
  form.Values = &curve;
  QString message;
  // Kept outside the steps because the grid is needed again after the refusal message, when it is
  // still open and has to be cancelled.
  TValueGridForm* grid = nullptr;
  TModalDriver driver({[&](QWidget*) { ClickLater(&form, "bBiLinear"); },
                       [&](QWidget* w) {
                         grid = qobject_cast<TValueGridForm*>(w);
                         ASSERT_NE(grid, nullptr);
                         // 60 equals the curve's maximum, the smallest value the strict rule
                         // refuses. The option is set directly, and FillGrid then brings the shown
                         // cells in line with it before OK is pressed.
                         grid->Values().SetOption("changepos", "60");
                         grid->FillGrid();
                         ClickLater(grid, "bOk");
                       },
                       [&](QWidget* box) {
                         // The refusal closes nothing but the message itself, which is why two
                         // more steps follow: one cancels the grid, the other the editor.
                         message = LabelTexts(box);
                         qobject_cast<QDialog*>(box)->done(0);
                       },
                       [&](QWidget*) { ClickLater(grid, "bCancel"); },
                       [&](QWidget*) { ClickLater(&form, "bCancel"); }});
  EXPECT_EQ(form.exec(), QDialog::Rejected);
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(message.contains("changepos < maxshockcompr")) << message.toStdString();
  EXPECT_NEAR(curve.At(60), 6000, 1e-9);  // unchanged
}

TEST_F(ShockCurveFormTest, ScaleResolutionAndMaximumCompression) {
  TShockCurveForm form;
  TRealCollection curve = Line(60, 1, 100);
  form.Values = &curve;
  form.show();
  auto* label2 = form.findChild<QLabel*>("Label2");
  auto* up = form.findChild<QToolButton*>("UpDown1Up");
  auto* down = form.findChild<QToolButton*>("UpDown1Down");
  ASSERT_TRUE(label2 && up && down);
  EXPECT_EQ(label2->text(), LengthToStr(false, false, 1));
  down->click();  // stays at 1, still resampled
  EXPECT_EQ(curve.Count(), 61);
  // The last value appears twice on purpose: at 20 the button has no higher resolution to go to
  // and must stay there.
  for (double r : {2.0, 5.0, 10.0, 20.0, 20.0}) {
    up->click();
    EXPECT_DOUBLE_EQ(GetResolution(curve), r);
    EXPECT_EQ(label2->text(), LengthToStr(false, false, r));
  }
  EXPECT_DOUBLE_EQ(curve.XMax(), 60);
  // Two presses from 20 go over 10 to 5, the resolution the next check needs.
  down->click();
  down->click();
  EXPECT_DOUBLE_EQ(GetResolution(curve), 5);
  auto* ewb = form.findChild<TEditWithButtons*>("EWB2");
  ASSERT_NE(ewb, nullptr);
  EXPECT_EQ(ewb->Text(), LengthToStr(false, false, 60));
  // At a resolution of 5 mm, 37 cannot be an end point, so the curve ends at 35.
  ewb->SetText("37");
  ewb->Button(ewbOK)->click();
  ASSERT_TRUE(testsupport::AwaitQueuedCalls());  // the press arrives from the event loop
  EXPECT_DOUBLE_EQ(curve.XMax(), 35);
  // Below 10 mm nothing changes, and the editor says so with its range.
  {
    QString told;
    // The message is awaited while the driver is alive; the press is handled from the event loop,
    // so the box may come up after click() has returned.
    TModalDriver refused(testsupport::MessageStepIf(true, &told));
    ewb->SetText("9.9");
    ewb->Button(ewbOK)->click();
    ASSERT_TRUE(testsupport::AwaitQueuedCalls());
    WAIT_TRUE(refused.Done(), 10000);
    EXPECT_TRUE(told.contains(QStringLiteral("10.0 mm")) && told.contains(QStringLiteral("500.0 mm")))
        << told.toStdString();
  }
  // The refused entry must leave the earlier 35 mm in place.
  EXPECT_DOUBLE_EQ(curve.XMax(), 35);
  EXPECT_EQ(form.GradValues()->Count() > 0, true);
  // For a person to look at.
  QDir(QUIVERT_PICTURE_DIR).mkpath(".");
  projectwindowtests::WaitUntil([&] { return form.updatesEnabled(); }, 2000);
  form.grab().save(QUIVERT_PICTURE_DIR "/shock_curve_editor.png");
  {
    // The plot is drawn into an image of its own, independent of the window's size.
    QImage plot(1000, 600, QImage::Format_ARGB32_Premultiplied);
    plot.fill(Qt::white);
    form.Graph().Draw(plot, false);
    plot.save(QUIVERT_PICTURE_DIR "/shock_curve_plot.png");
  }

  // Scale() opens its own question for the factor and blocks until it is answered, so the driver
  // that enters 2 must be ready beforehand.
  TModalDriver driver({[&](QWidget* query) {
    query->findChild<QLineEdit*>("Edit1")->setText("2");
    ClickLater(query, "bOk");
  }});
  const double before = curve.At(30);
  form.Scale();
  EXPECT_NEAR(curve.At(30), 2 * before, 1e-9);
  // The curve is declared after the form and therefore destroyed before it; closing the form here
  // ends the editing while the curve still exists.
  form.reject();
}

TEST_F(ShockCurveFormTest, LoadingFileVariantsAndSavingThem) {
  QTemporaryDir dir;
  TShockCurveForm form;
  TRealCollection curve = Line(60, 1, 100);
  form.Values = &curve;
  form.show();
  QString file;
  // Takes the place of the file dialog. The lambda holds file by reference, so assigning a new
  // name below is enough to choose the next file.
  form.AskOpenFileName = [&] { return file; };

  struct Case {
    const char* what;
    QByteArray text;
    bool loads;
    double lastX, lastY;
  };
  // Loaded curves are resampled at 1 mm. The first one ends at 20.5, is extended along its slope
  // to the next whole step and ends at 21 with about 2100.5. The last one is cut at 500 mm, where
  // its slope of 100 gives 50000.
  const Case cases[] = {
      {"header, decimal commas", "Compression;Force\r\n0,0;0,0\r\n20,5;2050,5\r\n", true, 21,
       2050.5 / 20.5 * 21},
      {"comma separators", "0.0,0.0\n10.0,1000.0\n", true, 10, 1000},
      {"beyond 500 mm", "0;0\n600;60000\n", true, 500, 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    file = WriteFile(dir, "f.csv", c.text);
    EXPECT_EQ(form.OpenAFile(), c.loads);
    EXPECT_NEAR(curve.Items().back().x, c.lastX, 1e-9);
    EXPECT_NEAR(curve.Items().back().y, c.lastY, 1e-6);
    EXPECT_DOUBLE_EQ(GetResolution(curve), 1);
  }
  // A damaged file: the message, and the curve stays.
  const TRealCollection kept = curve;
  // The second line has a number but no force, which makes the whole file invalid instead of
  // dropping that line.
  file = WriteFile(dir, "bad.csv", "0;0\n5\n10;1000\n");
  const QString message = MessageOf([&] { EXPECT_FALSE(form.OpenAFile()); });
  EXPECT_TRUE(message.contains("bad.csv")) << message.toStdString();
  EXPECT_EQ(curve.Count(), kept.Count());
  // Falling data asks first: Cancel keeps the curve, Yes loads it and allows regressive steps.
  file = WriteFile(dir, "falling.csv", "0;0\n10;1000\n20;500\n30;2000\n");
  {
    // A refusal by the user counts as not loaded: OpenAFile returns false, and neither the curve
    // nor the check box changes.
    TModalDriver driver({[&](QWidget* box) { ClickCaption(box, "Cancel"); }});
    EXPECT_FALSE(form.OpenAFile());
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_EQ(curve.Count(), kept.Count());
  auto* regressive = form.findChild<QCheckBox*>("cbRegressive");
  ASSERT_NE(regressive, nullptr);
  EXPECT_FALSE(regressive->isChecked());
  {
    // Loading falling data switches the check box on as well, since the curve would otherwise
    // contradict the setting.
    TModalDriver driver({[&](QWidget* box) { ClickCaption(box, "Yes"); }});
    EXPECT_TRUE(form.OpenAFile());
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_TRUE(regressive->isChecked());
  EXPECT_TRUE(HasRegressiveStep(curve));
  regressive->setChecked(false);  // the falling points go
  EXPECT_FALSE(HasRegressiveStep(curve));

  // Save at the curve's resolution and read the file back.
  TRealCollection saved = Line(50, 2, 30);
  // The form stays open and is pointed at another curve, so Save must write the curve that Values
  // holds at that moment.
  form.Values = &saved;
  const QString out = dir.filePath("out.csv");
  form.AskSaveFileName = [&] { return out; };
  form.Save();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Splitting at the line feed leaves the carriage return on each line, so the comparisons below
  // check the line ends too.
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_EQ(lines.size(), 27);  // 26 lines and the empty rest after the last CR LF
  EXPECT_EQ(lines[0], "0.000;0.000\r");
  // The last of 26 lines: index 25 at 2 mm per step is 50 mm, with a force of 30 * 50 = 1500.
  EXPECT_EQ(lines[25], "50.000;1500.000\r");
  form.reject();
}

// The paste button reads the clipboard's text as a shock-curve file, whatever line ends the program
// that copied it used; text without a curve is refused in the "LoadError" message naming the paste.
TEST_F(ShockCurveFormTest, PasteTakesTheCurveFromTheClipboard) {
  TShockCurveForm form;
  TRealCollection curve = Line(60, 1, 100);
  form.Values = &curve;
  form.show();
  auto* paste = form.findChild<QPushButton*>("bPaste");
  ASSERT_NE(paste, nullptr);
  struct Case {
    const char* what;
    QString text;
    bool loads;
    double lastX, lastY;
  };
  // The order matters, because one curve runs through all cases. The last successful paste ends at
  // 30;600, and the two refused texts after it expect exactly those values as proof that nothing
  // was changed.
  const Case cases[] = {
      {"CR LF, header, decimal commas", "Compression;Force\r\n0,0;0,0\r\n20,5;2050,5\r\n", true, 21,
       2050.5 / 20.5 * 21},
      {"line feeds only", "0;0\n10;1000\n", true, 10, 1000},
      {"carriage returns only", "0 0\r30 600\r", true, 30, 600},
      {"no numbers", "force\ncompression\n", false, 30, 600},
      {"one line", "0;0 10;1000", false, 30, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QGuiApplication::clipboard()->setText(c.text);
    QString message;
    {
      // A message is expected just for the refused texts; for the others the driver has no step to
      // wait for.
      testsupport::TModalDriver driver(testsupport::MessageStepIf(!c.loads, &message));
      QTest::mouseClick(paste, Qt::LeftButton);
      EXPECT_TRUE(driver.Done());
    }
    // The flag has to follow each paste, so a refusal after a success must reset it.
    EXPECT_EQ(form.DataLoaded, c.loads);
    if (!c.loads) {
      EXPECT_TRUE(message.contains("Paste") && message.contains("could not be")) << message.toStdString();
    }
    EXPECT_NEAR(curve.Items().back().x, c.lastX, 1e-9);
    EXPECT_NEAR(curve.Items().back().y, c.lastY, 1e-6);
  }
  // The clipboard belongs to the whole session, so the text is not left behind for other tests.
  QGuiApplication::clipboard()->clear();
  form.reject();
}

TEST_F(ShockCurveFormTest, ValuesNoShockCanHaveAreRefusedWithTheReason) {
  QTemporaryDir dir;
  TShockCurveForm form;
  TRealCollection curve = Line(60, 1, 100);
  const TRealCollection kept = curve;
  form.Values = &curve;
  form.show();
  QString file;
  form.AskOpenFileName = [&] { return file; };
  // Each text is paired with the part of the message that gives its reason. In the second case the
  // excessive length is not in the last line, so the check must look at all points. The NaN lines
  // do not begin with a digit and are passed over like a header, which leaves no data at all.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"0;0\n3e9;10\n", "3e+09 mm"},       {"3e9;0\n3e9;100\n10;5\n", "3e+09 mm"},
      {"0;0\n10;2e9\n", "2e+09 N"},        {"600;0\n700;100\n", "starts at 600 mm"},
      {"NaN;0\nNaN;100\n", "two numbers"}, {"compression;force\n", "two numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    file = WriteFile(dir, "f.csv", c.text);
    // A new capture for each case, so a reason logged for an earlier file cannot satisfy the
    // check.
    testsupport::TLogCapture log;
    const QString message = MessageOf([&] { EXPECT_FALSE(form.OpenAFile()); });
    // Told as a shock curve, never as a bike, on screen and in the log.
    EXPECT_TRUE(message.contains("The shock curve \"f.csv\" could not be loaded") &&
                message.contains(c.reason))
        << message.toStdString();
    EXPECT_FALSE(message.contains("bike", Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_TRUE(log.Text().contains("f.csv") && log.Text().contains(c.reason)) << log.Text().toStdString();
    // The first point and the count together show that the refused file neither replaced nor
    // shifted the curve.
    EXPECT_EQ(curve.Items().front().x, kept.Items().front().x);
    EXPECT_EQ(curve.Count(), kept.Count());
  }
  form.reject();
}

TEST_F(ShockCurveFormTest, ASaveThatDoesNotFitKeepsTheOldFileAndSaysSo) {
  QTemporaryDir dir;
  TShockCurveForm form;
  TRealCollection curve = Line(200, 1, 1234.5678);  // 201 lines, well over 1000 bytes
  form.Values = &curve;
  form.show();
  const QString out = WriteFile(dir, "curve.csv", "0.000;0.000\r\n10.000;100.000\r\n");
  form.AskSaveFileName = [&] { return out; };
  const QString message = MessageOf([&] {
    // The limit is in force while Save runs and ends with this block, so the checks below read the
    // folder under normal conditions.
    testsupport::TFileSizeLimit full(1000);
    form.Save();
  });
  EXPECT_TRUE(message.contains("curve.csv")) << message.toStdString();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Byte for byte the old content: a write that stopped halfway through must not have touched the
  // existing file.
  EXPECT_EQ(f.readAll(), QByteArray("0.000;0.000\r\n10.000;100.000\r\n"));
  // No partly written helper file may remain beside it either.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"curve.csv"}));
  form.reject();
}

// The plot's texts follow the form's resolution: at a forced DPI when shown, and when the form
// moves to a monitor of another resolution.
TEST_F(ShockCurveFormTest, ThePlotsTextsFollowTheFormsDPI) {
  // Restores the normal start options in its destructor, so this also happens when an ASSERT ends
  // the test early. It is declared before the form and therefore runs after the form is gone.
  struct TForcedDpiReset {
    ~TForcedDpiReset() { TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")}); }
  } reset;
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=144")});
  TShockCurveForm form;
  TRealCollection curve = Line(60, 1, 100);
  form.Values = &curve;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.Graph().FontDPI, 144);
  // The values go up and down, and each differs from the one before, so a font resolution that is
  // not updated is noticed every time.
  for (int dpi : {120, 192, 96}) {
    SCOPED_TRACE(dpi);
    form.SetDPI(dpi, true);
    EXPECT_EQ(form.Graph().FontDPI, dpi);
  }
  form.reject();
}

// Each axis, caption and hint of the editor's plot is in the unit of its numbers: the compression
// in the user's length unit, the gradient (a table of N per mm) in N per that unit.
TEST_F(ShockCurveFormTest, EachAxisCaptionAndHintNamesTheUnitOfItsNumbers) {
  // The destructor sets millimetres again even if an ASSERT returns from the middle of the loop.
  struct TUnitReset {
    ~TUnitReset() { SetMetricType(mtMM); }
  } reset;
  const struct {
    TMetricType Type;
    const char* Symbol;
    double MMPerUnit;
  } units[] = {{mtMM, "mm", 1}, {mtCM, "cm", 10}, {mtInch, "in", 25.4}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.Symbol);
    SetMetricType(u.Type);
    const QString sym = QString::fromLatin1(u.Symbol);
    TShockCurveForm form;
    TRealCollection curve = Line(60, 1, 100);  // 100 N/mm all along
    form.Values = &curve;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TGraphDraw& g = form.Graph();
    EXPECT_EQ(g.XAxle, "Compression [" + sym + "]");
    // The gradient is found by its group, as its place in the list is not fixed here; the null
    // check below catches a plot without one.
    const TGraphItem* gradient = nullptr;
    for (int n = 0; n < g.ValuesCount(); ++n)
      if (g.Item(n).Group == ggTwo) gradient = &g.Item(n);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->YAxleDim, "[N/" + sym + "]");
    QImage picture(900, 500, QImage::Format_ARGB32_Premultiplied);
    // Drawing comes first, because the area and the text pieces read below are those of the last
    // drawing.
    g.Draw(picture, false);
    const QRect area = g.LastDrawAreaRect();
    // 100 N/mm in the unit of the caption: 1000 N/cm or 2540 N/in.
    const double rate = 100 * u.MMPerUnit;
    // The right axis spans the gradient in the caption's unit; the X axis the 60 mm.
    double rightMax = 0, xMax = 0;
    const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?"));
    for (const TGraphTextPiece& t : g.Texts()) {
      const QRegularExpressionMatch n = number.match(t.s);
      if (!t.visible || !n.hasMatch()) continue;
      const double v = n.captured(0).toDouble();
      // The axis a number belongs to is told by its position: to the right of the plot area it is
      // the gradient's, below the area the compression's. The largest number of each stands for
      // the end of that axis.
      if (t.R.left() > area.right()) rightMax = std::max(rightMax, v);
      if (t.R.top() > area.bottom()) xMax = std::max(xMax, v);
    }
    // The axis may end on a round number above the rate, so up to half as much again is accepted.
    // Numbers left in N/mm would still fail for centimetres, where 100 is far below the 1000
    // required.
    EXPECT_GE(rightMax, rate * 0.999);
    EXPECT_LT(rightMax, rate * 1.5);
    // The 60 mm must appear as 6 cm or about 2.36 inch.
    EXPECT_GE(xMax, 60 / u.MMPerUnit * 0.999);
    EXPECT_LT(xMax, 60 / u.MMPerUnit * 1.5);
    // The hint at 30 mm, away from the force curve's points, reads the gradient in the same unit.
    const QString hint = g.HandleMouseMove(g.XToPixel(30), area.top() + 2, Qt::NoModifier).Hint;
    // Takes the number and the unit from the hint separately, so that a correct unit beside an
    // unconverted value is still caught.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("gradient: ([0-9.]+) (\\S+)")).match(hint);
    ASSERT_TRUE(m.hasMatch()) << hint.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), rate, rate * 1e-3) << hint.toStdString();
    EXPECT_EQ(m.captured(2), "[N/" + sym + "]") << hint.toStdString();
    EXPECT_TRUE(hint.startsWith("Compression [" + sym + "]: ")) << hint.toStdString();
    form.reject();
  }
}

// The project window's shock-curve button through the program's dialogs.
class ShockCurveButtonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    SetMetricType(mtMM);
    SettingsIni().EraseSection(ShockPresetInfo(spLinear).Section);
    // The project windows reach their dialogs through this global pointer, which must be set
    // before a button is triggered.
    SetProjectDialogs(&fDialogs);
  }
  void TearDown() override {
    // fDialogs dies with the fixture, so the global pointer is cleared first. The windows are then
    // deleted from the last to the first, so that the remaining indices stay valid while the list
    // shrinks.
    SetProjectDialogs(nullptr);
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  TAppDialogs fDialogs;
};

TEST_F(ShockCurveButtonTest, OKMakesOneUndoStepAndCancelNone) {
  TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  projectwindowtests::WaitUntil([w] { return !w->UpdatingBike(); });
  QAction* button = w->Command(pcShockEdit);
  ASSERT_NE(button, nullptr);
  // A computed spring has no curve of the user's to edit.
  ASSERT_NE(w->Bike()->Shock.ShockType, stCustom);
  EXPECT_FALSE(button->isEnabled());
  // The change of type is an undo step of its own, which is why the levels are counted after it.
  w->UpdateWithUndo(
      0, [w] { w->Bike()->Shock.ShockType = stCustom; }, false);
  projectwindowtests::Settle(w);
  ASSERT_TRUE(button->isEnabled());
  // A copy, since the bike's own curve is about to be edited.
  const TRealCollection original = w->Bike()->ShockCurve;
  const int levels = w->UndoLevelCount();
  // Plays one visit to the editor: build a linear curve of 40 mm, then close with the given
  // button. Both visits do the same work up to that point, so the difference in the undo list
  // comes from the closing alone.
  const auto run = [&](const char* close) {
    TShockCurveForm* form = fDialogs.ShockCurveForm();
    TModalDriver driver({[&](QWidget*) { ClickLater(form, "bLinear"); },
                         [&](QWidget* grid) {
                           auto* g = qobject_cast<TValueGridForm*>(grid);
                           g->Values().SetOption("maxshockcompr", "40");
                           g->FillGrid();
                           ClickLater(grid, "bOk");
                         },
                         [&](QWidget*) { ClickLater(form, close); }});
    button->trigger();
    EXPECT_TRUE(driver.Done());
  };
  // The preset was already applied in the editor, yet Cancel must leave the bike with neither a
  // new curve nor an undo step.
  run("bCancel");
  EXPECT_EQ(w->UndoLevelCount(), levels);
  EXPECT_EQ(w->Bike()->ShockCurve.Count(), original.Count());
  run("bOK");
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  EXPECT_NEAR(w->Bike()->ShockCurve.XMax(), 40, 1e-9);
  // A single undo has to bring back the whole former curve, whatever was done inside the editor.
  w->Undo();
  EXPECT_EQ(w->Bike()->ShockCurve.Count(), original.Count());
}

// The shipped samples reach the editor: "Shock curve..." is open for the sample with a custom
// curve alone, and shows that curve.
TEST_F(ShockCurveButtonTest, TheShippedSampleWithACustomCurveOpensItInTheEditor) {
  // Counts the samples that reached the editor, so the test cannot pass by finding none.
  int custom = 0;
  for (const QString& file : projectwindowtests::SampleBikeFiles()) {
    SCOPED_TRACE(file.toStdString());
    TProjectWindow* w = projectwindowtests::OpenShownWindow(file);
    ASSERT_NE(w, nullptr);
    projectwindowtests::Settle(w);
    QAction* button = w->Command(pcShockEdit);
    ASSERT_NE(button, nullptr);
    const bool isCustom = w->Bike()->Shock.ShockType == stCustom;
    EXPECT_EQ(button->isEnabled(), isCustom);
    if (isCustom) {
      ++custom;
      const TRealCollection curve = w->Bike()->ShockCurve;
      ASSERT_GT(curve.Count(), 1);
      // -1 cannot be a number of points, so a step that never ran or a form without a curve fails
      // the comparison.
      int shown = -1;
      TModalDriver driver({[&](QWidget* modal) {
        auto* form = qobject_cast<TShockCurveForm*>(modal);
        ASSERT_NE(form, nullptr);
        // Read while the editor is open, because the form no longer holds the curve after closing.
        shown = form->Values ? form->Values->Count() : -1;
        ClickLater(form, "bCancel");
      }});
      button->trigger();
      EXPECT_TRUE(driver.Done());
      EXPECT_EQ(shown, curve.Count());
    }
    delete w;
  }
  EXPECT_EQ(custom, 1);
}

}  // namespace
