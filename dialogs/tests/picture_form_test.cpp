#include "dialogs/picture_form.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "appframe/idle_manager.h"
#include "appframe/inch_edit.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/tests/dialog_test_support.h"
#include "drawing/drawing.h"
#include "foundation/elem_poly.h"
#include "foundation/globals.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "projectwindow/bike_view_host.h"
#include "testsupport/modal_driver.h"
#include "testsupport/odd_files.h"

namespace {

constexpr double kScale = 2.0;  // mm per picture pixel
constexpr double kHeadTube = 120.0;

// A bike in millimetres (y up, front towards +x): a fixture bike with a head tube bottom.
struct TMmBike {
  int Mode = 0;
  std::vector<std::pair<QString, QPointF>> Points;
};

TMmBike MmBike(int Mode) {
  TMmBike b;
  b.Mode = Mode;
  for (const TFixturePoint& p : FixtureBikes()[static_cast<size_t>(Mode)].Points)
    b.Points.emplace_back(QString::fromLatin1(p.Name), QPointF(p.X, p.Y));
  b.Points.emplace_back("HTBT", QPointF(640, 600));
  return b;
}

// Point names have aliases: a point is found by its index.
QPointF MmOf(const TMmBike& B, const QString& Name) {
  const TPointIndex index = TPointsCollection::TranslateShortStringName(Name);
  for (const auto& [n, p] : B.Points)
    if (TPointsCollection::TranslateShortStringName(n) == index) return p;
  ADD_FAILURE() << "no point " << Name.toStdString();
  return {};
}

// Where a millimetre point lies on the picture: 2 mm per pixel, y down, mirrored when the bike
// faces left.
QPointF PixelOf(QPointF Mm, bool FacesLeft) {
  const double x = FacesLeft ? 900 - Mm.x() / kScale : 300 + Mm.x() / kScale;
  return {x, 420 - Mm.y() / kScale};
}

// The picture the test draws: a cross at every point of the bike.
QString DrawPicture(const TMmBike& B, bool FacesLeft, const QString& Name) {
  QImage img(1200, 600, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 2));
  for (const auto& [n, mm] : B.Points) {
    const QPointF px = PixelOf(mm, FacesLeft);
    p.drawLine(px + QPointF(-6, 0), px + QPointF(6, 0));
    p.drawLine(px + QPointF(0, -6), px + QPointF(0, 6));
  }
  p.end();
  // In a folder of this run's own: runs at once would read each other's pictures half written.
  static const QTemporaryDir folder;
  const QString file = folder.filePath(Name + ".png");
  EXPECT_TRUE(img.save(file));
  return file;
}

// Answers the picture form's questions as a user would.
class TScriptedAsker final : public TPageAsker {
 public:
  TScriptedAsker(TNewSettingsForm& Wizard, int Mode, QString File, double KnownWheelBase)
      : fWizard(Wizard), fMode(Mode), fFile(std::move(File)), fKnown(KnownWheelBase) {}
  bool AskPage(int Page) override {
    Pages << Page;
    fWizard.SetPage(Page);
    fWizard.FormShow();
    if (Page == TNewSettingsForm::pgFrameType) fWizard.lbFrameType->setCurrentRow(LinkModeListPos(fMode));
    if (Page == TNewSettingsForm::pgPolyType) fWizard.lbPolyType->setCurrentRow(PolyType);
    if (Page == TNewSettingsForm::pgCalibration) {
      fWizard.rbWheelBase->setChecked(true);
      fWizard.eWheelBase->SetValue(fKnown);
    }
    if (Page == TNewSettingsForm::pgTitles) fWizard.eModelName->setText("From picture");
    if (CancelPages.contains(Page)) return false;
    fWizard.bOK->click();  // Next reads the page and ends the showing
    return fWizard.result() == QDialog::Accepted;
  }
  QString AskPictureFile(const QString& Folder) override {
    FileAsks << Folder;
    return fFile;
  }
  bool AskAbort() override {
    ++Aborts;
    return AbortAnswer;
  }
  QList<int> Pages;
  QStringList FileAsks;  // the folder each open dialog started in
  QList<int> CancelPages;
  int PolyType = 0;
  int Aborts = 0;
  bool AbortAnswer = true;

