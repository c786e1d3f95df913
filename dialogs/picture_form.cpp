/*
 * Leads the user from a side picture to a finished bike as a state machine held in Phase. A
 * single-shot timer runs one step at a time; most steps ask a wizard page and move the phase on,
 * while the phases for points and outlines wait for mouse clicks, whose handlers move it. Clicks
 * are stored in picture pixels until calibration turns them into millimetres, and the bike is
 * built after that. Wait keeps further ticks out while a step has a modal page open. Drawing maps
 * picture pixels to the panel through Zoom, scrollX and scrollY, and the mouse handlers apply the
 * reverse with the values of the last frame.
 */
#include "dialogs/picture_form.h"

#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "appframe/idle_manager.h"
#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/new_bike.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/radio_group.h"
#include "drawing/bitmap32_load.h"
#include "drawing/drawing_gr32.h"
#include "drawing/picture_file.h"
#include "foundation/elem_poly.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "geometry/tolerance.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/renderer_factory.h"

namespace {

constexpr int kStepMs = 100;
// Limit in panel pixels for either side of the zoomed picture: one 4000 pixels wide can be zoomed
// up to 2.5.
constexpr int kMaxZoomedSide = 10000;
constexpr TColor32 kBlue = 0xFFFF0000;  // $AABBGGRR
constexpr TColor32 kRed = 0xFF0000FF;

int Rounded(double x) {
  return static_cast<int>(RoundEven(x));
}

// The clipboard's picture, its encoded form decoded within the picture limits; null when there is
// none or it is too large.
QImage PastedPicture() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return QImage();
  // Formats are tried in the clipboard's order and the first that decodes wins. One that fails
  // only moves the search on to the next.
  for (const QString& format : data->formats()) {
    if (!format.startsWith(QStringLiteral("image/"))) continue;
    QByteArray bytes = data->data(format);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    try {
      return ReadPicture(reader, QStringLiteral("clipboard"), true);
    } catch (const Exception&) {
      continue;
    }
  }
  // A picture copied inside this program arrives decoded already: the limits apply to its size.
  const QImage image = qvariant_cast<QImage>(data->imageData());
  // Besides the side limit, at most 14,745,600 pixels pass: 4000 x 3000 is taken, 5000 x 3000 is
  // not, though both its sides are short enough.
  if (image.width() > 16384 || image.height() > 16384 || qint64(image.width()) * image.height() > 4 * 3686400)
    return QImage();
  return image;
}

}  // namespace

// The form works with the wizard's pages and fields throughout, so the wizard must outlive it.
// Pages are asked through the form's own asker until SetPageAsker names another.
TPictureForm::TPictureForm(TNewSettingsForm& Wizard, QWidget* parent)
    : TBaseForm(parent), fWizard(Wizard), fWizardAsker(Wizard), fAsker(&fWizardAsker) {
  setObjectName(QStringLiteral("PictureForm"));
  resize(1000, 700);
  // FramePolys is never left null: wherever it is emptied or given away a new collection takes its
  // place, because drawing and calibration use it without a test.
  FramePolys = std::make_unique<TElemPolyCollection>(10, 0, true);
  auto* main = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  sbZoomIn = new QToolButton(this);
  sbZoomIn->setObjectName(QStringLiteral("sbZoomIn"));
  sbZoomOut = new QToolButton(this);
  sbZoomOut->setObjectName(QStringLiteral("sbZoomOut"));
  bRestart = new QPushButton(this);
  bRestart->setObjectName(QStringLiteral("bRestart"));
  bStepBack = new QPushButton(this);
  bStepBack->setObjectName(QStringLiteral("bStepBack"));
  bFinish = new QPushButton(this);
  bFinish->setObjectName(QStringLiteral("bFinish"));
  lbPrompt = new QLabel(this);
  lbPrompt->setObjectName(QStringLiteral("lbPrompt"));
  lbPrompt->setFont(QGuiApplication::font());
  lbPrompt->setTextFormat(Qt::PlainText);
  for (QWidget* w :
       {static_cast<QWidget*>(sbZoomIn), static_cast<QWidget*>(sbZoomOut), static_cast<QWidget*>(bRestart),
        static_cast<QWidget*>(bStepBack), static_cast<QWidget*>(bFinish)})
    bar->addWidget(w);
  bar->addWidget(lbPrompt, 1);
  main->addLayout(bar);
  auto* view = new QHBoxLayout;
  pnDrawing = new TBikeViewHost(this);
  pnDrawing->setObjectName(QStringLiteral("pnDrawing"));
  pnDrawing->setMinimumSize(200, 150);
  // The panel must be able to take the keyboard focus, or the space and arrow keys for placing
  // points would not reach it.
  pnDrawing->setFocusPolicy(Qt::StrongFocus);
  sbV = new QScrollBar(Qt::Vertical, this);
  sbV->setObjectName(QStringLiteral("sbV"));
  view->addWidget(pnDrawing, 1);
  view->addWidget(sbV);
  main->addLayout(view, 1);
  sbH = new QScrollBar(Qt::Horizontal, this);
  sbH->setObjectName(QStringLiteral("sbH"));
  main->addWidget(sbH);
  for (QScrollBar* s : {sbH, sbV}) {
    // The range is symmetric on purpose: DrawPictureOn takes 0 as the centred picture, and panning
    // uses the maximum as half the span.
    s->setRange(-1000, 1000);
    s->setPageStep(200);
    connect(s, &QScrollBar::valueChanged, this, [this] { DrawDefaultDelayed(); });
  }
  connect(sbZoomIn, &QToolButton::clicked, this, [this] { sbZoomClick(true); });
  connect(sbZoomOut, &QToolButton::clicked, this, [this] { sbZoomClick(false); });
  connect(bRestart, &QPushButton::clicked, this, [this] { bRestartClick(); });
  connect(bStepBack, &QPushButton::clicked, this, &TPictureForm::bStepBackClick);
  connect(bFinish, &QPushButton::clicked, this, &TPictureForm::bFinishClick);
  pnDrawing->OnResized = [this] { DrawDefaultDelayed(); };

  // Single shot, and armed again only after a step has ended, so steps never queue up behind a
  // slow one.
  Timer1.setSingleShot(true);
  Timer1.setInterval(kStepMs);
  connect(&Timer1, &QTimer::timeout, this, &TPictureForm::Timer1Timer);
  // Milliseconds since the first call. The timer is static, so all forms of this class count from
  // the same start.
  Clock = [] {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
  };
}

