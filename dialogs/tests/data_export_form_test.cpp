/*
 * Drives the export dialog as a user would, against a sample project window and without its modal
 * loop. The fixture clears the stored settings, points the global export folder at a temporary
 * directory and gives the form the window and its bike. A form test then sets the mode flags and
 * the export kind, shows the form, changes controls found by object name and triggers Save or
 * Cancel. Outcomes are read back from the list of written files, the collected error messages, the
 * settings store and the folder itself. One test without a form checks the size and scale
 * arithmetic those choices rest on.
 */
#include "dialogs/data_export_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "appframe/dpi_aware_form.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/export_sizes.h"
#include "dialogs/export_writers.h"
#include "dialogs/radio_group.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "platform/registry.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "testsupport/modal_watch.h"
#include "testsupport/qt_wait.h"

namespace {

// Finds a control by class and object name, so renaming a control in the form shows up here when
// the tests run, not when they compile. A miss is recorded with the name that was asked for, and
// null still goes back to the caller.
template <class T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

TEST(ExportSizes, WorkedExamplesAndScales) {
  struct Case {
    double W, H, Q;
    QSize Want;
  };
  // The bike's extents times the scale get 5 percent more room and are then widened or heightened
  // to 4:3. For 1600x1400 the height decides: 1400 * 1.05 = 1470, and 1470 * 4 / 3 = 1960. For
  // 2400x1000 at 0.5 the width decides: 1200 * 1.05 = 1260, and 1260 * 3 / 4 = 945.
  for (const Case& c : std::vector<Case>{{1600, 1400, 1.0, {1960, 1470}},
                                         {2400, 1000, 0.5, {1260, 945}},
                                         // a wide bike: the width decides, the height follows 3:4
                                         {2000, 800, 1.0, {2100, 1575}}}) {
    EXPECT_EQ(FrameSizeForExtents(c.W, c.H, c.Q), c.Want) << c.W << "x" << c.H;
  }
  // A scale is pixels per millimetre, so 2 mm to 1 pixel gives 0.5. An inch entry is divided by
  // 25.4, and an entry of 0 mm falls back to 1.0 where a division would have no result.
  EXPECT_DOUBLE_EQ(ZoomEntryScale(QStringLiteral("2 mm : 1 pixel"), false), 0.5);
  EXPECT_DOUBLE_EQ(ZoomEntryScale(QStringLiteral("1 mm : 1 pixel"), false), 1.0);
  EXPECT_DOUBLE_EQ(ZoomEntryScale(QStringLiteral("1\" : 20 pixel"), true), 20 / 25.4);
  EXPECT_DOUBLE_EQ(ZoomEntryScale(QStringLiteral("0 mm : 3 pixel"), false), 1.0);
  // Entry 3 names a scale, so the list shrinks to the one size computed from the extents, while
  // entry 0 offers three sizes. With the last flag set only 640x480 is left, the same list the
  // form shows for a protected bike.
  EXPECT_EQ(FrameSizeItems(3, QStringLiteral("1 mm : 1 pixel"), false, 1600, 1400, false),
            QStringList{QStringLiteral("1960x1470")});
  EXPECT_EQ(FrameSizeItems(0, QString(), false, 1600, 1400, false).size(), 3);
  EXPECT_EQ(FrameSizeItems(1, QString(), false, 1600, 1400, true), QStringList{QStringLiteral("640x480")});
  // Text after the numbers is ignored, which lets list entries carry a remark. Text without a size
  // gives an empty QSize.
  EXPECT_EQ(ParseFrameSize(QStringLiteral("1280x720 (HD)")), QSize(1280, 720));
  EXPECT_TRUE(ParseFrameSize(QStringLiteral("HD")).isEmpty());
}

class DataExportFormTest : public projectwindowtests::SampleWindowTest {
 protected:
  // The section and the older registry key go first, so that choices saved by an earlier test
  // cannot pass for defaults. The form gets its window and bike only after the base class has run
  // its own set-up.
  void SetUp() override {
    SettingsIni().EraseSection(QStringLiteral("Export"));
    TRegistry().DeleteKey(QStringLiteral("Software\\Quivert2013\\Export\\Ombrel"));
    SampleWindowTest::SetUp();
    GlobalSettings().ExportDir = dir.path() + u'/';
    form.PrjW = w;
    form.Bike = w->Bike();
    form.OnError = [this](const QString& m) { errors << m; };
  }
  // The form points at the window and its bike, so it is hidden before the base class tears down.
  void TearDown() override {
    form.hide();
    SampleWindowTest::TearDown();
  }
  // The export kind is set before the form is shown, because showing it is what picks the pages
  // and fills the controls. Handling the pending events lets work queued by the show finish before
  // a test reads a control.
  void Show(TDataExportFormat f) {
    form.SaveFormat = f;
    form.show();
    QCoreApplication::processEvents();
  }