 private:
  TNewSettingsForm& fWizard;
  int fMode;
  QString fFile;
  double fKnown;
};

struct PictureFormTest : ::testing::Test {
  static void SetUpTestSuite() {
    UseFixturePointNames();
    InitQvConst();
  }
  void SetUp() override {
    keptImageDir = GlobalSettings().ImageDir;
    wizard = std::make_unique<TNewSettingsForm>();
    form = std::make_unique<TPictureForm>(*wizard);
  }
  void TearDown() override {
    form.reset();
    GlobalSettings().ImageDir = keptImageDir;
  }
  // Shows the form and runs its first start, which opens the picture.
  void ShowAndOpen(TScriptedAsker& Asker) {
    form->SetPageAsker(&Asker);
    form->FormShow();
    form->show();
    form->FormActivate();
  }
  // Opens the picture and answers the frame type.
  void Start(TScriptedAsker& Asker) {
    form->SetPageAsker(&Asker);
    form->FormShow();
    form->show();
    form->FormActivate();
    ASSERT_EQ(form->Phase, phFStyle);
    form->Timer1Timer();
    ASSERT_EQ(form->Phase, phPoints);
  }
  void Click(QPointF Picture, Qt::MouseButton Button = Qt::LeftButton) {
    form->DrawPicture(true);
    const QPointF s = form->ScreenPos(Picture.x(), Picture.y());
    TDrawingMouse m;
    m.X = static_cast<int>(std::lround(s.x()));
    m.Y = static_cast<int>(std::lround(s.y()));
    m.Button = Button;
    form->ImageMouseUp(m);
  }
  // Clicks every point the form asks for.
  void ClickPoints(const TMmBike& B, bool FacesLeft) {
    for (int guard = 0; form->Phase == phPoints && guard < 30; ++guard) {
      const QString name = TPointsCollection::PointIndexToShortName(form->CurrentPtIndex);
      Asked << name;
      Click(PixelOf(MmOf(B, name), FacesLeft));
    }
  }
  // Clicks every asked point, then lets the form move on to the frame outlines.
  void ClickPointsThenOutlines(const TMmBike& B, bool FacesLeft) {
    ClickPoints(B, FacesLeft);
    form->Timer1Timer();
  }
  // Runs the timer steps until the form is done.
  void RunSteps() {
    for (int i = 0; i < 20 && form->Phase != phDone && form->isVisible(); ++i) form->Timer1Timer();
  }
  std::unique_ptr<TNewSettingsForm> wizard;
  std::unique_ptr<TPictureForm> form;
  QStringList Asked;
  QString keptImageDir;
};

TEST_F(PictureFormTest, MonoPivotAsksItsPointsInOrder) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "monopivot_order"), 1215);
  Start(asker);
  ClickPoints(b, false);
  QStringList expected;
  for (const char* n : {"RW", "BB", "FW", "SHK1", "SHK2", "HTBT", "SWFR"})
    expected << TPointsCollection::PointIndexToShortName(TPointsCollection::TranslateShortStringName(n));
  EXPECT_EQ(Asked, expected);
  EXPECT_EQ(form->Phase, phFramePolys);
  form->Timer1Timer();
  EXPECT_EQ(form->Prompt(), "ClickFramePolys");
  EXPECT_EQ(form->BikePoints.CountPoints(), 7);
}

TEST_F(PictureFormTest, StepBackAtTheFirstLinkPointAsksTheHeadTubeAgain) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "monopivot_back"), 1215);
  Start(asker);
  for (const char* name : {"RW", "BB", "FW", "SHK1", "SHK2", "HTBT"}) Click(PixelOf(MmOf(b, name), false));
  ASSERT_EQ(form->CurrentPtIndex, piSWFR);
  form->findChild<QPushButton*>("bStepBack")->click();
  EXPECT_EQ(form->CurrentPtIndex, piHTBT);
  EXPECT_FALSE(form->BikePoints.HasPoint(piHTBT));
  EXPECT_TRUE(form->BikePoints.HasPoint(piSHK2));
}