TPictureForm::~TPictureForm() {
  AllowBackgroundTasks(false);
  // The panel is a child widget and is destroyed after the members, so it must let go of the
  // canvas before DRW is deleted.
  pnDrawing->SetCanvas(nullptr);
}

void TPictureForm::AllowBackgroundTasks(bool Allow) {
  // Switched off only after this form switched it on: a form that never showed leaves it alone.
  if (Allow == fAllowsBgTasks) return;
  TApplicationIdleManager* idle = GetIdleManager();
  // Without an idle manager the flag stays as it was, so it records only a switch that was really
  // made.
  if (!idle) return;
  idle->AllowModalBgTasks = Allow;
  fAllowsBgTasks = Allow;
}

// Null goes back to the wizard's own pages. The form does not own the asker, which must stay alive
// while it is set.
void TPictureForm::SetPageAsker(TPageAsker* Asker) {
  fAsker = Asker ? Asker : &fWizardAsker;
}

const QImage* TPictureForm::DrawnPicture() const {
  return pnDrawing->Picture();
}

// The zero timer fires once exec runs its event loop, so the file dialog opens from a form already
// on screen.
int TPictureForm::ShowModal() {
  FormShow();
  QTimer::singleShot(0, this, [this] { FormActivate(); });
  return exec();
}

void TPictureForm::FormShow() {
  // Tasks queued to wait for modal windows still run while this form shows.
  AllowBackgroundTasks(true);
  // The canvas is made at the first showing and kept for later ones, while the state below starts
  // anew each time.
  if (!DRW) CreateRenderer();
  setWindowTitle(DlgText(QStringLiteral("NewBike")));
  sbZoomIn->setText(DlgText(QStringLiteral("ZoomIn2")));
  sbZoomOut->setText(DlgText(QStringLiteral("ZoomOut2")));
  bRestart->setText(DlgText(QStringLiteral("Restart")));
  bStepBack->setText(DlgText(QStringLiteral("StepBack")));
  bFinish->setText(DlgText(QStringLiteral("Finish")));
  panmode = panned = false;
  Error = false;
  Phase = phStart;
  Wait = false;
  fClosingAccepted = false;
  bStepBack->setEnabled(false);
  bFinish->setEnabled(false);
  Bike.reset();
  // Ticks do nothing in phStart, so the timer may run before FormActivate has a picture.
  ArmTimer();
  DrawDefaultDelayed();
}

