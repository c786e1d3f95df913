#pragma once
// The picture form: builds a new bike from a side picture. The user opens or pastes the picture,
// chooses the link system, clicks the axles, shock eyes and pivots in a guided order, outlines the
// frame parts, names what carries the shock and gives one known dimension for the scale; the form
// turns the clicks into millimetres, levels the bike, derives fork and head tube and asks the
// drivetrain and titles. A single-shot timer drives the steps; the questions go through a
// page asker, single pages of the new-bike wizard by default.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>

#include "appframe/base_form.h"
#include "dialogs/page_asker.h"
#include "dialogs/picture_bike.h"
#include "foundation/point_index.h"
#include "foundation/points_collection.h"

class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;
class TBikeViewHost;
class TDrawing;
class TRendererGuard;
class TElemPoly;
class TFrameCalculator;
class TNewSettingsForm;
struct TDrawingKey;
struct TDrawingMouse;

enum TFrameMakePhase {
  phStart,
  phFStyle,
  phPoints,
  phShockAttach,
  phCalibrate,
  phShockLinkAttach,
  phWheel,
  phFramePolys,
  phDone,
  phOpenCancel,
  phBasicParams,
  phDriveTrain,
  phTitles,
  phHeadAngle,
  phCalculate
};

class TPictureForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPictureForm(TNewSettingsForm& Wizard, QWidget* parent = nullptr);
  ~TPictureForm() override;

  // The asker of pages, file and abort question (not owned); nil restores the wizard's.
  void SetPageAsker(TPageAsker* Asker);
  // The time base of the wheel's zoom hold-back, in milliseconds.
  std::function<qint64()> Clock;

  // Shows the form modally; after OK the caller takes Bike (Error tells a failed calibration).
  int ShowModal();
  void FormShow();
  // The first start, run when the form is first activated.
  void FormActivate();
  void FormClose();

  void Timer1Timer();
  void bRestartClick(bool FirstStart = false);
  void bStepBackClick();
  void bFinishClick();
  void sbZoomClick(bool ZoomIn);
  void ImageMouseUp(const TDrawingMouse& M);
  void DrawingMouseDown(const TDrawingMouse& M);
  void DrawingMouseMove(const TDrawingMouse& M);
  void DrawingDblClick();
  bool FormMouseWheel(const TDrawingMouse& M);
  void FormKeyDown(TDrawingKey& K);
  void DrawPicture(bool Full);

  // Screen position of a picture point.
  QPointF ScreenPos(double X, double Y) const;
  QString Prompt() const;
  TDrawing* Drawing() const { return DRW.get(); }
  const QImage* DrawnPicture() const;

  int PtNo = -1;
  int PtPhase = 0;
  TPointIndex CurrentPtIndex = -1;
  std::unique_ptr<TElemPoly> Poly;
  bool Wait = false;
  bool panmode = false;
  bool panned = false;
  int scrollX = 0;
  int scrollY = 0;
  double Zoom = 1.0;
  std::unique_ptr<QImage> Image;
  int ImgW = 0;
  int ImgH = 0;
  TFrameMakePhase Phase = phStart;
  int LinkMode = 0;
  int ShockAttach1 = 0;
  int ShockAttach2 = 0;
  int ShockLinkAttach = 0;
  TPointsCollection BikePoints;
  std::unique_ptr<TElemPolyCollection> FramePolys;
  bool Error = false;
  bool DoImagePaste = false;
  bool MouseDisabled = false;
  std::unique_ptr<TFrameCalculator> Bike;

  QScrollBar* sbH;
  QScrollBar* sbV;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool CloseQuery();
  // Lets the idle manager's modal-dialog tasks run while a modal window is up, or no longer.
  void AllowBackgroundTasks(bool Allow);
  // Shows a wizard page; a page that is not answered with OK ends the form.
  bool AskPage(int Page);
  void RunStep();
  void NextPointPrompt();
  void CloseOutline();
  void Calibrate();
  void BuildBike();
  bool LoadPicture();
  void DrawDefaultDelayed();
  void SetPrompt(const QString& Text);
  void ArmTimer();
  // The canvas of the render-mode setting; a failed OpenGL or Skia set-up or frame falls back to raster.
  void CreateRenderer();
  // One pass of DrawPicture on a w x h canvas.
  void DrawPictureOn(int w, int h, bool Full);

  TNewSettingsForm& fWizard;
  TWizardPageAsker fWizardAsker;
  TPageAsker* fAsker;
  QTimer Timer1;
  TBikeViewHost* pnDrawing;
  std::unique_ptr<TRendererGuard> fRenderer;
  std::unique_ptr<TDrawing> DRW;
  unsigned HImage = 0;
  bool fNewPicture = false;
  bool fClosingAccepted = false;
  bool fAllowsBgTasks = false;
  qint64 LastWheelTime = -1000;
  int x0 = 0;
  int y0 = 0;
  int x00 = 0;
  int y00 = 0;
  QLabel* lbPrompt;
  QPushButton* bRestart;
  QPushButton* bStepBack;
  QPushButton* bFinish;
  QToolButton* sbZoomIn;
  QToolButton* sbZoomOut;
};