TEST_F(PictureFormTest, OutlinesTakeTheirTypeAndIgnoreDoubleClicks) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "monopivot_outline"), 1215);
  asker.PolyType = 1;
  Start(asker);
  ClickPointsThenOutlines(b, false);
  Click({400, 300});
  Click({401.5, 300});  // within 2 pixels of the last point
  Click({500, 300});
  ASSERT_NE(form->Poly, nullptr);
  EXPECT_EQ(form->Poly->Count(), 3);  // two clicks and the end that follows the mouse
  Click({500, 400});
  form->findChild<QPushButton*>("bFinish")->click();
  ASSERT_EQ(form->FramePolys->Count(), 1);
  EXPECT_EQ(form->FramePolys->At(0)->GetType(), 1);
  EXPECT_FALSE(form->FramePolys->At(0)->OpenEnd());
  EXPECT_EQ(form->Poly, nullptr);
  form->findChild<QPushButton*>("bFinish")->click();
  EXPECT_EQ(form->Phase, phShockAttach);
}

// While points are asked, the arrow keys move the mouse pointer by one screen pixel and Space
// clicks where it is; elsewhere the keys do nothing to the bike.
TEST_F(PictureFormTest, SpaceClicksAndArrowsNudgeThePointer) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "monopivot_keys"), 1215);
  Start(asker);
  auto* host = form->findChild<TBikeViewHost*>();
  ASSERT_NE(host, nullptr);
  form->DrawPicture(true);
  const QPointF rw = PixelOf(MmOf(b, "RW"), false);
  const QPointF at = form->ScreenPos(rw.x(), rw.y());
  const QPoint start = host->mapToGlobal(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))));
  QCursor::setPos(start);
  ASSERT_EQ(QCursor::pos(), start);
  struct Step {
    Qt::Key key;
    QPoint moved;  // from the start
  };
  for (const Step& s : {Step{Qt::Key_Right, {1, 0}}, Step{Qt::Key_Right, {2, 0}}, Step{Qt::Key_Down, {2, 1}},
                        Step{Qt::Key_Left, {1, 1}}, Step{Qt::Key_Up, {1, 0}}, Step{Qt::Key_Left, {0, 0}}}) {
    QTest::keyClick(host, s.key);
    EXPECT_EQ(QCursor::pos() - start, s.moved) << s.key;
  }
  EXPECT_EQ(form->CurrentPtIndex, piRW);
  EXPECT_FALSE(form->BikePoints.HasPoint(piRW));
  QTest::keyClick(host, Qt::Key_Space);
  ASSERT_TRUE(form->BikePoints.HasPoint(piRW));
  // The point lies where the pointer is, within the rounding of one screen pixel.
  const TQvPoint& p = form->BikePoints.PointRef(piRW);
  EXPECT_NEAR(p.X, rw.x(), 1.0 / form->Zoom + 1e-9);
  EXPECT_NEAR(p.Y, rw.y(), 1.0 / form->Zoom + 1e-9);
  EXPECT_EQ(form->CurrentPtIndex, piBB);
  // Outside point picking neither key acts.
  ClickPoints(b, false);
  ASSERT_EQ(form->Phase, phFramePolys);
  QTest::keyClick(host, Qt::Key_Right);
  EXPECT_EQ(QCursor::pos() - start, QPoint(0, 0));
  QTest::keyClick(host, Qt::Key_Space);
  EXPECT_EQ(form->Poly, nullptr);
}