void TPictureForm::CreateRenderer() {
  // The back-end of the render-mode setting, with the project window's guards and fallback.
  TRendererGuard::THost host;
  host.BikeHost = pnDrawing;
  host.MakeRaster = [this] { return std::make_unique<TDrawingGR32>(pnDrawing->Picture(), pnDrawing); };
  host.TakeCanvas = [this](std::unique_ptr<TDrawing> Canvas) {
    // The picture belongs to the canvas that goes.
    if (DRW && HImage != 0) DRW->DeleteImage(HImage);
    HImage = 0;
    // A picture handle is valid only on the canvas that made it. This flag makes the next frame
    // add the picture to the new canvas.
    fNewPicture = Image != nullptr;
    // The old canvas is destroyed here, so the panel must get the new pointer before anything
    // paints.
    DRW = std::move(Canvas);
    DRW->BGColor = 0xFFFFFF;
    pnDrawing->SetCanvas(DRW.get());
    DRW->SetupMouseEvents([this](const TDrawingMouse& m) { DrawingMouseDown(m); },
                          [this](const TDrawingMouse& m) { ImageMouseUp(m); },
                          [this](const TDrawingMouse& m) { DrawingMouseMove(m); },
                          [this](const TDrawingMouse& m) { return FormMouseWheel(m); },
                          [this] { DrawingDblClick(); }, [this](TDrawingKey& k) { FormKeyDown(k); }, nullptr);
  };
  host.Redraw = [this] { DrawDefaultDelayed(); };
  host.AddDelayedAction = [this](const QString& Name, std::function<void()> Proc, int DelayMs) {
    AddIdleTask(Name, std::move(Proc), false, DelayMs);
  };
  host.ShowWarning = [](const QString& Text) { ShowWarningDlg(Text); };
  fRenderer = std::make_unique<TRendererGuard>(host, MakeRendererParts());
  // The first canvas goes through the same handler as a later replacement, which gives it the
  // mouse and key events too.
  host.TakeCanvas(fRenderer->CreateRenderer());
}

void TPictureForm::FormActivate() {
  // Only a form that has not started yet opens the picture here; a later activation must not throw
  // away the clicks.
  if (Phase == phStart) bRestartClick(true);
}

// A running timer is left alone, so repeated calls do not push the next step further away.
void TPictureForm::ArmTimer() {
  if (!Timer1.isActive()) Timer1.start();
}

void TPictureForm::SetPrompt(const QString& Text) {
  lbPrompt->setText(Text);
}
QString TPictureForm::Prompt() const {
  return lbPrompt->text();
}

void TPictureForm::bRestartClick(bool FirstStart) {
  Q_UNUSED(FirstStart);  // the file dialog offers every picture format on every start
  FramePolys = std::make_unique<TElemPolyCollection>(10, 0, true);
  Phase = phStart;
  // NextPointPrompt counts up before it looks, so -1 makes the first point number 0.
  PtNo = -1;
  PtPhase = 0;
  BikePoints.FreeAll();
  Poly.reset();
  if (DRW && HImage != 0) DRW->DeleteImage(HImage);
  HImage = 0;
  SetPrompt(DlgText(QStringLiteral("OpenSidePic")));
  // The clipboard is tried once. If it holds no usable picture and none is loaded, the file dialog
  // follows.
  if (DoImagePaste) {
    const QImage pasted = PastedPicture();
    if (!pasted.isNull()) Image = std::make_unique<QImage>(pasted);
    DoImagePaste = false;
  }
  // A restart keeps the picture already loaded and asks for a file only when there is none. A
  // cancelled dialog and an unreadable file both end in phOpenCancel, which the next step turns
  // into a rejected form.
  if (!Image && !LoadPicture()) Phase = phOpenCancel;
  if (Phase == phOpenCancel) {
    ArmTimer();
    return;
  }
  Zoom = 1.0;
  fNewPicture = true;
  // Drawn at once rather than delayed, because this frame reads the picture's size and fits Zoom
  // to the panel.
  DrawPicture(true);
  Phase = phFStyle;
  fWizard.CanStepBack = true;
  SetPrompt(QString());
  ArmTimer();
}

bool TPictureForm::LoadPicture() {
  const QString file = fAsker->AskPictureFile(GlobalSettings().ImageDir);
  if (file.isEmpty()) return false;
  // The next open dialog starts in the folder of the file chosen, also when it could not be read.
  GlobalSettings().ImageDir = QFileInfo(file).absolutePath();
  // The wait cursor is taken back on both paths, and on failure before the error dialog opens, so
  // that the dialog does not show it.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // A camera's picture is shrunk while it is read, as background pictures are.
    Image = std::make_unique<QImage>(ReadPictureFileShrunk(file, kLimitBitmap32Pixels));
    QGuiApplication::restoreOverrideCursor();
  } catch (const Exception& e) {
    QGuiApplication::restoreOverrideCursor();
    GetLogger()->Log(llError,
                     QStringLiteral("Picture not loaded: ") + file + QStringLiteral(": ") + e.Message());
    ShowErrorDlg(DlgErrorText(FileErrorText(
        GetLanguageHandler()->GetString(QStringLiteral("PictureLoadError"),
                                        QStringLiteral("The picture \"%s\" could not be loaded: %s.")),
        QFileInfo(file).fileName(), e.Message())));
    return false;
  }
  return true;
}