  QTemporaryDir dir;
  TDataExportForm form;
  // Declared after the form it points to, so it is destroyed before the form.
  testsupport::TShownByTest shown{&form};  // a modal form, shown without its loop
  QStringList errors;
};

TEST_F(DataExportFormTest, FirstShowGivesTheDefaults) {
  Show(sfImage);
  EXPECT_TRUE(Child<QRadioButton>(form, "rbJPEG")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "bCurves")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "bFrame")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(form, "eStep")->text(), QStringLiteral("10"));
  EXPECT_EQ(Child<QComboBox>(form, "cbZoom")->currentIndex(), 0);
  EXPECT_EQ(Child<TRadioGroup>(form, "rgRes1")->ItemIndex(), 1);
  EXPECT_EQ(Child<TRadioGroup>(form, "rgRes2")->Text(), QStringLiteral("800x600"));
  EXPECT_EQ(Child<QScrollBar>(form, "sbAnimSpeed")->value(), 5);
  EXPECT_EQ(Child<QComboBox>(form, "cbZoom")->count(), 4);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Export"));
}

TEST_F(DataExportFormTest, OKWritesTheSectionAndCancelDoesNot) {
  Show(sfImage);
  Child<QCheckBox>(form, "cbThick")->setChecked(true);
  Child<QLineEdit>(form, "eStep")->setText(QStringLiteral("25"));
  Child<QPushButton>(form, "bCancel")->click();
  EXPECT_TRUE(form.Aborted());
  // JPEGChecked serves as the marker for the whole section: as long as it is absent, nothing has
  // been saved.
  EXPECT_FALSE(SettingsIni().ValueExists(QStringLiteral("Export"), QStringLiteral("JPEGChecked")));
  // Nothing to export: only the settings are written.
  Show(sfImage);
  Child<QCheckBox>(form, "cbThick")->setChecked(true);
  Child<QCheckBox>(form, "bCurves")->setChecked(false);
  Child<QCheckBox>(form, "bFrame")->setChecked(false);
  // Save is available only while curves or frames are chosen; turning one of them back on enables
  // it again.
  EXPECT_FALSE(Child<QPushButton>(form, "bSave")->isEnabled());
  Child<QCheckBox>(form, "bFrame")->setChecked(true);
  EXPECT_TRUE(Child<QPushButton>(form, "bSave")->isEnabled());
  // A wide step keeps the number of frames small, since this Save really writes the pictures.
  Child<QLineEdit>(form, "eStep")->setText(QStringLiteral("100"));
  form.bSaveClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The fallback passed to each read differs from the value expected, so a key that was never
  // written fails the check as well.
  EXPECT_TRUE(SettingsIni().ReadBool(QStringLiteral("Export"), QStringLiteral("ThickChecked"), false));
  EXPECT_FALSE(SettingsIni().ReadBool(QStringLiteral("Export"), QStringLiteral("CurvesChecked"), true));
  EXPECT_EQ(SettingsIni().ReadString(QStringLiteral("Export"), QStringLiteral("StepText"), QString()), "100");
  EXPECT_FALSE(form.Written().isEmpty());
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  // The export flag is down again.
  EXPECT_FALSE(w->View().Settings().Exporting);
}