// An outline of one click cannot be closed: Finish, the right button and the double click say
// "PolyNotComplete" and leave it open for more clicks.
TEST_F(PictureFormTest, AnOutlineOfOneClickIsNotClosed) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "monopivot_short"), 1215);
  Start(asker);
  ClickPointsThenOutlines(b, false);
  ASSERT_EQ(form->Phase, phFramePolys);
  auto* host = form->findChild<TBikeViewHost*>();
  ASSERT_NE(host, nullptr);
  Click({400, 300});
  struct Case {
    const char* what;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Finish", [&] { form->findChild<QPushButton*>("bFinish")->click(); }},
      {"right button",
       [&] {
         Click({450, 300}, Qt::RightButton);
       }},
      {"double click on the clicked point",
       [&] {
         const QPointF s = form->ScreenPos(400, 300);
         QTest::mouseDClick(host, Qt::LeftButton, {}, QPoint(int(s.x()), int(s.y())));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString message;
    {
      testsupport::TModalDriver driver({[&](QWidget* box) {
        message = testsupport::LabelTexts(box);
        qobject_cast<QDialog*>(box)->done(0);
      }});
      c.close();
      EXPECT_TRUE(driver.Done());
    }
    EXPECT_TRUE(message.contains(DlgText("PolyNotComplete"))) << message.toStdString();
    ASSERT_NE(form->Poly, nullptr);
    EXPECT_TRUE(form->Poly->OpenEnd());
    EXPECT_EQ(form->FramePolys->Count(), 0);
    EXPECT_EQ(form->Phase, phFramePolys);
  }
  EXPECT_TRUE(asker.Pages.indexOf(TNewSettingsForm::pgPolyType) < 0);
}

// Dragging with the right or middle button moves the picture and ends there; only a right click
// that did not move closes the outline being drawn.
TEST_F(PictureFormTest, TheRightOrMiddleButtonPansWithoutClosingTheOutline) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "monopivot_pan"), 1215);
  Start(asker);
  ClickPointsThenOutlines(b, false);
  ASSERT_EQ(form->Phase, phFramePolys);
  auto* host = form->findChild<TBikeViewHost*>();
  ASSERT_NE(host, nullptr);
  for (const QPointF p : {QPointF(400, 300), QPointF(500, 300), QPointF(500, 400)}) Click(p);
  ASSERT_EQ(form->Poly->Count(), 4);
  struct Case {
    Qt::MouseButton button;
    QPoint drag;
    bool pans;
  };
  for (const Case& c : {Case{Qt::RightButton, {60, 40}, true}, Case{Qt::MiddleButton, {-50, 0}, true},
                        Case{Qt::RightButton, {0, 0}, false}}) {
    SCOPED_TRACE(testing::Message() << c.button << ' ' << c.drag.x() << ',' << c.drag.y());
    form->DrawPicture(true);
    const QPointF before = form->ScreenPos(400, 300);
    const QPoint from(300, 200);
    QTest::mousePress(host, c.button, {}, from);
    if (!c.drag.isNull()) QTest::mouseMove(host, from + c.drag);
    QTest::mouseRelease(host, c.button, {}, from + c.drag);
    form->DrawPicture(true);
    const QPointF after = form->ScreenPos(400, 300);
    if (c.pans) {
      // The picture follows the drag.
      EXPECT_GE((after.x() - before.x()) * c.drag.x(), std::abs(c.drag.x()));
      EXPECT_GE((after.y() - before.y()) * c.drag.y(), std::abs(c.drag.y()));
      ASSERT_NE(form->Poly, nullptr);
      EXPECT_TRUE(form->Poly->OpenEnd());
      EXPECT_EQ(asker.Pages.count(TNewSettingsForm::pgPolyType), 0);
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(form->Poly, nullptr);
      EXPECT_EQ(form->FramePolys->Count(), 1);
      EXPECT_EQ(asker.Pages.count(TNewSettingsForm::pgPolyType), 1);
    }
  }
}

struct TWalk {
  int Mode;
  bool FacesLeft;
};

class PictureWalkTest : public PictureFormTest, public ::testing::WithParamInterface<TWalk> {};