// A refused page closes the form, and closing may ask the user first. The caller must return on
// false without touching Phase: if the user stays, the same page is asked again.
bool TPictureForm::AskPage(int Page) {
  fWizard.ElementsLinkMode = LinkMode;
  if (fAsker->AskPage(Page)) return true;
  close();
  return false;
}

void TPictureForm::Timer1Timer() {
  if (!isVisible() || Wait) {
    if (isVisible() && !Wait) ArmTimer();
    return;
  }
  // Set before the step, since a modal page runs its own event loop in which the timer could fire
  // again.
  Wait = true;
  fWizard.CanStepBack = false;
  try {
    RunStep();
  } catch (const std::exception& e) {
    fWizard.CanStepBack = true;
    ShowErrorDlg(DlgErrorText(QString::fromUtf8(e.what())));
    return;  // Wait stays set: the steps stop until the user restarts or closes
  }
  // Wait is also clear here when the user refused to close: CloseQuery has armed the timer already
  // and the same step runs again.
  if (!Wait) return;  // the form closed inside the step
  fWizard.CanStepBack = true;
  Wait = false;
  if (isVisible() && Phase != phDone && result() != QDialog::Accepted) ArmTimer();
}

// Runs the step of the current phase. Phase moves on only after the page was accepted, so an
// interrupted step can be repeated; phases without a case here wait for the mouse.
void TPictureForm::RunStep() {
  switch (Phase) {
    case phFStyle:
      if (!AskPage(TNewSettingsForm::pgFrameType)) return;
      LinkMode = fWizard.SelectedLinkMode();
      Phase = phPoints;
      NextPointPrompt();
      break;
    case phShockAttach:
      // This mode has fixed shock attachments, so the page for them is left out.
      if (LinkMode == 12) {
        ShockAttach1 = 0;
        ShockAttach2 = 2;
      } else {
        if (!AskPage(TNewSettingsForm::pgShockPlacement)) return;
        // currentRow is -1 when nothing is selected; that counts as the first row.
        ShockAttach1 = std::max(fWizard.lbShock1->currentRow(), 0);
        ShockAttach2 = std::max(fWizard.lbShock2->currentRow(), 0);
      }
      Phase = HasShockLink(LinkMode) ? phShockLinkAttach : phCalibrate;
      break;
    case phShockLinkAttach:
      if (!AskPage(TNewSettingsForm::pgShockQuivert)) return;
      // Rows count from 0 and the attachment from 1, so the first row gives 1 and no selection
      // gives 0.
      ShockLinkAttach = fWizard.lbShockQuivert->currentRow() + 1;
      Phase = phCalibrate;
      break;
    case phCalibrate:
      if (!AskPage(TNewSettingsForm::pgCalibration)) return;
      // The phase moves on first because Calibrate changes the points in place: a second run of
      // this step would scale them again.
      Phase = phBasicParams;
      Calibrate();
      break;
    case phFramePolys:
      SetPrompt(DlgText(QStringLiteral("ClickFramePolys")));
      bFinish->setEnabled(true);
      break;
    case phOpenCancel:
      // Set before closing, so that leaving after a cancelled file dialog raises no question about
      // aborting.
      fClosingAccepted = true;
      FormClose();
      done(QDialog::Rejected);
      Wait = false;
      return;
    case phBasicParams:
      // Building hands the outlines over to the bike, so a bike that exists already is not built
      // again.
      if (!Bike) BuildBike();
      Phase = phDriveTrain;
      break;
    case phDriveTrain:
      if (!AskPage(TNewSettingsForm::pgDrivetrain)) return;
      Bike->SetupDriveTrain(fWizard.BikeParams().Drivetrain.FCogsDef,
                            fWizard.BikeParams().Drivetrain.RCogsDef, 0, 0);
      FitChainToEveryGear(*Bike);
      Phase = phTitles;
      break;
    case phTitles:
      if (!AskPage(TNewSettingsForm::pgTitles)) return;
      Bike->BrandName = fWizard.Brandname;
      Bike->ModelName = fWizard.Modelname;
      Bike->Year = fWizard.ModelYear;
      Bike->FrameSize = fWizard.FrameSize;
      Phase = phCalculate;
      break;
    case phCalculate: {
      {
        // The guard lives just for this inner block, so what it sets up for AutoSetCG has ended
        // before the form closes.
        const TPointsStackGuard copy = Bike->UseOPointsCopyScoped(true);
        Bike->AutoSetCG(false);
      }
      Phase = phDone;
      fClosingAccepted = true;
      // FormClose looks at result() to decide whether the outlines are dropped, so the result is
      // set before the call.
      setResult(QDialog::Accepted);
      FormClose();
      done(QDialog::Accepted);
      break;
    }
    default:
      break;
  }
}

