#include "dialogs/new_settings_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cmath>
#include <optional>

#include "appframe/dpi_aware_form.h"
#include "appframe/inch_edit.h"
#include "appframe/picture_provider.h"
#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/tests/linkage_stretch.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/new_bike.h"
#include "dialogs/params_page.h"
#include "dialogs/radio_group.h"
#include "dialogs/tests/dialog_test_support.h"
#include "drawing/bitmap32_ex.h"
#include "drawing/bitmap_lib.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "mainwindow/tests/translated_language.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"

namespace {

using enum TParamGroup;
using projectwindowtests::WaitUntil;

// Where the main pivot of a Horst-link bike is, from its bottom bracket.
TQvPoint HorstMainPivotFromBB(TFrameCalculator& Bike) {
  const TPointsCollection& o = *Bike.OPoints();
  const TQvPoint p = o.Get3(TPointsCollection::TranslateShortStringName(QStringLiteral("HOFR")));
  const TQvPoint bb = o.Get3(piBB);
  return TQvPoint::Create(p.X - bb.X, p.Y - bb.Y);
}

struct WizardTest : ::testing::Test {
  static void SetUpTestSuite() {
    UseFixturePointNames();
    InitQvConst();
    ASSERT_TRUE(InitTemplatesFrom(QStringLiteral(QUIVERT_SOURCE_DIR "/data/template.dat"),
                                  QByteArray(kDefaultTemplatePassword)));
  }
  void SetUp() override {
    form = std::make_unique<TNewSettingsForm>();
    form->Today = QDate(2026, 6, 1);
  }
  // Shows the wizard on its first page without a modal loop.
  void Show() {
    form->SetPage(TNewSettingsForm::pgMethod);
    form->FormShow();
    form->show();
  }
  // A new wizard at a forced DPI, shown on its first page.
  void ShowAtDPI(int dpi) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    form = std::make_unique<TNewSettingsForm>();
    Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(form->CurrentPixelsPerInch(), dpi);
  }
  // Shows the form and makes it the active window, as the desktop does when it opens.
  bool ActivateAndWaitForm() {
    form->show();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get());
  }
  int Page() const { return form->Page(); }
  void Next() { form->bOK->click(); }
  // The form is as tall as its active page needs: nothing cut, no blank band below the controls.
  void ExpectFitsThePage() {
    QWidget* page = form->PageControl1->currentWidget();
    int needed = page->sizeHint().height();
    if (page->hasHeightForWidth()) needed = std::max(needed, page->heightForWidth(page->width()));
    EXPECT_GE(page->height(), page->minimumSizeHint().height()) << page->objectName().toStdString();
    EXPECT_LE(page->height(), needed + 2) << page->objectName().toStdString();
  }
  // From the first page along the template route to the parameters page of the given link mode.
  void ToTemplateParams(int Mode) {
    Show();
    form->rbTemplate->setChecked(true);
    Next();
    form->lbFrameType->setCurrentRow(LinkModeListPos(Mode));
    Next();
    if (Page() == TNewSettingsForm::pgSubType) Next();
  }
  TInchEdit* Edit(TParamField F) const { return form->Params()->Edit(F); }
  // From the parameters page past the drivetrain and the titles to the end of the wizard.
  void FinishFromTheParameters() {
    Next();
    ASSERT_EQ(Page(), TNewSettingsForm::pgDrivetrain);
    Next();
    Next();
    ASSERT_EQ(form->result(), QDialog::Accepted);
  }
  // Types Text into field F of the parameters page and leaves the field, as the user does.
  void Type(TParamField F, const char* Text) {
    TParamsPage& page = *form->Params();
    page.SizeEditEnter(F);
    if (TInchEdit* e = Edit(F))
      e->setText(QString::fromLatin1(Text));
    else
      page.Combo(F)->setEditText(QString::fromLatin1(Text));
    page.SizeEditExit(F);
  }
  std::unique_ptr<TNewSettingsForm> form;
};

TEST_F(WizardTest, FrameTypesAreListedInTheirOrder) {
  Show();
  ASSERT_EQ(form->lbFrameType->count(), 18);
  EXPECT_EQ(form->lbFrameType->currentRow(), 0);
  EXPECT_EQ(form->lbFrameType->item(0)->text(), GetLinkModeName(0));
  form->lbFrameType->setCurrentRow(6);
  EXPECT_EQ(form->SelectedLinkMode(), 6);
  EXPECT_EQ(form->lbFrameType->item(6)->text(), GetLinkModeName(6));
  // The preview shows the templates of the selected frame type.
  ASSERT_NE(form->imgFrameType->pixmap().toImage().size(), QSize(0, 0));
}

TEST_F(WizardTest, ThePictureMethodClosesAtTheFirstNext) {
  Show();
  form->rbPic->setChecked(true);
  Next();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(form->Params()->EditGroups.Contains(pgFromPicture));
  EXPECT_FALSE(form->Params()->UseHelper);
}

TEST_F(WizardTest, TheTemplateRouteWalksToTheTitlesAndBack) {
  Show();
  form->rbTemplate->setChecked(true);
  Next();
  ASSERT_EQ(Page(), TNewSettingsForm::pgFrameType);
  ExpectFitsThePage();
  form->lbFrameType->setCurrentRow(LinkModeListPos(3));
  Next();
  const int templates = TemplateCount(3);
  ASSERT_GE(templates, 1);
  if (templates >= 2) {
    EXPECT_EQ(Page(), TNewSettingsForm::pgSubType);
    Next();
  }
  ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
  EXPECT_EQ(form->Typ, 3);
  // The trial bike is the template: the page shows its travel.
  ASSERT_NE(form->FHelper(), nullptr);
  EXPECT_EQ(form->FHelper()->LinkMode(), 3);
  EXPECT_TRUE(form->bPrev->isEnabled());
  form->bPrev->click();
  EXPECT_EQ(Page(), templates >= 2 ? TNewSettingsForm::pgSubType : TNewSettingsForm::pgFrameType);
  if (templates >= 2) form->bPrev->click();
  Next();
  if (templates >= 2) Next();
  ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
  Edit(pfFTravel)->SetValue(150);
  Next();
  ASSERT_EQ(Page(), TNewSettingsForm::pgDrivetrain) << form->lastPages.join(',').toStdString();
  ExpectFitsThePage();
  EXPECT_EQ(form->BikeParams().FTravel, 150);
  form->rgDriveTrain->SetItemIndex(6);  // 2 x 10
  form->rgDriveTrainClick();
  Next();
  EXPECT_EQ(form->BikeParams().Drivetrain.FCogsDef, "44 30");
  EXPECT_EQ(form->BikeParams().Drivetrain.RCogsDef.split(' ').size(), 10);
  ASSERT_EQ(Page(), TNewSettingsForm::pgTitles);
  ExpectFitsThePage();  // after the taller pages before it
  form->eBrand->setText("  Acme ");
  form->cbYear->setCurrentIndex(0);
  Next();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Brandname, "Acme");
  EXPECT_EQ(form->ModelYear, 0);
  EXPECT_TRUE(form->Modelname.startsWith("SuperCool "));
}