TEST_P(PictureWalkTest, GivesALevelledBikeInMillimetres) {
  const TWalk walk = GetParam();
  const TMmBike b = MmBike(walk.Mode);
  TScriptedAsker asker(
      *wizard, walk.Mode,
      DrawPicture(b, walk.FacesLeft, QStringLiteral("walk_%1_%2").arg(walk.Mode).arg(walk.FacesLeft)), 1215);
  wizard->BikeParams().HeadTubeLength = kHeadTube;
  Start(asker);
  ClickPointsThenOutlines(b, walk.FacesLeft);
  // One outline of the main frame through the bottom bracket, the head tube and the shock eye.
  for (const char* name : {"BB", "HTBT", "SHK1"}) Click(PixelOf(MmOf(b, name), walk.FacesLeft));
  QPushButton* finish = form->findChild<QPushButton*>("bFinish");
  finish->click();
  finish->click();
  EXPECT_TRUE(GetIdleManager()->AllowModalBgTasks);
  RunSteps();
  ASSERT_EQ(form->Phase, phDone);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(GetIdleManager()->AllowModalBgTasks);
  EXPECT_FALSE(form->Error);
  ASSERT_NE(form->Bike, nullptr);
  TFrameCalculator& bike = *form->Bike;
  EXPECT_EQ(bike.LinkMode(), walk.Mode);
  EXPECT_EQ(bike.ModelName, "From picture");
  EXPECT_EQ(asker.Pages.contains(TNewSettingsForm::pgShockPlacement), walk.Mode != 12);
  EXPECT_EQ(asker.Pages.contains(TNewSettingsForm::pgShockQuivert), HasShockLink(walk.Mode));

  // Levelled with the rear axle at the origin: every point where the millimetre drawing had it.
  const QPointF rw = MmOf(b, "RW");
  for (const auto& [name, mm] : b.Points) {
    const TPointIndex i = TPointsCollection::TranslateShortStringName(name);
    ASSERT_TRUE(bike.OPoints()->HasPoint(i)) << name.toStdString();
    const TQvPoint p = bike.OPoints()->Get3(i);
    EXPECT_NEAR(p.X, mm.x() - rw.x(), 1.5) << name.toStdString();
    EXPECT_NEAR(p.Y, mm.y() - rw.y(), 1.5) << name.toStdString();
  }
  ASSERT_EQ(bike.ElemPolys->Count(), 1);
  const TElemPoly& frame = *bike.ElemPolys->At(0);
  EXPECT_EQ(frame.GetType(), 0);
  EXPECT_NEAR(frame.X(0), MmOf(b, "BB").x() - rw.x(), 1.5);
  EXPECT_NEAR(frame.Y(0), MmOf(b, "BB").y() - rw.y(), 1.5);
  // Fork and head tube from the axle and the head tube bottom.
  const double c = std::hypot(640 - 780, 600 - 20);
  EXPECT_DOUBLE_EQ(bike.ForkOffsetAtAxle, 55);
  EXPECT_NEAR(bike.ForkAxleToCrown, std::sqrt(c * c - 55 * 55) - bike.HSStackHeightDown, 1.5);
  const TQvPoint htbt = bike.OPoints()->Get3(piHTBT);
  const TQvPoint http = bike.OPoints()->Get3(piHTTP);
  // The bike's post-load processing seats the headset on the head tube.
  EXPECT_NEAR(htbt.Distance(http), kHeadTube, 3);
  EXPECT_LT(http.X, htbt.X);
  EXPECT_GT(http.Y, htbt.Y);
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureWalkTest,
                         ::testing::Values(TWalk{0, false}, TWalk{0, true}, TWalk{3, true}, TWalk{5, false},
                                           TWalk{12, true}));

TEST_F(PictureFormTest, ATooSmallScaleIsReportedAndMarksTheBike) {
  const TMmBike b = MmBike(0);
  // 1215 mm over 607.5 pixels is a scale of 2; a known wheelbase of 30 gives 0.05.
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "small_scale"), 30);
  Start(asker);
  ClickPointsThenOutlines(b, false);
  form->findChild<QPushButton*>("bFinish")->click();
  QString message;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    for (QLabel* l : modal->findChildren<QLabel*>()) message += l->text();
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  RunSteps();
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(message.contains("ErrorBadPoints")) << message.toStdString();
  EXPECT_TRUE(message.contains("Too small dimensions...")) << message.toStdString();
  EXPECT_TRUE(form->Error);
}