// Moves to the next point to click. PtPhase 0 walks the basic points and 1 those of the link mode,
// with PtNo the position in the current list. After the sixth basic point, PtNo 6 becomes position
// 0 of the second list within the same call.
void TPictureForm::NextPointPrompt() {
  ++PtNo;
  // While this is -1, clicks add no point.
  CurrentPtIndex = -1;
  QString name;
  if (PtPhase == 0) {
    if (PtNo == BasicPicturePoints().size()) {
      PtPhase = 1;
      PtNo = 0;
    } else {
      name = BasicPicturePoints()[PtNo];
    }
  }
  if (PtPhase == 1) {
    const QStringList points = LinkModePicturePoints(LinkMode);
    // An unknown link mode has an empty list, so the form goes straight on to the outlines.
    if (PtNo >= points.size()) {
      Phase = phFramePolys;
      bStepBack->setEnabled(false);
      SetPrompt(QString());
      DrawDefaultDelayed();
      return;
    }
    name = points[PtNo];
  }
  CurrentPtIndex = TPointsCollection::TranslateShortStringName(name);
  SetPrompt(DlgText(QStringLiteral("ClickOn")) + QStringLiteral(" \"") +
            GetLanguageHandler()->GetPointName(name, LinkMode) + '"');
  bStepBack->setEnabled(PtPhase > 0 || PtNo > 0);
  DrawDefaultDelayed();
}

// Handles the release of a button, and also the clicks that the space key and a double click stand
// for. Left sets a point or an outline corner, right closes the outline.
void TPictureForm::ImageMouseUp(const TDrawingMouse& M) {
  if (M.X == -1 && M.Y == -1) return;
  if (panmode) {
    panmode = false;
    pnDrawing->setCursor(Qt::CrossCursor);
    // A drag that moved the picture ends here. A right click without movement goes on and closes
    // the outline.
    if (panned) return;
  }
  // Drawing brings scrollX, scrollY and Zoom up to date before the position is converted with
  // them. With scrollX 100 and Zoom 0.5, a click at 300 is picture pixel 400.
  DrawPicture(true);
  const double x = (M.X - scrollX) / Zoom;
  const double y = (M.Y - scrollY) / Zoom;
  const bool left = M.Button == Qt::LeftButton;
  const bool right = M.Button == Qt::RightButton;
  if (Phase == phPoints && left && CurrentPtIndex >= 0) {
    BikePoints.Add(CurrentPtIndex, x, y);
    NextPointPrompt();
  } else if (Phase == phFramePolys && left) {
    if (!Poly) {
      Poly = std::make_unique<TElemPoly>(0, TElemPoly::NewElemPolyTag());
      Poly->AutoClockwise = false;
      Poly->SetOpenEnd(true);
      Poly->Add(x, y);
      Poly->Add(x, y);  // the end that follows the mouse
    } else {
      const int n = Poly->Count();
      // Point n - 1 follows the mouse and n - 2 is the last fixed corner. A click within 2 picture
      // pixels of that corner is ignored, as the second click of a double click would be.
      const bool nearLast = n >= 2 && std::hypot(Poly->X(n - 2) - x, Poly->Y(n - 2) - y) <= 2.0;
      if (!nearLast) {
        // The moving end is fixed at the click and a new moving end is added on top of it.
        Poly->ModifyAt(n - 1, x, y);
        Poly->Add(x, y);
      }
    }
    DrawDefaultDelayed();
  } else if (Phase == phFramePolys && right) {
    CloseOutline();
  }
  if (Phase == phFramePolys) bStepBack->setEnabled(Poly && Poly->Count() > 0);
}

void TPictureForm::CloseOutline() {
  // Without an open outline the same action ends the outline phase and lets the steps go on.
  if (!Poly) {
    Phase = phShockAttach;
    bFinish->setEnabled(false);
    ArmTimer();
    return;
  }
  // The moving end counts as a corner: two clicks and the closing one make three points, a
  // triangle. After a single click there are only two, and the outline stays open for more.
  if (Poly->Count() <= 2) {
    ShowInfoDlg(DlgText(QStringLiteral("PolyNotComplete")));
    return;
  }
  Poly->SetOpenEnd(false);
  DrawPicture(true);
  fWizard.ElementsLinkMode = LinkMode;
  // Asked directly and not through AskPage, because a refusal here drops just this outline and
  // must not close the form.
  if (fAsker->AskPage(TNewSettingsForm::pgPolyType)) {
    Poly->SetType(std::max(fWizard.lbPolyType->currentRow(), 0));
    // The collection takes over the outline and Poly becomes null, so the reset below matters only
    // after a refusal.
    FramePolys->Add(std::shared_ptr<TElemPoly>(Poly.release()));
  }
  Poly.reset();
  DrawDefaultDelayed();
  // The click that closed the page must not start a new outline.
  MouseDisabled = true;
  QTimer::singleShot(250, this, [this] { MouseDisabled = false; });
}