TEST_F(DataExportFormTest, AnOlderVersionsSettingsAreReadWhenTheSectionHasNone) {
  TRegistry reg;
  const QString key = QStringLiteral("Software\\Quivert2013\\Export\\Ombrel\\DataExportForm");
  // The older layout keeps one text value per control property, named "control.property", with
  // True and False spelled out.
  reg.WriteString(key, QStringLiteral("bCurves.Checked"), QStringLiteral("False"));
  reg.WriteString(key, QStringLiteral("eStep.Text"), QStringLiteral("5"));
  reg.WriteString(key, QStringLiteral("cbHideGrid.Checked"), QStringLiteral("True"));
  // No control has this name; the entry must be passed over without disturbing the others.
  reg.WriteString(key, QStringLiteral("cSomethingGone.Checked"), QStringLiteral("True"));
  Show(sfImage);
  EXPECT_FALSE(Child<QCheckBox>(form, "bCurves")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "cbHideGrid")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(form, "eStep")->text(), QStringLiteral("5"));
  form.hide();
  // Once the section has its values, the older key is left alone.
  SettingsIni().WriteBool(QStringLiteral("Export"), QStringLiteral("JPEGChecked"), true);
  Show(sfImage);
  // The single JPEGChecked value is enough to count as a filled section. The registry still holds
  // False and 5, yet the controls show their defaults, checked and 10.
  EXPECT_TRUE(Child<QCheckBox>(form, "bCurves")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(form, "eStep")->text(), QStringLiteral("10"));
}

TEST_F(DataExportFormTest, DataPageAloneAndCSVSettings) {
  Show(sfText);
  auto* pages = Child<QTabWidget>(form, "PageControl1");
  EXPECT_EQ(pages->currentIndex(), 1);
  EXPECT_FALSE(pages->isTabVisible(0));
  // The picture page is hidden for a data export, and asking for it leaves the data page current.
  pages->setCurrentIndex(0);
  EXPECT_EQ(pages->currentIndex(), 1);
  auto* list = Child<QListWidget>(form, "clWhat");
  Child<QPushButton>(form, "bCSVNone")->click();
  // The rows follow the order of TCSVExportContent: row 0 comes back as ccGeometry and row 8 as
  // ccAntirise. Other tests pick tables by row number too, so a kind inserted in the middle shifts
  // them all.
  list->item(0)->setCheckState(Qt::Checked);
  list->item(8)->setCheckState(Qt::Checked);
  TCSVExportSettings s;
  form.GetCSVSettings(s);
  EXPECT_TRUE(s.Content.Contains(ccGeometry));
  EXPECT_TRUE(s.Content.Contains(ccAntirise));
  for (TCSVExportContent c : {ccForces, ccShockCompression, ccLevRatio, ccAPRad, ccNatFreq})
    EXPECT_FALSE(s.Content.Contains(c));
  EXPECT_EQ(s.ColWidth, 10);
  EXPECT_EQ(s.DecimalSign, QChar(u'.'));
  EXPECT_EQ(s.Step, 10);
}

TEST_F(DataExportFormTest, ProtectedBikeHasFewerScalesAndSizes) {
  w->Bike()->Protection = plHideValues;
  Show(sfImage);
  EXPECT_EQ(Child<QComboBox>(form, "cbZoom")->count(), 3);
  EXPECT_EQ(Child<TRadioGroup>(form, "rgRes2")->Items(), QStringList{QStringLiteral("640x480")});
  // Data tables of a protected bike are refused with a message.
  form.hide();
  // The form is shown again for the data tables, and the refusal comes only on Save, as one
  // message and no file.
  Show(sfText);
  form.bSaveClick();
  EXPECT_TRUE(form.Written().isEmpty());
  EXPECT_EQ(errors.size(), 1);
  w->Bike()->Protection = plNone;
}

TEST_F(DataExportFormTest, AScaleEntryComputesTheOneFrameSize) {
  Show(sfImage);
  auto* zoom = Child<QComboBox>(form, "cbZoom");
  zoom->setCurrentIndex(3);
  double xm = 0, ym = 0, xx = 0, yx = 0;
  w->Bike()->GetBounds(xm, ym, xx, yx, true, false);
  // Entry 3 has a scale of 1.0, so the expected frame comes straight from the bike's bounds. The
  // size in the list and the scale handed to the writers must agree, or the bike would not fit its
  // picture.
  const QSize want = FrameSizeForExtents(xx - xm, yx - ym, 1.0);
  auto* sizes = Child<TRadioGroup>(form, "rgRes2");
  ASSERT_EQ(sizes->Items().size(), 1);
  EXPECT_EQ(ParseFrameSize(sizes->Text()), want);
  EXPECT_EQ(form.PageOptions().Scale, 1.0);
  // DXF: no size list, no grid choice.
  Child<QRadioButton>(form, "rbDXF")->setChecked(true);
  EXPECT_FALSE(sizes->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(form, "cbHideGrid")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(form, "bCurves")->isEnabled());
}