TEST_F(PictureFormTest, ACancelledPageAsksWhetherToGiveUp) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "cancel"), 1215);
  asker.CancelPages = {TNewSettingsForm::pgFrameType};
  asker.AbortAnswer = false;
  form->SetPageAsker(&asker);
  form->FormShow();
  form->show();
  form->FormActivate();
  form->Timer1Timer();
  // "No": the form stays and the step runs again.
  EXPECT_EQ(asker.Aborts, 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->Wait);
  asker.AbortAnswer = true;
  form->Timer1Timer();
  EXPECT_EQ(asker.Aborts, 2);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->Bike, nullptr);
}

TEST_F(PictureFormTest, BigPicturesAreFittedAndZoomHasLimits) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "zoom"), 1215);
  form->SetPageAsker(&asker);
  form->resize(1000, 700);
  form->FormShow();
  form->show();
  const QSize area = form->findChild<QWidget*>("pnDrawing")->size();
  // Twice as wide as the drawing but lower: kept at 1.
  form->Image = std::make_unique<QImage>(area.width() * 2, area.height() / 2, QImage::Format_RGB32);
  form->FormActivate();
  EXPECT_DOUBLE_EQ(form->Zoom, 1.0);
  // Wider and taller: shrunk in steps of 0.75 until one side fits.
  form->Image = std::make_unique<QImage>(area.width() * 3, area.height() * 2, QImage::Format_RGB32);
  form->bRestartClick();
  EXPECT_DOUBLE_EQ(form->Zoom, 0.75 * 0.75 * 0.75);
  // Zoom in stops before the picture passes 10000 pixels.
  form->Image = std::make_unique<QImage>(8001, 100, QImage::Format_RGB32);
  form->bRestartClick();
  form->Zoom = 1.0;
  form->sbZoomClick(true);
  EXPECT_DOUBLE_EQ(form->Zoom, 1.0);
  // Two wheel turns within 250 ms zoom once.
  form->Image = std::make_unique<QImage>(area.width() / 2, area.height() / 2, QImage::Format_RGB32);
  form->bRestartClick();
  qint64 now = 10000;
  form->Clock = [&now] { return now; };
  TDrawingMouse wheel;
  wheel.WheelDelta = 120;
  form->FormMouseWheel(wheel);
  now += 100;
  form->FormMouseWheel(wheel);
  EXPECT_DOUBLE_EQ(form->Zoom, 1.25);
  now += 300;
  form->FormMouseWheel(wheel);
  EXPECT_DOUBLE_EQ(form->Zoom, 1.25 * 1.25);
}

// Cancel in the open dialog ends the form without a message; the dialog started in the folder of
// the last picture.
TEST_F(PictureFormTest, ACancelledOpenDialogEndsTheForm) {
  const QString folder = QStringLiteral(QUIVERT_PICTURE_DIR);
  GlobalSettings().ImageDir = folder;
  TScriptedAsker asker(*wizard, 0, QString(), 1215);
  ShowAndOpen(asker);
  EXPECT_EQ(asker.FileAsks, QStringList{folder});
  EXPECT_EQ(form->Phase, phOpenCancel);
  form->Timer1Timer();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->Bike, nullptr);
  EXPECT_EQ(asker.Aborts, 0);
  EXPECT_EQ(GlobalSettings().ImageDir, folder);
}