void TPictureForm::bFinishClick() {
  if (Phase != phFramePolys) return;
  CloseOutline();
  // If the outline phase has just ended, Poly is null and the button goes off.
  bStepBack->setEnabled(Poly && Poly->Count() > 0);
}

// Acts as a right click at the cursor, and so closes the outline whose last corner the first click
// has set.
void TPictureForm::DrawingDblClick() {
  if (Phase != phFramePolys) return;
  const QPoint at = pnDrawing->mapFromGlobal(QCursor::pos());
  TDrawingMouse m;
  m.X = at.x();
  m.Y = at.y();
  m.Button = Qt::RightButton;
  ImageMouseUp(m);
}

void TPictureForm::bStepBackClick() {
  if (Phase == phPoints && (PtPhase > 0 || PtNo > 0)) {
    // Two back, because NextPointPrompt adds one: from PtNo 3 it goes to 1 and asks point 2 again.
    // At the first link point, 0 becomes -2, and the basic list resumes at 4 + 1, its last point.
    PtNo -= 2;
    if (PtPhase == 1 && PtNo < -1) {
      PtPhase = 0;
      PtNo = static_cast<int>(BasicPicturePoints().size()) - 2;
    }
    NextPointPrompt();
    // Deleted after the prompt, when CurrentPtIndex names the point that is asked again.
    BikePoints.Delete(CurrentPtIndex);
    bStepBack->setEnabled(PtPhase > 0 || PtNo > 0);
  } else if (Phase == phFramePolys && Poly && Poly->Count() > 0) {
    // Without the moving end, the last fixed corner becomes the one that follows the mouse, which
    // undoes that corner.
    Poly->Delete(Poly->Count() - 1);
    if (Poly->Count() == 0) Poly.reset();
    bStepBack->setEnabled(Poly != nullptr);
    DrawDefaultDelayed();
  }
}

void TPictureForm::Calibrate() {
  try {
    // Rear wheel to bottom bracket holds unless one of the other two buttons is checked.
    TPictureCalibration kind = pcRWBB;
    double known = fWizard.eWBB->Value();
    if (fWizard.rbWheelBase->isChecked()) {
      kind = pcWheelBase;
      known = fWizard.eWheelBase->Value();
    } else if (fWizard.rbShockLength->isChecked()) {
      kind = pcShockLength;
      known = fWizard.eShockLength->Value();
    }
    const double scale = PictureScale(BikePoints, kind, known);
    CalibratePicture(BikePoints, *FramePolys, scale);
  } catch (const Exception& e) {
    ShowInfoDlg(DlgText(QStringLiteral("ErrorBadPoints")) + '\r' + e.Message());
    Error = true;
  }
}

void TPictureForm::BuildBike() {
  TPictureBikeSpec spec;
  spec.LinkMode = LinkMode;
  spec.ShockAttach1 = ShockAttach1;
  spec.ShockAttach2 = ShockAttach2;
  spec.ShockLinkAttach = ShockLinkAttach;
  spec.HeadTubeLength = fWizard.BikeParams().HeadTubeLength;
  // The new collection is in place before the bike is built, so FramePolys is valid even if
  // building raises an exception.
  auto polys = std::move(FramePolys);
  FramePolys = std::make_unique<TElemPolyCollection>(10, 0, true);
  Bike = CreateBikeFromPicture(BikePoints, std::move(polys), spec);
}

void TPictureForm::FormKeyDown(TDrawingKey& K) {
  if (Phase != phPoints) return;
  const QPoint at = pnDrawing->mapFromGlobal(QCursor::pos());
  // Space is a left click at the cursor, and the arrow keys move the cursor by one screen pixel
  // for exact placing. Key is set to 0 for the keys used here and left alone for others.
  if (K.Key == Qt::Key_Space) {
    TDrawingMouse m;
    m.X = at.x();
    m.Y = at.y();
    m.Button = Qt::LeftButton;
    ImageMouseUp(m);
    K.Key = 0;
    return;
  }
  QPoint d;
  if (K.Key == Qt::Key_Left) d = {-1, 0};
  if (K.Key == Qt::Key_Right) d = {1, 0};
  if (K.Key == Qt::Key_Up) d = {0, -1};
  if (K.Key == Qt::Key_Down) d = {0, 1};
  if (d.isNull()) return;
  QCursor::setPos(QCursor::pos() + d);
  K.Key = 0;
}

void TPictureForm::sbZoomClick(bool ZoomIn) {
  // The factors are reciprocal, so one step in and one step out give the old zoom again.
  const double z = Zoom * (ZoomIn ? 1.25 : 0.8);
  // Tested with the new zoom before it is taken: a side of 3000 at zoom 3 would grow to 11250 and
  // is refused.
  if (ZoomIn && (ImgW * z > kMaxZoomedSide || ImgH * z > kMaxZoomedSide)) return;
  if (!ZoomIn && (ImgW * z < 200 || ImgH * z < 150)) return;
  Zoom = z;
  DrawDefaultDelayed();
}