TEST_F(DataExportFormTest, CSVOnlyModeEditsTheSettingsAndNothingElse) {
  form.CSVConfigOnlyMode = true;
  TCSVExportSettings cs;
  // A step other than the default of 10, so that reading 3 back at the end proves the value went
  // through the form.
  cs.Step = 3;
  cs.Content.Include(ccChainGrowth);
  cs.FileType = ctTXT;
  form.SetCSVSettings(cs);
  Show(sfText);
  auto* list = Child<QListWidget>(form, "clWhat");
  EXPECT_EQ(list->item(5)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  const QString exportDir = GlobalSettings().ExportDir;
  QTemporaryDir other;
  // Stands in for the folder dialog. It refers to a local directory and is called only within this
  // test.
  form.ChooseFolder = [&](const QString&) { return other.path(); };
  form.bChDirClick();
  // In this mode the chosen folder goes into the form's own table settings, with a closing slash
  // added, and the global export folder keeps its value.
  EXPECT_EQ(form.CSS.ResDir, other.path() + u'/');
  EXPECT_EQ(GlobalSettings().ExportDir, exportDir);
  form.bSaveClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.Written().isEmpty());
  // Save accepts the dialog, but neither a table nor the Export section is written; the caller
  // fetches the result with GetCSVSettings.
  EXPECT_TRUE(QDir(other.path()).isEmpty());
  EXPECT_FALSE(SettingsIni().ValueExists(QStringLiteral("Export"), QStringLiteral("JPEGChecked")));
  TCSVExportSettings back;
  form.GetCSVSettings(back);
  EXPECT_EQ(back.Step, 3);
  EXPECT_EQ(back.FileType, ctTXT);
  EXPECT_EQ(back.ResDir, other.path() + u'/');
}

// Save into an export folder that is gone asks for a folder first and writes there; a choice
// given up writes nothing and keeps the dialog open. In CSV-only mode Save only closes.
TEST_F(DataExportFormTest, SaveIntoAMissingFolderAsksForOneFirst) {
  struct Case {
    const char* Name;
    bool CSVOnly;
    bool Choose;
  };
  for (const Case& c :
       {Case{"chosen", false, true}, Case{"given up", false, false}, Case{"CSV only", true, true}}) {
    SCOPED_TRACE(c.Name);
    const QString gone = dir.filePath(QStringLiteral("gone/"));
    GlobalSettings().ExportDir = gone;
    form.CSVConfigOnlyMode = c.CSVOnly;
    // Both places that can name the folder point at the missing one, so each mode meets it
    // whichever it reads.
    form.CSS.ResDir = gone;
    Show(sfText);
    Child<QPushButton>(form, "bCSVNone")->click();
    // Exactly one table is chosen, which is why one written file is expected further down.
    Child<QListWidget>(form, "clWhat")->item(3)->setCheckState(Qt::Checked);
    QTemporaryDir chosen;
    QStringList asked;
    form.ChooseFolder = [&](const QString& start) {
      asked << start;
      // An empty string is how the chooser reports that the user gave up.
      return c.Choose ? chosen.path() : QString();
    };
    form.bSaveClick();
    // The form outlives the loop's locals and serves the next case too. The mode and the chooser,
    // which refers to those locals, are therefore reset before any check can leave the test.
    form.CSVConfigOnlyMode = false;
    form.ChooseFolder = nullptr;
    EXPECT_EQ(asked, c.CSVOnly ? QStringList() : QStringList{gone});
    EXPECT_FALSE(QFileInfo::exists(gone));
    // Only the case that gives up keeps the dialog open. The CSV-only case has Choose set merely
    // so that this line expects it closed; its chooser is never asked.
    EXPECT_EQ(form.isVisible(), !c.Choose);
    if (c.Choose && !c.CSVOnly) {
      EXPECT_EQ(GlobalSettings().ExportDir, chosen.path() + u'/');
      ASSERT_EQ(form.Written().size(), 1);
      EXPECT_EQ(QFileInfo(form.Written().first()).absolutePath(), QDir(chosen.path()).absolutePath());
    } else {
      EXPECT_TRUE(QDir(chosen.path()).isEmpty());
    }
    form.hide();
  }
  EXPECT_TRUE(errors.isEmpty());
}