// A file that is no picture: the message names it, then the form ends with Cancel; the next open
// dialog starts in that file's folder all the same.
TEST_F(PictureFormTest, APictureThatFailsToLoadIsToldAndTheFormCancels) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("broken.png"));
  ASSERT_TRUE(testsupport::MakeFileWith(file, "\x89PNG\r\n\x1a\n this is no picture"));
  GlobalSettings().ImageDir = QStringLiteral(QUIVERT_PICTURE_DIR);
  TScriptedAsker asker(*wizard, 0, file, 1215);
  QString message;
  {
    testsupport::TModalDriver driver({[&](QWidget* box) {
      message = testsupport::LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    ShowAndOpen(asker);
    EXPECT_TRUE(driver.Done());
  }
  const qsizetype error = message.indexOf(DlgText("Error")),
                  name = message.indexOf(QStringLiteral("broken.png"));
  EXPECT_GE(error, 0) << message.toStdString();
  EXPECT_GT(name, error) << message.toStdString();
  EXPECT_EQ(GlobalSettings().ImageDir, QFileInfo(file).absolutePath());
  EXPECT_EQ(form->Phase, phOpenCancel);
  form->Timer1Timer();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->Bike, nullptr);
}

// With a picture on the clipboard a paste start takes it and opens no dialog; without one the open
// dialog comes as on any start.
TEST_F(PictureFormTest, APastedPictureIsTakenFromTheClipboard) {
  const QString file = DrawPicture(MmBike(0), false, "paste_fallback");
  QImage pasted(640, 360, QImage::Format_RGB32);
  pasted.fill(QColor(200, 30, 30));
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && pasted.save(&buffer, "PNG"));
  struct Case {
    const char* What;
    bool Picture;
    QSize Want;
  };
  for (const Case& c : {Case{"picture", true, QSize(640, 360)}, Case{"text only", false, QSize(1200, 600)}}) {
    SCOPED_TRACE(c.What);
    auto* data = new QMimeData;
    if (c.Picture)
      data->setData(QStringLiteral("image/png"), png);
    else
      data->setText(QStringLiteral("no picture"));
    QGuiApplication::clipboard()->setMimeData(data);
    form = std::make_unique<TPictureForm>(*wizard);
    TScriptedAsker asker(*wizard, 0, file, 1215);
    form->DoImagePaste = true;
    Start(asker);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(asker.FileAsks.size(), c.Picture ? 0 : 1);
    EXPECT_FALSE(form->DoImagePaste);
    ASSERT_NE(form->Image, nullptr);
    EXPECT_EQ(form->Image->size(), c.Want);
    if (c.Picture) {
      EXPECT_EQ(form->Image->pixelColor(10, 10), QColor(200, 30, 30));
    }
  }
}

// The tasks that wait for modal windows run while the form shows, whichever way it ends.
TEST_F(PictureFormTest, BackgroundTasksRunWhileTheFormShows) {
  const QString file = DrawPicture(MmBike(0), false, "background_tasks");
  TApplicationIdleManager& idle = *GetIdleManager();
  ASSERT_FALSE(idle.AllowModalBgTasks);
  struct Case {
    const char* What;
    QString File;
    std::function<void(TScriptedAsker&)> End;
  };
  const std::vector<Case> cases{
      {"open dialog cancelled", QString(), [&](TScriptedAsker&) { form->Timer1Timer(); }},
      {"page cancelled", file,
       [&](TScriptedAsker& a) {
         a.CancelPages = {TNewSettingsForm::pgFrameType};
         form->Timer1Timer();
       }},
      {"Escape", file,
       [&](TScriptedAsker&) { QTest::keyClick(form->findChild<TBikeViewHost*>(), Qt::Key_Escape); }},
      {"form destroyed", file, [&](TScriptedAsker&) { form.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    form = std::make_unique<TPictureForm>(*wizard);
    TScriptedAsker asker(*wizard, 0, c.File, 1215);
    ShowAndOpen(asker);
    EXPECT_TRUE(idle.AllowModalBgTasks);
    c.End(asker);
    EXPECT_TRUE(!form || !form->isVisible());
    EXPECT_FALSE(idle.AllowModalBgTasks);
  }
}

// Escape asks whether to give up: No keeps the form at its step, Yes closes it with Cancel.
TEST_F(PictureFormTest, EscapeAsksAndClosesTheForm) {
  const TMmBike b = MmBike(0);
  TScriptedAsker asker(*wizard, 0, DrawPicture(b, false, "escape"), 1215);
  Start(asker);
  Click(PixelOf(MmOf(b, "RW"), false));
  auto* host = form->findChild<TBikeViewHost*>();
  ASSERT_NE(host, nullptr);
  asker.AbortAnswer = false;
  QTest::keyClick(host, Qt::Key_Escape);
  EXPECT_EQ(asker.Aborts, 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Phase, phPoints);
  EXPECT_EQ(form->CurrentPtIndex, piBB);
  asker.AbortAnswer = true;
  QTest::keyClick(host, Qt::Key_Escape);
  EXPECT_EQ(asker.Aborts, 2);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->Bike, nullptr);
}

}  // namespace