bool TPictureForm::FormMouseWheel(const TDrawingMouse& M) {
  const qint64 now = Clock();
  // Wheel events within 250 ms of the last accepted one are used up without effect, so steady
  // turning zooms at most four times a second.
  if (now - LastWheelTime < 250) return true;
  LastWheelTime = now;
  sbZoomClick(M.WheelDelta > 0);
  return true;
}

void TPictureForm::DrawingMouseDown(const TDrawingMouse& M) {
  if (MouseDisabled) {
    MouseDisabled = false;
    return;
  }
  if (M.Button == Qt::RightButton || M.Button == Qt::MiddleButton) {
    panmode = true;
    panned = false;
    pnDrawing->setCursor(Qt::ClosedHandCursor);
    // x0 and y0 move along with the drag, so each move event pans by the distance since the last
    // pan.
    x0 = x00 = M.X;
    y0 = y00 = M.Y;
  }
}

void TPictureForm::DrawingMouseMove(const TDrawingMouse& M) {
  if (panmode) {
    bool moved = false;
    const int dy = M.Y - y0;
    const int dx = M.X - x0;
    // Shorter moves add up, as y0 stays put until 3 pixels are reached, and a slightly shaky right
    // click is not taken for a pan.
    if (std::abs(dy) >= 3 && ImgH > 0) {
      // For a picture 1000 high, 50 pixels down change the bar by 100 of its 2000, which moves the
      // picture by 50 pixels at zoom 1.
      sbV->setValue(sbV->value() - Rounded(double(dy) / ImgH * 2 * sbV->maximum()));
      y0 = M.Y;
      moved = true;
    }
    if (std::abs(dx) > 2 && ImgW > 0) {
      sbH->setValue(sbH->value() - Rounded(double(dx) / ImgW * 2 * sbH->maximum()));
      x0 = M.X;
      moved = true;
    }
    if (moved) {
      panned = true;
      DrawDefaultDelayed();
    }
    return;
  }
  if (Poly && Poly->Count() > 0) {
    // The last point is the moving end, so the open outline stretches to the mouse until the next
    // click.
    Poly->ModifyAt(Poly->Count() - 1, (M.X - scrollX) / Zoom, (M.Y - scrollY) / Zoom);
    DrawDefaultDelayed();
  }
}

// From picture pixels to panel pixels, the reverse of what the mouse handlers do.
QPointF TPictureForm::ScreenPos(double X, double Y) const {
  return {X * Zoom + scrollX, Y * Zoom + scrollY};
}

void TPictureForm::DrawDefaultDelayed() {
  AddIdleTask(
      QStringLiteral("DrawDefault"), [this] { DrawPicture(true); }, false, 0);
}

void TPictureForm::DrawPicture(bool Full) {
  // DRW is set only by the handler made in CreateRenderer, so with a canvas there is also an
  // fRenderer.
  if (!DRW) return;
  const int w = std::max(pnDrawing->width(), 1);
  const int h = std::max(pnDrawing->height(), 1);
  if (Full && !fRenderer->FrameMayDraw(*DRW)) return;
  try {
    DrawPictureOn(w, h, Full);
  } catch (const std::exception& e) {
    // Drawing errors are logged and reported to the guard here instead of leaving through the
    // event handler; FrameEnded follows in either case.
    GetLogger()->Log(e, QStringLiteral("picture form drawing"));
    if (Full) fRenderer->FrameFailed(*DRW);
  }
  if (Full) fRenderer->FrameEnded(*DRW);
}