// The open-folder button shows its picture and opens the folder the export goes to.
TEST_F(DataExportFormTest, TheOpenFolderButtonOpensTheExportFolder) {
  QStringList opened;
  form.OpenFolder = [&](const QString& folder) { opened << folder; };
  for (bool csvOnly : {false, true}) {
    SCOPED_TRACE(csvOnly);
    form.CSVConfigOnlyMode = csvOnly;
    // Given without a closing slash, while the folder expected at the end has one: the form adds
    // it before opening.
    form.CSS.ResDir = dir.filePath(QStringLiteral("tables"));
    Show(csvOnly ? sfText : sfImage);
    auto* open = Child<QPushButton>(form, "bOpenFolder");
    EXPECT_FALSE(open->icon().isNull());
    open->click();
    form.hide();
  }
  form.CSVConfigOnlyMode = false;
  EXPECT_EQ(opened, (QStringList{dir.path() + u'/', dir.filePath(QStringLiteral("tables/"))}));
}

TEST_F(DataExportFormTest, DataTablesAreWrittenIntoTheFolder) {
  Show(sfText);
  Child<QPushButton>(form, "bCSVNone")->click();
  Child<QListWidget>(form, "clWhat")->item(3)->setCheckState(Qt::Checked);
  form.bSaveClick();
  ASSERT_EQ(form.Written().size(), 1);
  EXPECT_TRUE(form.Written().first().endsWith(QStringLiteral("_LeverageRatio.csv")));
  // Going through absolutePath on both sides drops the closing slash of the export folder, so only
  // the directory itself is compared.
  EXPECT_EQ(QFileInfo(form.Written().first()).absolutePath(), QDir(dir.path()).absolutePath());
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DataExportFormTest, CurvePicturesHaveTheSizeTheirEntryReads) {
  Show(sfImage);
  // Without frames every written file is a curve picture, so all of them can be held to one size.
  Child<QCheckBox>(form, "bFrame")->setChecked(false);
  auto* sizes = Child<TRadioGroup>(form, "rgRes1");
  ASSERT_EQ(sizes->Items().size(), 3);
  // The entry's text and the size used for writing come from different places; this ties them
  // together for each index.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ParseFrameSize(sizes->Items()[i]), CurvePictureSize(i)) << i;
  EXPECT_TRUE(sizes->Items()[1].startsWith(QStringLiteral("800x600")));
  sizes->SetItemIndex(0);
  form.bSaveClick();
  ASSERT_FALSE(form.Written().isEmpty()) << errors.join(u'\n').toStdString();
  for (const QString& f : form.Written()) EXPECT_EQ(QImage(f).size(), QSize(640, 480)) << f.toStdString();
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DataExportFormTest, DrawingsAreOfFramesAndOfferNoCurves) {
  for (TDataExportFormat f : {sfDXF, sfSVG}) {
    Show(f);
    EXPECT_FALSE(Child<QCheckBox>(form, "bCurves")->isEnabled());
    Child<QLineEdit>(form, "eStep")->setText(QStringLiteral("200"));  // the start and full travel
    form.bSaveClick();
    const QString ext = f == sfDXF ? QStringLiteral(".dxf") : QStringLiteral(".svg");
    ASSERT_FALSE(form.Written().isEmpty()) << errors.join(u'\n').toStdString();
    for (const QString& file : form.Written()) {
      EXPECT_TRUE(file.endsWith(ext)) << file.toStdString();
      EXPECT_TRUE(file.contains(QStringLiteral("_frame_"))) << file.toStdString();
    }
  }
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DataExportFormTest, EveryTableThatCouldNotBeWrittenIsTold) {
  Show(sfText);
  Child<QPushButton>(form, "bCSVNone")->click();
  Child<QListWidget>(form, "clWhat")->item(2)->setCheckState(Qt::Checked);  // shock compression
  Child<QListWidget>(form, "clWhat")->item(3)->setCheckState(Qt::Checked);  // leverage ratio
  // A link named like one table: nothing is written through it, and the message names it.
  TExportRun names(*w, dir.path());
  // A run built on the same window gives the name the dialog will use, so the link sits exactly
  // where the table would go.
  const QString linked = names.Target(QStringLiteral("_LeverageRatio.csv"));
  const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.csv"));
  // The link's target does not exist yet. If the export followed the link, elsewhere.csv would
  // appear, which the check below would notice.
  ASSERT_TRUE(QFile::link(elsewhere, linked));
  form.bSaveClick();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QFileInfo(linked).fileName())) << errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(elsewhere));
  // The shock compression table was chosen as well and its name was free, yet it is not listed as
  // written either.
  EXPECT_TRUE(form.Written().isEmpty());

  // No table chosen is told too, not passed over.
  errors.clear();
  Show(sfText);
  Child<QPushButton>(form, "bCSVNone")->click();
  form.bSaveClick();
  EXPECT_EQ(errors.size(), 1);
}