// The picture form asks the calibration page alone: a chosen known dimension of 0 is refused with
// "EnterValidNumbers" and the page stays; a zero in a dimension not chosen does not matter.
TEST_F(WizardTest, TheCalibrationPageRefusesAZeroKnownDimension) {
  struct Case {
    const char* what;
    QRadioButton* chosen;
    double wbb, wheelBase, shockLength;
    bool accepted;
  };
  const Case cases[] = {
      {"bottom bracket 0", form->rbWBB, 0, 1100, 200, false},
      {"wheelbase 0", form->rbWheelBase, 425, 0, 200, false},
      {"shock length 0", form->rbShockLength, 425, 1100, 0, false},
      {"shock length 0 not chosen", form->rbWBB, 425, 1100, 0, true},
      {"wheelbase given", form->rbWheelBase, 0, 1100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->rbPic->setChecked(true);
    form->SetPage(TNewSettingsForm::pgCalibration);
    form->FormShow();
    form->show();
    form->setResult(0);
    c.chosen->setChecked(true);
    form->eWBB->SetValue(c.wbb);
    form->eWheelBase->SetValue(c.wheelBase);
    form->eShockLength->SetValue(c.shockLength);
    QString message;
    {
      testsupport::TModalDriver driver(testsupport::MessageStepIf(!c.accepted, &message));
      Next();
      EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(form->result() == QDialog::Accepted, c.accepted);
    if (!c.accepted) {
      EXPECT_TRUE(message.contains(DlgText("EnterValidNumbers"))) << message.toStdString();
      EXPECT_EQ(Page(), TNewSettingsForm::pgCalibration);
      EXPECT_TRUE(form->isVisible());
    }
  }
  form->hide();
}

// The shock's ends start on the frame and, by link mode, on the part that usually carries it; the
// shock link list starts on its third entry where it has one.
TEST_F(WizardTest, TheShockPlacementStartsOnTheUsualPartsOfTheLinkMode) {
  struct Case {
    int mode;
    int shock2;
  };
  const Case cases[] = {{0, 1}, {1, 1},  {2, 3},  {3, 3},  {4, 3},  {5, 5},  {6, 5},  {7, 1},  {8, 3},
                        {9, 3}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    form->ElementsLinkMode = c.mode;
    form->SetPage(TNewSettingsForm::pgShockPlacement);
    form->FormShow();
    const QStringList ids = ElementIDsByMode(c.mode).split(',', Qt::SkipEmptyParts);
    ASSERT_GT(form->lbShock2->count(), c.shock2) << ElementIDsByMode(c.mode).toStdString();
    EXPECT_EQ(form->lbShock1->count(), ids.size());
    EXPECT_EQ(form->lbShock1->item(0)->text(), GetLanguageHandler()->GetElemName(ids[0].trimmed()));
    EXPECT_EQ(form->lbShock1->currentRow(), 0);
    EXPECT_EQ(form->lbShock2->currentRow(), c.shock2);
    const int links = std::max(0, int(ids.size()) - 3);
    EXPECT_EQ(form->lbShockQuivert->count(), links);
    EXPECT_EQ(form->lbShockQuivert->currentRow(), links > 2 ? 2 : -1);
  }
}

TEST_F(WizardTest, AParameterOutOfRangeKeepsThePageAsTyped) {
  struct Case {
    double headAngle;
    double chainstay;
    TParamField named;  // the field the message names
  };
  const Case cases[] = {
      {20, 455, pfHeadAngle},
      {68, 50, pfChainstay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    form = std::make_unique<TNewSettingsForm>();
    form->Today = QDate(2026, 6, 1);
    Show();
    form->rbTemplate->setChecked(true);
    Next();
    Next();
    if (Page() == TNewSettingsForm::pgSubType) Next();
    ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
    const int history = static_cast<int>(form->lastPages.size());
    Edit(pfHeadAngle)->SetValue(c.headAngle);
    Edit(pfChainstay)->SetValue(c.chainstay);
    int messages = 0;
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      ++messages;
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    Next();
    EXPECT_EQ(Page(), TNewSettingsForm::pgParams);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(form->lastPages.size(), history);
    EXPECT_DOUBLE_EQ(Edit(pfHeadAngle)->Value(), c.headAngle);
    EXPECT_DOUBLE_EQ(Edit(pfChainstay)->Value(), c.chainstay);
    EXPECT_EQ(form->focusWidget(), Edit(c.named));
    EXPECT_EQ(Edit(c.named)->selectedText(), Edit(c.named)->text());
  }
}

TEST_F(WizardTest, AClickOnAMethodPictureChoosesItAndADoubleClickGoesOn) {
  Show();
  auto* image1 = form->findChild<QLabel*>("Image1");
  auto* image2 = form->findChild<QLabel*>("Image2");
  ASSERT_TRUE(image1 && image2);
  QTest::mouseClick(image2, Qt::LeftButton);
  EXPECT_TRUE(form->rbTemplate->isChecked());
  EXPECT_EQ(Page(), TNewSettingsForm::pgMethod);
  QTest::mouseClick(image1, Qt::LeftButton);
  EXPECT_TRUE(form->rbPic->isChecked());
  EXPECT_EQ(Page(), TNewSettingsForm::pgMethod);
  // A double-click on the template picture or its button acts as Next.
  for (QWidget* w : {static_cast<QWidget*>(image2), static_cast<QWidget*>(form->rbTemplate)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    form->rbPic->setChecked(true);
    Show();
    QTest::mouseDClick(w, Qt::LeftButton);
    EXPECT_TRUE(form->rbTemplate->isChecked());
    EXPECT_EQ(Page(), TNewSettingsForm::pgFrameType);
  }
  // The previews of the frame type and the subtype act as Next too.
  form->lbFrameType->setCurrentRow(LinkModeListPos(3));
  QTest::mouseDClick(form->imgFrameType, Qt::LeftButton);
  EXPECT_EQ(Page(), TemplateCount(3) >= 2 ? TNewSettingsForm::pgSubType : TNewSettingsForm::pgParams);
  if (Page() == TNewSettingsForm::pgSubType) {
    QTest::mouseDClick(form->imgSubtype, Qt::LeftButton);
    EXPECT_EQ(Page(), TNewSettingsForm::pgParams);
  }
  // On the picture route the double-click closes the wizard as Next does.
  Show();
  QTest::mouseDClick(image1, Qt::LeftButton);
  EXPECT_TRUE(form->rbPic->isChecked());
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

// A double click on an entry of the frame type or subtype list acts as Next.
TEST_F(WizardTest, ADoubleClickOnAListEntryGoesOn) {
  int mode = -1;
  for (int m = 0; m < LinkModeCount && mode < 0; ++m)
    if (TemplateCount(m) >= 2) mode = m;
  ASSERT_GE(mode, 0);
  Show();
  form->rbTemplate->setChecked(true);
  Next();
  struct Step {
    QListWidget* list;
    int row;
    int page;
  };
  for (const Step& s : {Step{form->lbFrameType, LinkModeListPos(mode), TNewSettingsForm::pgSubType},
                        Step{form->lbSubType, 1, TNewSettingsForm::pgParams}}) {
    SCOPED_TRACE(s.list->objectName().toStdString());
    ASSERT_GT(s.list->count(), s.row);
    QListWidgetItem* item = s.list->item(s.row);
    s.list->scrollToItem(item);
    // As the desktop delivers it: a click, then a press that is a double click.
    const QPoint at = s.list->visualItemRect(item).center();
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(s.list->viewport(), Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), s.list->viewport()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.list->viewport(), &dbl);
    QTest::mouseRelease(s.list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Page(), s.page);
  }
  EXPECT_EQ(form->Typ, mode);
  EXPECT_EQ(form->lbSubType->currentRow(), 1);
}

TEST_F(WizardTest, ThePasteButtonFollowsTheClipboard) {
  QApplication::clipboard()->clear();
  Show();
  EXPECT_FALSE(form->sbPasteImage->isEnabled());
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  EXPECT_TRUE(WaitUntil([&] { return form->sbPasteImage->isEnabled(); }, 500));
  form->sbPasteImage->click();
  EXPECT_TRUE(form->DoImagePaste);
  EXPECT_TRUE(form->rbPic->isChecked());
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(WizardTest, TheFirstTabStopIsAControlOfTheShownPage) {
  QWidget* stop = nullptr;
  bool active = false;
  form->ExecModal = [&] {
    form->show();
    form->activateWindow();
    active = QTest::qWaitForWindowActive(form.get());
    if (!active) return int(QDialog::Rejected);
    QWidget* start = QApplication::focusWidget();
    QTest::keyClick(start ? start : form.get(), Qt::Key_Tab);
    stop = QApplication::focusWidget();
    return int(QDialog::Rejected);
  };
  form->SetPage(TNewSettingsForm::pgMethod);
  form->ShowModal();
  ASSERT_TRUE(active);
  ASSERT_NE(stop, nullptr);
  const std::string name = stop->objectName().toStdString() + " (" + stop->metaObject()->className() + ")";
  EXPECT_TRUE(stop->isVisible()) << name;
  EXPECT_TRUE(stop->isEnabled()) << name;
  EXPECT_TRUE(stop->focusPolicy() & Qt::TabFocus) << name;
  EXPECT_FALSE(stop->size().isEmpty()) << name;
  EXPECT_TRUE(form->PageControl1->currentWidget()->isAncestorOf(stop)) << name;
}

// The ways to start are one Tab stop that has the focus as the wizard shows, unseen: the first Tab
// shows it there, on the ticked way, and the next leaves the ways. So at every showing, also after
// one that the keys were used on.
TEST_F(WizardTest, EachShowingTheFirstTabShowsTheFocusOnTheTickedWay) {
  for (QRadioButton* way : {form->rbPic, form->rbTemplate}) {
    SCOPED_TRACE(way->objectName().toStdString());
    QWidget* shown = nullptr;
    bool unseen = false, seen = false;
    QWidget* left = nullptr;
    form->ExecModal = [&] {
      if (!ActivateAndWaitForm()) return int(QDialog::Rejected);
      shown = form->focusWidget();
      unseen = !form->testAttribute(Qt::WA_KeyboardFocusChange);
      QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
      seen = form->focusWidget() == way && form->testAttribute(Qt::WA_KeyboardFocusChange);
      QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
      left = form->focusWidget();
      // The other way is ticked for the next showing, by the keys.
      QTest::keyClick(form->focusWidget(), Qt::Key_Backtab);
      QTest::keyClick(form->focusWidget(), Qt::Key_Right);
      return int(QDialog::Rejected);
    };
    form->SetPage(TNewSettingsForm::pgMethod);
    form->ShowModal();
    form->hide();
    EXPECT_EQ(shown, way);
    EXPECT_TRUE(unseen);
    EXPECT_TRUE(seen);
    EXPECT_NE(left, form->rbPic);
    EXPECT_NE(left, form->rbTemplate);
  }
  EXPECT_TRUE(form->rbPic->isChecked());
}

TEST_F(WizardTest, OneWayToStartIsAlwaysChosen) {
  Show();
  form->rbPic->click();
  EXPECT_TRUE(form->rbPic->isChecked());
  EXPECT_FALSE(form->rbTemplate->isChecked());
  form->rbTemplate->click();
  EXPECT_FALSE(form->rbPic->isChecked());
  EXPECT_TRUE(form->rbTemplate->isChecked());
  form->rbTemplate->click();
  EXPECT_TRUE(form->rbTemplate->isChecked());
  form->rbPic->setChecked(true);
  EXPECT_FALSE(form->rbTemplate->isChecked());
}

// Answers the parameters dialog's showing with Act, then OK or Cancel.
void Answer(TNewSettingsForm& F, std::function<void()> Act, bool Ok) {
  F.ExecModal = [&F, Act, Ok] {
    F.show();
    if (Act) Act();
    if (Ok)
      F.bOK->click();
    else
      F.bCancel->click();
    return F.result();
  };
}

TEST_F(WizardTest, TheWizardOpensInTheMiddleOfTheScreen) {
  form->move(0, 0);
  QPoint centre;
  form->ExecModal = [&] {
    form->show();
    centre = form->geometry().center();
    return int(QDialog::Rejected);
  };
  form->ShowModal();
  const QPoint middle = form->DesktopRect().center();
  EXPECT_NEAR(centre.x(), middle.x(), 2);
  EXPECT_NEAR(centre.y(), middle.y(), 2);
}

TEST_F(WizardTest, TheGeometryDialogOpensItsGroupsAndCopiesBack) {
  auto bike = dialogtests::CoilBike();
  TTemplateParams res;
  bool travelOpen = true;
  bool headOpen = false;
  Answer(
      *form,
      [&] {
        travelOpen = Edit(pfRTravel)->isEnabled();
        headOpen = Edit(pfHeadAngle)->isEnabled();
        form->Params()->SizeEditEnter(pfBBDrop);
        Edit(pfBBDrop)->SetValue(30);
        form->Params()->SizeEditExit(pfBBDrop);
      },
      true);
  ASSERT_TRUE(form->ShowParametersForm(*bike, {pgGeo, pgTyres, pgTubes, pgDistortPolyCheckBox}, res, false));
  EXPECT_FALSE(travelOpen);
  EXPECT_TRUE(headOpen);
  EXPECT_NEAR(res.BBDrop, 30, 1e-9);
  EXPECT_NE(form->windowTitle(), "Settings");  // the wizard's caption is back
  EXPECT_EQ(Edit(pfRTravel)->Value(), 100);
  EXPECT_TRUE(Edit(pfRTravel)->isEnabled());
}

// The geometry dialog shows a bike being edited: a new bottom bracket drop leaves its linkage as it
// is, so the figures the dialog refreshes are those of the bike's own linkage.
TEST_F(WizardTest, TheGeometryDialogKeepsTheLinkageAtANewDrop) {
  auto bike = dialogtests::CoilBike();
  const double drop = bike->GetBBDropO();
  for (const double change : {40.0, -25.0}) {
    SCOPED_TRACE(change);
    TTemplateParams res;
    Answer(
        *form,
        [&] {
          form->Params()->SizeEditEnter(pfBBDrop);
          Edit(pfBBDrop)->SetValue(drop + change);
          form->Params()->SizeEditExit(pfBBDrop);
        },
        true);
    ASSERT_TRUE(
        form->ShowParametersForm(*bike, {pgGeo, pgTyres, pgTubes, pgDistortPolyCheckBox}, res, false));
    EXPECT_NEAR(res.BBDrop, drop + change, 0.01);
    TFrameCalculator& shown = *form->FHelper();
    EXPECT_NEAR(shown.GetBBDropO(), drop + change, 0.01);
    EXPECT_LT(biketests::LargestStretch(*bike->OPoints(), *shown.OPoints(),
                                        biketests::LinkagePoints(bike->LinkMode())),
              0.01);
  }
}

// The tube sizes chosen in the geometry dialog become the sizes of the next automatic outlines,
// each within the sizes an outline can have; a cancelled dialog keeps the old ones.
TEST_F(WizardTest, TheGeometryDialogKeepsTheChosenTubeSizesForTheNextOutlines) {
  const std::array<float, 3> before = GlobalSettings().TubeSizes;
  struct TCase {
    const char* What;
    bool Ok;
    double Top, Down, Seat;
    std::array<float, 3> Kept;
  };
  const TCase cases[] = {
      {"OK", true, 40, 1000, 2, {40, 300, 5}},
      {"Cancel", false, 60, 60, 60, {40, 300, 5}},
  };
  GlobalSettings().TubeSizes = {35, 50, 32};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = dialogtests::CoilBike();
    TTemplateParams res;
    Answer(
        *form,
        [&] {
          // The thicknesses are open while new outlines are to be drawn.
          static_cast<QCheckBox*>(form->Params()->Control(pfNewFrame))->setChecked(true);
          ASSERT_TRUE(Edit(pfTTThick)->isEnabled());
          Edit(pfTTThick)->SetValue(c.Top);
          Edit(pfDTThick)->SetValue(c.Down);
          Edit(pfSTThick)->SetValue(c.Seat);
        },
        c.Ok);
    EXPECT_EQ(form->ShowParametersForm(*bike, {pgGeo, pgTyres, pgTubes, pgDistortPolyCheckBox}, res, false),
              c.Ok);
    EXPECT_EQ(GlobalSettings().TubeSizes, c.Kept);
  }
  GlobalSettings().TubeSizes = before;
}

TEST_F(WizardTest, CancelLeavesTheRecordAsItWas) {
  TTemplateParams p;
  p.HeadAngle = 65;
  p.RTravel = 140;
  Answer(
      *form, [&] { Edit(pfHeadAngle)->SetValue(70); }, false);
  EXPECT_FALSE(form->ShowParametersForm(p, {pgGeo}));
  EXPECT_EQ(p.HeadAngle, 65);
  EXPECT_EQ(p.RTravel, 140);
  EXPECT_EQ(Edit(pfRTravel)->Value(), 100);
}

TEST_F(WizardTest, TheDrivetrainDialogPreselectsTheSetUp) {
  struct TCase {
    QString F;
    QString R;
    QString Setup;
  };
  for (const TCase& c :
       {TCase{"x2", "x10", "2 x 10"}, TCase{"44 32 22", "11 13 15 17 19 21 24 28 32 36 42", "3 x 11"},
        TCase{"44 32 22", "10 11 12 13 14 15 16 17 18 19 21 24", "1 x 11"}}) {
    TTemplateParams p;
    p.Drivetrain.FCogsDef = c.F;
    p.Drivetrain.RCogsDef = c.R;
    QString shown;
    Answer(
        *form, [&] { shown = form->rgDriveTrain->Text(); }, true);
    ASSERT_TRUE(form->ShowParametersForm(p, {pgDriveTrain})) << c.Setup.toStdString();
    EXPECT_EQ(shown, c.Setup);
    EXPECT_EQ(p.Drivetrain.FCogs, 0);
    EXPECT_FALSE(p.Drivetrain.FCogsDef.isEmpty());
  }
}

// The drivetrain dialog closed without a set-up, chainrings or cassette chosen says so and gives
// nothing back.
TEST_F(WizardTest, AnIncompleteDrivetrainChoiceIsRefused) {
  struct TCase {
    const char* what;
    std::function<TRadioGroup*(TNewSettingsForm&)> cleared;
  };
  const TCase cases[] = {{"set-up", [](TNewSettingsForm& f) { return f.rgDriveTrain; }},
                         {"chainrings", [](TNewSettingsForm& f) { return f.rgCrank; }},
                         {"cassette", [](TNewSettingsForm& f) { return f.rgCassette; }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TTemplateParams p;
    p.Drivetrain.FCogsDef = "x2";
    p.Drivetrain.RCogsDef = "x10";
    QString message;
    testsupport::TModalDriver driver({[&](QWidget* box) {
      message = testsupport::LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    Answer(
        *form, [&] { c.cleared(*form)->SetItemIndex(-1); }, true);
    EXPECT_FALSE(form->ShowParametersForm(p, {pgDriveTrain}));
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(message.contains("election is not complete.")) << message.toStdString();
    EXPECT_EQ(p.Drivetrain.FCogsDef, "x2");
    EXPECT_EQ(p.Drivetrain.RCogsDef, "x10");
  }
}

TEST_F(WizardTest, ChangedFieldsEmptyTheFieldsThatDependOnThem) {
  TParamsPage& page = *form->Params();
  page.EditGroups = {pgGeo, pgTravel, pgShock, pgTyres};
  page.EnableParamsByGroups();
  Show();
  form->SetPage(TNewSettingsForm::pgParams);
  page.EnableParamsByGroups();
  for (auto [f, v] : {std::pair{pfBBHeight, 350.0},
                      {pfBBDrop, 20.0},
                      {pfStack, 600.0},
                      {pfTTL, 600.0},
                      {pfSTOffset, 0.0},
                      {pfRTravel, 150.0}})
    Edit(f)->SetValue(v);
  page.RefreshNote()->hide();
  // The same text again changes nothing.
  page.SizeEditEnter(pfBBHeight);
  page.SizeEditExit(pfBBHeight);
  EXPECT_FALSE(Edit(pfStack)->text().isEmpty());
  EXPECT_TRUE(page.RefreshNote()->isHidden());
  page.SizeEditEnter(pfBBHeight);
  Edit(pfBBHeight)->SetValue(340);
  page.SizeEditExit(pfBBHeight);
  EXPECT_TRUE(Edit(pfStack)->text().isEmpty());
  EXPECT_TRUE(Edit(pfBBDrop)->text().isEmpty());
  EXPECT_FALSE(page.RefreshNote()->isHidden());
  // Moving the seat tube forward shortens the top tube.
  page.SizeEditEnter(pfSTOffset);
  Edit(pfSTOffset)->SetValue(20);
  page.SizeEditExit(pfSTOffset);
  EXPECT_NEAR(Edit(pfTTL)->Value(), 580, 1e-9);
  // A top tube of 0 is emptied on leaving; an offset of 0 is not.
  page.SizeEditEnter(pfTTL);
  Edit(pfTTL)->SetValue(0);
  page.SizeEditExit(pfTTL);
  EXPECT_TRUE(Edit(pfTTL)->text().isEmpty());
  page.SizeEditEnter(pfSTOffset);
  Edit(pfSTOffset)->SetValue(0);
  page.SizeEditExit(pfSTOffset);
  EXPECT_FALSE(Edit(pfSTOffset)->text().isEmpty());
  // A shock size from the list: its length, its stroke, and no rear travel.
  QComboBox* shock = page.Combo(pfShockLength);
  const int entry = static_cast<int>(ShockSizes.indexOf(QRegularExpression("^216 x 63.*")));
  ASSERT_GE(entry, 0);
  shock->setCurrentIndex(entry);
  emit shock->activated(entry);
  EXPECT_NEAR(StrToLength(shock->currentText()), 216, 1e-9);
  EXPECT_NEAR(Edit(pfShockStroke)->Value(), 63, 1e-9);
  EXPECT_TRUE(Edit(pfRTravel)->text().isEmpty());
}

// The rear travel is offered 100 mm only where it can be typed; a closed field stays empty.
TEST_F(WizardTest, AClosedRearTravelFieldShowsNoMadeUpTravel) {
  TParamsPage& page = *form->Params();
  Show();
  form->SetPage(TNewSettingsForm::pgParams);
  page.UseHelper = false;  // the bike's own values only
  for (const auto& [groups, open] :
       {std::pair{TParamGroups{pgTravel}, true}, {TParamGroups{pgShock}, false}}) {
    page.EditGroups = groups;
    page.BikeParams.RTravel = 0;
    page.PageEntry();
    EXPECT_EQ(Edit(pfRTravel)->isEnabled(), open);
    if (open)
      EXPECT_NEAR(Edit(pfRTravel)->Value(), 100, 1e-9);
    else
      EXPECT_TRUE(Edit(pfRTravel)->text().isEmpty()) << Edit(pfRTravel)->text().toStdString();
  }
}

// An entry that changes other fields says which; one that is no shock size is refused with why.
TEST_F(WizardTest, AnEntryThatChangesOtherFieldsSaysSoAndAnUnreadableShockSizeIsRefused) {
  TParamsPage& page = *form->Params();
  page.EditGroups = {pgGeo, pgTravel, pgShock};
  Show();
  form->SetPage(TNewSettingsForm::pgParams);
  page.EnableParamsByGroups();
  QComboBox* shock = page.Combo(pfShockLength);
  ASSERT_TRUE(shock->isEditable());
  const auto type = [&](TParamField f, const QString& text) {
    page.SizeEditEnter(f);
    if (f == pfShockLength)
      shock->setEditText(text);
    else
      Edit(f)->setText(text);
    page.SizeEditExit(f);  // what leaving the field commits
  };
  type(pfShockLength, "216");
  type(pfRTravel, "150");
  page.ChangedNote()->hide();
  type(pfShockLength, "230x65");
  EXPECT_NEAR(Edit(pfShockStroke)->Value(), 65, 1e-9);
  EXPECT_TRUE(Edit(pfRTravel)->text().isEmpty());
  ASSERT_TRUE(page.ChangedNote()->isVisibleTo(form.get()));
  EXPECT_FALSE(page.ChangedNote()->text().isEmpty());

  type(pfRTravel, "150");
  const QString shockBefore = shock->currentText();
  const QString strokeBefore = Edit(pfShockStroke)->text();
  for (const QString& bad : {QString("abc"), QString("x65")}) {
    page.ChangedNote()->hide();
    type(pfShockLength, bad);
    EXPECT_TRUE(page.ChangedNote()->isVisibleTo(form.get())) << bad.toStdString();
    EXPECT_EQ(shock->currentText(), shockBefore) << bad.toStdString();
    EXPECT_EQ(Edit(pfShockStroke)->text(), strokeBefore) << bad.toStdString();
    EXPECT_NEAR(Edit(pfRTravel)->Value(), 150, 1e-9) << bad.toStdString();
  }
}

TEST_F(WizardTest, EveryLinkModeMakesABikeThroughTheTemplateRoute) {
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    ToTemplateParams(mode);
    ASSERT_EQ(Page(), TNewSettingsForm::pgParams) << mode;
    Edit(pfFTravel)->SetValue(130);
    Next();
    ASSERT_EQ(Page(), TNewSettingsForm::pgDrivetrain) << mode;
    Next();
    form->eModelName->setText(QStringLiteral("Mode %1").arg(mode));
    Next();
    ASSERT_EQ(form->result(), QDialog::Accepted) << mode;
    auto bike = CreateBikeFromWizard(*form);
    EXPECT_EQ(bike->LinkMode(), mode);
    EXPECT_EQ(bike->ModelName, QStringLiteral("Mode %1").arg(mode));
    EXPECT_EQ(bike->Year, 2026);
    EXPECT_EQ(bike->FCogDef, form->BikeParams().Drivetrain.FCogsDef);
    // The bike opens in a project window as the new command opens it.
    TProjectWindow w;
    ASSERT_TRUE(w.LoadStringList(*bike->SaveToStringList(smLocalFile), true, QString())) << mode;
    ASSERT_TRUE(WaitUntil([&] { return w.CalcCount() > 0; })) << mode;
    EXPECT_FALSE(w.Bike()->Error()) << mode;
    EXPECT_EQ(w.Bike()->LinkMode(), mode);
    EXPECT_EQ(w.Bike()->MaxFTravel, 130);
    EXPECT_EQ(w.Bike()->ModelName, QStringLiteral("Mode %1").arg(mode));
    EXPECT_EQ(w.Bike()->BrandName, "MegaBike");
    EXPECT_EQ(w.Bike()->FCogDef, form->BikeParams().Drivetrain.FCogsDef);
    EXPECT_EQ(w.Bike()->RCogDef, form->BikeParams().Drivetrain.RCogsDef);
  }
}

// The Horst-link bike of 150 mm as a designer asks for it on the template route: the bike made has
// the travel and the geometry asked for; a travel the linkage cannot give is named with why.
TEST_F(WizardTest, TheHorstLinkBikeHasTheTravelAndGeometryAskedFor) {
  constexpr int kHorstLink = 3;
  struct TCase {
    double Travel;
    bool Met;
  };
  for (const TCase c : {TCase{150, true}, TCase{130, true}, TCase{990, false}}) {
    SCOPED_TRACE(c.Travel);
    ToTemplateParams(kHorstLink);
    ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
    TParamsPage& page = *form->Params();
    const auto type = [&](TParamField f, double v) {
      page.SizeEditEnter(f);
      Edit(f)->SetValue(v);
      page.SizeEditExit(f);  // what leaving the field commits
    };
    type(pfRTravel, c.Travel);
    type(pfHeadAngle, 64.5);
    type(pfSTAngle, 76.5);
    type(pfChainstay, 437);
    type(pfReach, 475);
    Next();
    ASSERT_EQ(Page(), TNewSettingsForm::pgDrivetrain);
    Next();
    Next();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    const TTemplateParams asked = form->BikeParams();
    EXPECT_EQ(asked.RTravel, c.Travel);
    auto bike = CreateBikeFromWizard(*form);
    ASSERT_EQ(bike->LinkMode(), kHorstLink);
    const QStringList missed = WizardShortfalls(asked, *bike);

    bike->CalcAll(0);
    TTemplateParams made;
    bike->GetParams(made, true, false);
    EXPECT_NEAR(made.HeadAngle, 64.5, 0.1);
    EXPECT_NEAR(made.SeatTubeAngle, 76.5, 0.1);
    EXPECT_NEAR(made.ChainstayLength, 437, 1);
    EXPECT_NEAR(made.Reach, 475, 1);
    if (c.Met) {
      ASSERT_FALSE(bike->Error()) << bike->ErrorPos;
      EXPECT_NEAR(bike->CalcRTravel, c.Travel, 1);
      EXPECT_EQ(missed, QStringList());
    } else {
      const mainwindowtests::TTranslatedLanguage words(QStringLiteral(
          "[Language]\r\nRearTravel=Rear travel\r\nShortfallFigure=%1: %2 asked, %3 made.\r\n"
          "ShortfallLinkage=It goes no further than %1.\r\nShortfallStroke=The stroke %1 ends it.\r\n"));
      ASSERT_TRUE(words.Loaded());
      const QStringList told = WizardShortfalls(asked, *bike);
      ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
      EXPECT_TRUE(told[0].startsWith("Rear travel: " + LengthToStr(false, true, 990) + " asked, "))
          << told[0].toStdString();
      EXPECT_TRUE(told[0].contains("It goes no further than ")) << told[0].toStdString();
      EXPECT_EQ(missed.size(), 1) << missed.join(" / ").toStdString();
    }
    form->hide();
  }
}

// A designer's own sizes on the Horst-link template: the trial bike the wizard started with the
// page's first figures must not leave the main pivot elsewhere around the crank, or the bike squats
// or kicks like no bike of its kind. Typed in and taken on with or without Refresh.
TEST_F(WizardTest, TheHorstLinkTemplateKeepsItsMainPivotWithADesignersSizes) {
  constexpr int kHorstLink = 3;
  TFrameCalculator templ;
  ASSERT_TRUE(templ.LoadFromStringList(*TemplateText(kHorstLink, 0), false, true, true));
  const TQvPoint own = HorstMainPivotFromBB(templ);
  for (const bool refresh : {false, true}) {
    SCOPED_TRACE(refresh ? "with Refresh" : "without Refresh");
    form = std::make_unique<TNewSettingsForm>();
    form->Today = QDate(2026, 6, 1);
    Show();
    form->rbTemplate->setChecked(true);
    Next();
    form->lbFrameType->setCurrentRow(LinkModeListPos(kHorstLink));
    Next();
    ASSERT_EQ(Page(), TNewSettingsForm::pgSubType);
    ASSERT_EQ(TemplateIdOf(TemplateEntry(kHorstLink, form->lbSubType->currentRow())), "4bfsr");
    Next();
    ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
    const std::pair<TParamField, const char*> typed[] = {
        {pfHeadAngle, "64.5"}, {pfSTAngle, "77"},    {pfChainstay, "437"}, {pfBBDrop, "32"},
        {pfWB, "1240"},        {pfRWSize, "29x2.4"}, {pfFWSize, "29x2.4"}, {pfShockLength, "230x62.5"}};
    for (const auto& [f, text] : typed) Type(f, text);
    if (refresh) form->Params()->findChild<QPushButton*>("bRefreshGeo")->click();
    ASSERT_NO_FATAL_FAILURE(FinishFromTheParameters());
    const auto bike = CreateBikeFromWizard(*form);
    ASSERT_EQ(bike->LinkMode(), kHorstLink);
    EXPECT_EQ(bike->RWSize1, 29);
    EXPECT_NEAR(bike->GetBBDropO(), 32, 0.01);
    const TQvPoint at = HorstMainPivotFromBB(*bike);
    EXPECT_NEAR(at.X, own.X, 5) << "main pivot " << at.X << "; " << at.Y;
    EXPECT_NEAR(at.Y, own.Y, 5) << "main pivot " << at.X << "; " << at.Y;
    bike->SetupDriveTrain(QStringLiteral("32"), QStringLiteral("10 12 14 16 18 21 24 28 33 39 45 51"), 32,
                          24);
    bike->CalcAll(0);
    ASSERT_FALSE(bike->Error()) << bike->ErrorPos;
    const int sag = bike->CalcRSagPosition(0.3);
    const double antiSquat = 100 * bike->Res[AntiSquat]->At(sag);
    EXPECT_GE(antiSquat, 40) << "at sag, " << sag << " mm, in 32/24";
    EXPECT_LE(antiSquat, 200) << "at sag, " << sag << " mm, in 32/24";
    form->hide();
  }
}

// A drop far from the template's: the wizard's trial bike takes the template's pivots along with the
// bottom bracket, so the bike made has them where the template has them around the crank.
TEST_F(WizardTest, ATemplatesPivotsGoWithTheBottomBracketToADesignersDrop) {
  constexpr int kHorstLink = 3;
  TFrameCalculator templ;
  ASSERT_TRUE(templ.LoadFromStringList(*TemplateText(kHorstLink, 0), false, true, true));
  const TQvPoint own = HorstMainPivotFromBB(templ);
  const double drop = std::round(templ.GetBBDropO()) + 35;
  ToTemplateParams(kHorstLink);
  ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
  Type(pfBBDrop, QByteArray::number(drop).constData());
  form->Params()->findChild<QPushButton*>("bRefreshGeo")->click();
  ASSERT_NO_FATAL_FAILURE(FinishFromTheParameters());
  const auto bike = CreateBikeFromWizard(*form);
  EXPECT_NEAR(bike->GetBBDropO(), drop, 0.01);
  const TQvPoint at = HorstMainPivotFromBB(*bike);
  EXPECT_NEAR(at.X, own.X, 2) << "main pivot " << at.X << "; " << at.Y;
  EXPECT_NEAR(at.Y, own.Y, 2) << "main pivot " << at.X << "; " << at.Y;
  form->hide();
}

// On a small screen the wizard's parameters page scrolls: the form stays on the screen with its
// buttons, and every field can still be reached.
TEST_F(WizardTest, TheParametersPageFitsASmallScreenWithItsButtons) {
  Show();
  form->rbTemplate->setChecked(true);
  Next();
  Next();
  if (Page() == TNewSettingsForm::pgSubType) Next();
  ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
  // A screen too small for the page: the page's letters grow until it is (the test screen is fixed).
  const QRect screen = form->screen()->availableGeometry();
  QFont font = form->font();
  for (int i = 0; i < 8 && form->Params()->sizeHint().height() + 80 <= screen.height(); ++i) {
    font.setPointSizeF(font.pointSizeF() * 1.25);
    form->setFont(font);
  }
  ASSERT_GT(form->Params()->sizeHint().height() + 80, screen.height());
  form->PageControl1Change();  // what turning to the page does: the form fits it
  EXPECT_LE(form->frameGeometry().height(), screen.height());
  const QPoint bottom = form->bOK->mapTo(form.get(), QPoint(0, form->bOK->height()));
  EXPECT_LE(bottom.y(), form->height());
  auto* scroller = form->findChild<QScrollArea*>("sbParams");
  ASSERT_NE(scroller, nullptr);
  for (TParamField f : {pfRTravel, pfSTThick}) {
    QWidget* field = form->Params()->Control(f);
    scroller->ensureWidgetVisible(field);
    const QPoint at = field->mapTo(scroller->viewport(), QPoint(0, 0));
    EXPECT_GE(at.y(), 0) << f;
    EXPECT_LE(at.y() + field->height(), scroller->viewport()->height()) << f;
  }
}

}  // namespace

namespace {

// A range is told in the unit the user types, in an error box; a unit the program does not know is
// refused with its reason.
TEST_F(WizardTest, ARefusedParameterIsAnErrorInTheFieldsUnit) {
  struct TCase {
    TMetricType Unit;
    TParamField Field;
    const char* Typed;
    QStringList Told;  // the message holds each of these
  };
  const std::vector<TCase> cases = {
      {mtInch, pfRTravel, "160", {"0.394\"", "39.370\""}},
      {mtMM, pfRTravel, "1000.1", {"10.0 ... 1000.0"}},
      {mtMM, pfWB, "48 furlongs", {"furlongs", "mm, cm, m, in"}},
      {mtInch, pfChainstay, "17 ft", {"\"ft\""}},
  };
  struct TUnitBack {
    ~TUnitBack() { SetMetricType(mtMM); }
  } unitBack;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    SetMetricType(c.Unit);
    form = std::make_unique<TNewSettingsForm>();
    form->Today = QDate(2026, 6, 1);
    ToTemplateParams(3);
    ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
    Edit(c.Field)->setText(QString::fromUtf8(c.Typed));
    QString told, title;
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      title = modal->windowTitle();
      for (const QLabel* l : modal->findChildren<QLabel*>()) told += l->text() + u'\n';
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
    }});
    Next();
    EXPECT_EQ(Page(), TNewSettingsForm::pgParams);
    EXPECT_EQ(title, DlgText(QStringLiteral("Error")));
    for (const QString& t : c.Told) EXPECT_TRUE(told.contains(t)) << told.toStdString();
    // The field keeps what was typed: a refused text as it stands, a readable one as its value.
    const TLengthReading typed = ReadLength(QString::fromUtf8(c.Typed));
    if (typed.OK)
      EXPECT_NEAR(Edit(c.Field)->Value(), typed.MM, 1e-9);
    else
      EXPECT_EQ(Edit(c.Field)->text(), QString::fromUtf8(c.Typed));
    form->hide();
  }
}

// Rear travel and shock stroke: typing one empties the other, and says so beside the field typed
// in; Refresh fills the emptied one from the bike, and the bike is still made from the one typed.
TEST_F(WizardTest, RefreshFillsTheTravelOrStrokeTheBikeNowGives) {
  ToTemplateParams(3);
  ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
  TParamsPage& page = *form->Params();
  const auto type = [&](TParamField f, const QString& text) {
    page.SizeEditEnter(f);
    Edit(f)->setText(text);
    page.SizeEditExit(f);
  };
  auto* refresh = page.findChild<QPushButton*>("bRefreshGeo");
  ASSERT_NE(refresh, nullptr);
  struct TCase {
    TParamField Typed, Emptied;
    const char* Text;
  };
  for (const TCase& c : {TCase{pfRTravel, pfShockStroke, "140"}, TCase{pfShockStroke, pfRTravel, "55"}}) {
    SCOPED_TRACE(c.Text);
    type(c.Typed, QString::fromUtf8(c.Text));
    EXPECT_TRUE(Edit(c.Emptied)->text().isEmpty());
    // The note stands at the field typed in, not at the foot of the page.
    QLabel* note = page.ChangedNote();
    ASSERT_TRUE(note->isVisibleTo(form.get()));
    const QRect field = Edit(c.Typed)->geometry();
    EXPECT_TRUE(note->geometry().top() == field.top() || note->geometry().top() == field.bottom() + 2)
        << note->geometry().top() << " " << field.top();
    EXPECT_TRUE(page.rect().contains(note->geometry()));
    EXPECT_TRUE(note->text().contains(DlgText(QStringLiteral("RefreshFillsIt"))))
        << note->text().toStdString();

    refresh->click();
    EXPECT_FALSE(Edit(c.Emptied)->text().isEmpty());
    EXPECT_EQ(Edit(c.Typed)->text(), NumModeText(std::atof(c.Text), nmDefault));
    const double filled = Edit(c.Emptied)->Value();
    if (c.Emptied == pfShockStroke)
      EXPECT_TRUE(filled > 5 && filled < 100) << filled;
    else
      EXPECT_TRUE(filled > 10 && filled < 1000) << filled;
    QString error;
    ASSERT_TRUE(page.ReadParamsPage(true, error)) << error.toStdString();
    if (c.Typed == pfRTravel) {
      EXPECT_EQ(page.BikeParams.RTravel, 140);
      EXPECT_EQ(page.BikeParams.ShockStroke, 0);
    } else {
      EXPECT_EQ(page.BikeParams.ShockStroke, 55);
      EXPECT_EQ(page.BikeParams.RTravel, 0);
    }
  }
}

}  // namespace

namespace {

// What the parameters page shows after Refresh is what the new bike gets: the figures, the travel
// and the stroke that Refresh worked out, whatever was typed and whichever template was chosen.
TEST_F(WizardTest, TheBikeMadeIsTheOneThePageShowedAfterRefresh) {
  struct TCase {
    const char* Name;
    int Mode;
    bool LastTemplate;
    std::vector<std::pair<TParamField, const char*>> Typed;
  };
  const std::vector<TCase> cases = {
      {"travel and geometry",
       2,
       false,
       {{pfRTravel, "150"},
        {pfHeadAngle, "64.5"},
        {pfSTAngle, "76.5"},
        {pfChainstay, "437"},
        {pfReach, "475"}}},
      {"a shock size gives the stroke", 9, false, {{pfShockLength, "230x65"}}},
      {"chainstay", 4, false, {{pfChainstay, "445"}}},
      {"front end on another template",
       3,
       true,
       {{pfFTravel, "160"}, {pfForkA2C, "570"}, {pfHeadAngle, "64"}, {pfReach, "470"}}},
  };
  struct TFigure {
    TParamField Field;
    double TTemplateParams::*Made;
  };
  const TFigure figures[] = {
      {pfWB, &TTemplateParams::WheelBase},
      {pfTTL, &TTemplateParams::TopTubeLength},
      {pfReach, &TTemplateParams::Reach},
      {pfStack, &TTemplateParams::Stack},
      {pfHeadAngle, &TTemplateParams::HeadAngle},
      {pfSTAngle, &TTemplateParams::SeatTubeAngle},
      {pfChainstay, &TTemplateParams::ChainstayLength},
      {pfBBHeight, &TTemplateParams::BBHeight},
      {pfForkA2C, &TTemplateParams::ForkA2C},
      {pfShockStroke, &TTemplateParams::ShockStroke},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form = std::make_unique<TNewSettingsForm>();
    form->Today = QDate(2026, 6, 1);
    Show();
    form->rbTemplate->setChecked(true);
    Next();
    form->lbFrameType->setCurrentRow(LinkModeListPos(c.Mode));
    Next();
    if (Page() == TNewSettingsForm::pgSubType) {
      if (c.LastTemplate) form->lbSubType->setCurrentRow(form->lbSubType->count() - 1);
      Next();
    }
    ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
    TParamsPage& page = *form->Params();
    for (const auto& [f, text] : c.Typed) Type(f, text);
    page.findChild<QPushButton*>("bRefreshGeo")->click();
    std::vector<double> shown;
    for (const TFigure& f : figures) {
      ASSERT_FALSE(Edit(f.Field)->text().isEmpty()) << page.Control(f.Field)->objectName().toStdString();
      shown.push_back(Edit(f.Field)->Value());
    }
    const double travel = Edit(pfRTravel)->Value();
    ASSERT_NO_FATAL_FAILURE(FinishFromTheParameters());
    const auto bike = CreateBikeFromWizard(*form);
    ASSERT_EQ(bike->LinkMode(), c.Mode);
    bike->CalcAll(0);
    ASSERT_FALSE(bike->Error()) << bike->ErrorPos;
    TTemplateParams made;
    bike->GetParams(made, true, true);
    // The page shows one decimal.
    for (size_t i = 0; i < std::size(figures); ++i)
      EXPECT_NEAR(made.*figures[i].Made, shown[i], 0.051)
          << page.Control(figures[i].Field)->objectName().toStdString();
    EXPECT_NEAR(bike->CalcRTravel, travel, 0.51);
    form->hide();
  }
}

// The chain of a bike the wizard makes fits every ring and cog of its drivetrain at every position
// of the travel: on a 10-50 cassette the chain sized in the middle gear is too short for the 50.
TEST_F(WizardTest, TheChainFitsEveryCogThroughTheTravel) {
  struct TCase {
    int Mode;
    const char* Setup;
    const char* Cassette;
  };
  for (const TCase& c :
       {TCase{3, "1 x 12", "10 12 14 16 18 21 24 28 32 36 42 50"},
        TCase{6, "1 x 12", "10 12 14 16 18 21 24 28 33 39 45 51"}, TCase{0, "2 x 10", nullptr}}) {
    SCOPED_TRACE(c.Setup);
    form = std::make_unique<TNewSettingsForm>();
    form->Today = QDate(2026, 6, 1);
    ToTemplateParams(c.Mode);
    ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
    Next();
    ASSERT_EQ(Page(), TNewSettingsForm::pgDrivetrain);
    form->rgDriveTrain->SetItemIndex(static_cast<int>(form->rgDriveTrain->Items().indexOf(c.Setup)));
    form->rgDriveTrainClick();
    if (c.Cassette) {
      const qsizetype i = form->rgCassette->Items().indexOf(QString::fromLatin1(c.Cassette));
      ASSERT_GE(i, 0);
      form->rgCassette->SetItemIndex(static_cast<int>(i));
    }
    Next();
    Next();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    const auto bike = CreateBikeFromWizard(*form);
    ASSERT_EQ(bike->RDType, rdRD);
    bike->CalcAll(0);
    ASSERT_FALSE(bike->Error());
    const int links = bike->ChainEyes;
    int misfits = 0;
    for (const int front : bike->GetFrontCogsInt())
      for (const int rear : bike->GetRearCogsInt())
        for (int at = 0; at <= bike->CalcRTravel; at += 5) {
          const TPointsStackGuard set = bike->UseResultScoped(at, 0, false);
          bike->SetCogs(rear, front);
          TQvPoint up, down, mount;
          TFrameCalculator::ARDPoints chain;
          bool isShort = false, isLong = false, error = false, guide = false;
          ASSERT_TRUE(
              bike->GetRDPoints(bike->Points(), up, down, mount, chain, isShort, isLong, error, guide));
          // Neither too short nor more than the derailleur takes up; the first misfit is told.
          if ((isShort || isLong) && misfits++ == 0)
            ADD_FAILURE() << links << " links are too " << (isShort ? "short" : "long") << " for " << front
                          << "/" << rear << " at " << at << " mm";
        }
    EXPECT_EQ(bike->ChainEyes, links) << "the drawing's checks leave the chain as it is";
    form->hide();
  }
}

// The note of a change stands beside the field typed in, or as near to it as the page has room,
// and covers no control of the page.
TEST_F(WizardTest, TheNoteOfAChangeCoversNoField) {
  const mainwindowtests::TTranslatedLanguage words(QStringLiteral(
      "[Language]\r\nRearTravel=Rear travel\r\nShockStroke=Shock stroke\r\nBBHeight=BB height\r\n"
      "BBDrop=BB drop\r\nStack=Stack\r\nReach=Reach\r\nChainStayLength=Chainstay length\r\n"
      "WheelBase=Wheelbase\r\nTopTubeLength=Top tube length\r\n"
      "FieldsEmptiedBy=Changing %1 emptied %2: it is worked out from the new value.\r\n"
      "FieldsSetBy=Changing %1 set %2.\r\nRefreshFillsIt=Refresh works it out from the bike.\r\n"));
  ASSERT_TRUE(words.Loaded());
  ToTemplateParams(3);
  ASSERT_EQ(Page(), TNewSettingsForm::pgParams);
  TParamsPage& page = *form->Params();
  QLabel* note = page.ChangedNote();
  for (TParamField f : {pfRTravel, pfShockStroke, pfChainstay, pfTTL, pfBBHeight, pfBBDrop, pfReach}) {
    QWidget* field = page.Control(f);
    SCOPED_TRACE(field->objectName().toStdString());
    note->hide();
    page.SizeEditEnter(f);
    Edit(f)->setText(QString::number(Edit(f)->Value() + 10));
    page.SizeEditExit(f);
    ASSERT_TRUE(note->isVisibleTo(form.get()));
    EXPECT_TRUE(page.rect().contains(note->geometry()));
    for (QWidget* c : page.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (c != note && c->isVisibleTo(&page)) {
        EXPECT_FALSE(c->geometry().intersects(note->geometry())) << c->objectName().toStdString();
      }
    }
    // Where the user is looking: beside the field, within a few rows of it.
    EXPECT_GT(note->geometry().left(), field->geometry().left());
    EXPECT_LT(std::abs(note->geometry().center().y() - field->geometry().center().y()),
              note->height() / 2 + 3 * field->height());
  }
}

}  // namespace

namespace {

// Shown at a forced DPI, the wizard's lists, previews and method pictures are their 96-DPI sizes
// times the scale: as many frame types show, the names whole, the pictures as large beside them.
TEST_F(WizardTest, ListsAndPicturesGrowWithTheFormsDPI) {
  struct TSizes {
    QSize List, Preview, Method;
  };
  const auto measure = [](const TNewSettingsForm& f) {
    const auto* method = f.findChild<QLabel*>(QStringLiteral("Image1"));
    // The picture is drawn to the width of its place.
    const int methodWidth = method ? method->width() : 0;
    return TSizes{f.lbFrameType->sizeHint(), f.imgFrameType->size(), QSize(methodWidth, methodWidth)};
  };
  struct TForcedDpiReset {
    ~TForcedDpiReset() { TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")}); }
  } reset;
  std::optional<TSizes> at96;
  for (int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    ShowAtDPI(dpi);
    if (HasFatalFailure()) return;
    const TSizes sizes = measure(*form);
    if (!at96) {
      at96 = sizes;
      ASSERT_FALSE(sizes.Method.isEmpty());
      continue;
    }
    const double f = dpi / 96.0;
    const struct {
      const char* What;
      QSize Is, Was;
    } cases[] = {{"frame-type list", sizes.List, at96->List},
                 {"preview", sizes.Preview, at96->Preview},
                 {"method picture", sizes.Method, at96->Method}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.What);
      EXPECT_NEAR(c.Is.width(), c.Was.width() * f, 1);
      EXPECT_NEAR(c.Is.height(), c.Was.height() * f, 1);
    }
  }
}

// At a larger DPI the method pictures are drawn for the pixels they take, from a source at least
// that large: sharp, not a 96-DPI picture blown up.
TEST_F(WizardTest, TheMethodPicturesAreSharpAtALargerDPI) {
  OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  SetPictureProvider([](const QString& name) {
    const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
    return picture ? QImage(*picture) : QImage();
  });
  struct TReset {
    ~TReset() {
      SetPictureProvider(nullptr);
      CloseBitmapLib();
      TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
      TDPIAwareForm::SetLastUsedMonitorDPI(0);
    }
  } reset;
  for (int dpi : {144, 192}) {
    SCOPED_TRACE(dpi);
    ShowAtDPI(dpi);
    if (HasFatalFailure()) return;
    for (const auto& [label, source] : {std::pair{"Image1", "bikepic.jpg"}, std::pair{"Image2", "bike"}}) {
      SCOPED_TRACE(label);
      const auto* image = form->findChild<QLabel*>(QString::fromLatin1(label));
      ASSERT_TRUE(image);
      const QPixmap shown = image->pixmap();
      ASSERT_FALSE(shown.isNull());
      EXPECT_EQ(shown.width(), image->width()) << "the picture is not drawn for its place";
      EXPECT_EQ(shown.devicePixelRatio(), 1.0);
      EXPECT_GE(GetLibPicture(QString::fromLatin1(source)).width(), shown.width())
          << "a smaller picture blown up to " << shown.width() << " px";
    }
  }
}

}  // namespace

TEST_F(WizardTest, ACassetteOfManyCogsChosenOnTheDrivetrainPageIsShownWhole) {
  ToTemplateParams(2);
  Next();
  ASSERT_EQ(Page(), TNewSettingsForm::pgDrivetrain);
  // The lists of sprockets come with the drive chosen on the shown page: the form makes room.
  for (const char* setup : {"1 x 12", "3 x 11", "1 x 1", "1 x 12"}) {
    QRadioButton* choice = nullptr;
    for (QRadioButton* b : form->rgDriveTrain->findChildren<QRadioButton*>())
      if (b->text() == QLatin1String(setup)) choice = b;
    ASSERT_NE(choice, nullptr) << setup;
    choice->click();
    QCoreApplication::processEvents();
    for (const TRadioGroup* group : {form->rgCrank, form->rgCassette}) {
      for (const QRadioButton* b : group->findChildren<QRadioButton*>()) {
        if (!b->isVisible()) continue;
        EXPECT_GE(b->width(), b->sizeHint().width())
            << setup << ": " << group->objectName().toStdString() << " " << b->text().toStdString();
      }
      EXPECT_TRUE(form->rect().contains(QRect(group->mapTo(form.get(), QPoint()), group->size())))
          << setup << ": " << group->objectName().toStdString();
    }
  }
}

// The crank and cassette buttons made anew for another drivetrain are walked by Tab where their
// groups are, before the form's buttons.
TEST_F(WizardTest, TabReachesTheNewCrankAndCassetteButtonsBeforeTheFormsButtons) {
  ToTemplateParams(2);
  Next();
  ASSERT_EQ(Page(), TNewSettingsForm::pgDrivetrain);
  for (const char* setup : {"3 x 11", "1 x 12", "2 x 10"}) {
    QRadioButton* choice = nullptr;
    for (QRadioButton* b : form->rgDriveTrain->findChildren<QRadioButton*>())
      if (b->text() == QLatin1String(setup)) choice = b;
    ASSERT_NE(choice, nullptr) << setup;
    choice->click();
    // The Tab chain from the form: each crank and cassette button before Back.
    QList<QWidget*> chain;
    for (QWidget* w = form->nextInFocusChain(); w && w != form.get(); w = w->nextInFocusChain()) chain << w;
    const qsizetype back = chain.indexOf(form->bPrev);
    ASSERT_GE(back, 0);
    for (const TRadioGroup* group : {form->rgCrank, form->rgCassette}) {
      const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
      ASSERT_FALSE(buttons.isEmpty()) << setup;
      for (QRadioButton* b : buttons)
        EXPECT_LT(chain.indexOf(b), back) << setup << ": " << group->objectName().toStdString() << " "
                                          << b->text().toStdString();
    }
  }
}

TEST_F(WizardTest, TheWaysToStartShowWholeAfterAStepBack) {
  Show();
  form->rbTemplate->setChecked(true);
  Next();
  ASSERT_EQ(Page(), TNewSettingsForm::pgFrameType);
  form->bPrev->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(Page(), TNewSettingsForm::pgMethod);
  for (const QRadioButton* b : {form->rbPic, form->rbTemplate})
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
}