void TPictureForm::DrawPictureOn(int w, int h, bool Full) {
  if (Full || pnDrawing->Picture()->size() != QSize(w, h)) DRW->Resize(w, h);
  if (Full) {
    DRW->BeginDrawing(true, nullptr);
    // The OpenGL fill shader starts with the first frame and ignores textures: the picture and
    // the labels drawn through it would come out flat white.
    DRW->SetParameter(1, QStringLiteral("0"));
  }
  if (Image && fNewPicture) {
    // Cleared first, so a picture the canvas cannot take is not tried again at every frame. The
    // loop below shrinks until one side fits: 4000 x 3000 in a panel of 1000 x 700 stops at zoom
    // 0.237, 949 wide.
    fNewPicture = false;
    ImgW = Image->width();
    ImgH = Image->height();
    HImage = DRW->AddImage(*Image);
    while (ImgW * Zoom > w && ImgH * Zoom > h) Zoom *= 0.75;
  }
  // Scroll position 0 centres the picture; the ends bring its edges to the middle.
  const double spanH = sbH->maximum() - sbH->minimum();
  const double spanV = sbV->maximum() - sbV->minimum();
  // The picture's left edge on the panel: 800 wide in a panel of 1000, it is 500 - 400 = 100 at
  // scroll 0 and 500 - 800 = -300 at the right end.
  scrollX = w / 2 - Rounded(ImgW * Zoom * (0.5 + sbH->value() / spanH));
  scrollY = h / 2 - Rounded(ImgH * Zoom * (0.5 + sbV->value() / spanV));
  if (HImage != 0)
    DRW->DrawImage(float(scrollX + ImgW * Zoom / 2), float(scrollY + ImgH * Zoom / 2), float(ImgW * Zoom),
                   float(ImgH * Zoom), 0, HImage, 255);

  auto outline = [this](const TArrayOfDrawCoordPoint& pts) {
    TArrayOfDrawCoordPoint screen;
    screen.reserve(pts.size());
    for (const TDrawCoordPoint& p : pts) {
      const QPointF s = ScreenPos(p.x, p.y);
      screen.push_back({float(s.x()), float(s.y())});
    }
    return screen;
  };
  DRW->SetLineWidth(2);
  for (int i = 0; i < FramePolys->Count(); ++i) {
    TElemPoly& p = *FramePolys->At(i);
    DRW->SetColorSolid(TColor32(TFrameCalculator::GetDefaultElemColor(p.GetType())));
    // An outline without smoothed points is left out of the frame.
    if (const TArrayOfDrawCoordPoint* pts = p.GetSmoothPoints(false)) DRW->Lines(outline(*pts), !p.OpenEnd());
  }

  DRW->SetFontSize(16);
  DRW->SetColor(kBlue);
  // Arm length of the crosses: a fortieth of the panel height but at least 5, so 17.5 for a height
  // of 700.
  const float half = std::max(5.0f, h / 40.0f);
  for (int i = 0; i < BikePoints.CountPoints(); ++i) {
    const TQvPoint* p = BikePoints.GetAt(i);
    if (!p || p->IsNIL()) continue;
    const QPointF s = ScreenPos(p->X, p->Y);
    const float x = float(s.x());
    const float y = float(s.y());
    DRW->SetLineWidth(2);
    DRW->Line(x - half, y, x + half, y);
    DRW->Line(x, y - half, x, y + half);
    const TPointIndex index = BikePoints.IndexAt(i);
    // The shock eyes get a ring and a number as well, since their crosses alone would look the
    // same.
    if (index == piSHK1 || index == piSHK2) {
      DRW->Point(x, y, half, psRound);
      DRW->Text(x + half, y + half, index == piSHK1 ? QStringLiteral("1") : QStringLiteral("2"));
    }
  }

  // Two points are the start and the moving end, the least that makes a line.
  if (Poly && Poly->Count() > 1) {
    DRW->SetColor(kRed);
    DRW->SetLineWidth(2);
    DRW->Lines(outline(Poly->Points()), !Poly->OpenEnd());
    const QPointF start = ScreenPos(Poly->X(0), Poly->Y(0));
    DRW->Point(float(start.x()), float(start.y()), 6, psRound);
  }
  if (Full) DRW->EndDrawing();
}

bool TPictureForm::CloseQuery() {
  if (fClosingAccepted || Phase == phDone || Phase == phOpenCancel) return true;
  const bool yes = fAsker->AskAbort();
  // No: the step that closed the form runs again.
  Wait = yes;
  if (!yes) ArmTimer();
  return yes;
}

// The Escape key arrives here without a close event, so the question is asked here too.
void TPictureForm::reject() {
  if (!CloseQuery()) return;
  fClosingAccepted = true;
  FormClose();
  QDialog::reject();
}

void TPictureForm::closeEvent(QCloseEvent* e) {
  if (!fClosingAccepted && !CloseQuery()) {
    e->ignore();
    return;
  }
  // QDialog::closeEvent calls reject on a visible dialog; with the flag set, that call does not
  // ask a second time.
  fClosingAccepted = true;
  FormClose();
  QDialog::closeEvent(e);
}

// Can run twice in one closing, through closeEvent and then reject. Clearing HImage keeps the
// second run from deleting the picture again.
void TPictureForm::FormClose() {
  AllowBackgroundTasks(false);
  Timer1.stop();
  // Outlines outlast only an accepted form.
  if (result() != QDialog::Accepted) FramePolys = std::make_unique<TElemPolyCollection>(10, 0, true);
  if (DRW && HImage != 0) DRW->DeleteImage(HImage);
  HImage = 0;
  Image.reset();
}

void TPictureForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  DrawDefaultDelayed();
}

void TPictureForm::resizeEvent(QResizeEvent* e) {
  TBaseForm::resizeEvent(e);
  DrawDefaultDelayed();
}