// The movie's speed bar, shown after the form has its size, keeps the page's margin below it at
// the designed resolution and at a forced larger one.
TEST_F(DataExportFormTest, TheSpeedBarKeepsThePagesMarginAtEveryResolution) {
  // The forced resolution belongs to the whole process. The guard puts it back even when an ASSERT
  // leaves the test early, so later tests are not laid out at 192 dpi.
  const auto back = qScopeGuard([] {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
  });
  for (const auto& [dpi, kind] :
       {std::pair{96, sfMovie}, std::pair{144, sfMovie}, std::pair{144, sfImage}, std::pair{192, sfMovie}}) {
    SCOPED_TRACE(dpi);
    SCOPED_TRACE(kind);
    // The resolution is forced before the form is built, and each case builds a new form, so the
    // layout starts out at that resolution.
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TDataExportForm movie;
    const testsupport::TShownByTest shownMovie(&movie);
    movie.PrjW = w;
    movie.Bike = w->Bike();
    movie.SaveFormat = kind;
    movie.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&movie));
    // Without this check a switch that had no effect would let every case pass at the ordinary
    // resolution.
    ASSERT_EQ(movie.CurrentPixelsPerInch(), dpi);
    // Shown for pictures, the movie is chosen on the form.
    if (kind == sfImage) Child<QRadioButton>(movie, "rbMovie")->click();
    auto* bar = Child<QScrollBar>(movie, "sbAnimSpeed");
    auto* page = Child<QWidget>(movie, "TabSheetImages");
    ASSERT_TRUE(bar->isVisible());
    const int margin = page->layout()->contentsMargins().bottom();
    // With a margin of zero the comparison below would ask for almost nothing.
    ASSERT_GT(margin, 0);
    // The page may still be growing to make room for the bar once the bar is visible, so the
    // measurement waits up to five seconds for the layout's minimum height.
    WAIT_TRUE(page->height() >= page->layout()->minimumSize().height(), 5000);
    // The bar's bottom edge is mapped into the page's coordinates. On a page 400 high with that
    // edge at 385, 15 pixels remain, enough for a margin of 12; a bar cut off by the page gives a
    // negative number.
    const int below = page->height() - (bar->mapTo(page, QPoint(0, bar->height())).y());
    EXPECT_GE(below, margin) << "the bar is " << below << " px above the page's edge";
    movie.hide();
  }
}

TEST_F(DataExportFormTest, ANonExportKindClosesAtOnce) {
  form.SaveFormat = sfNone;
  form.show();
  // The form may close itself after show has returned, so the test polls for up to two seconds and
  // does not check at once.
  EXPECT_TRUE(projectwindowtests::WaitUntil([this] { return !form.isVisible(); }, 2000));
}

}  // namespace
