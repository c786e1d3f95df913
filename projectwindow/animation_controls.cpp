/*
 * Runs the single floating window that controls motion playback. ShowAnimationControls creates the
 * form if needed and points it at a host; button clicks and bar seeks then go straight to that
 * host, and the bar reads the play time back from it whenever it paints. The form and its bar each
 * keep a plain pointer to the host, so Serve sets both together, and a host has to be released
 * before it goes away.
 */
#include "projectwindow/animation_controls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "appframe/button_glyph.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/unit_init.h"

namespace {

// The holder is returned by reference so that callers can fill or reset it; it is empty until the
// first showing and again after FreeAnimationControls.
std::unique_ptr<TAnimationControlsForm>& ControlsWindow() {
  static std::unique_ptr<TAnimationControlsForm> window;
  return window;
}

}  // namespace

TAnimationProgressBox::TAnimationProgressBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pbProgress"));
  setCursor(Qt::PointingHandCursor);
}

void TAnimationProgressBox::paintEvent(QPaintEvent*) {
  const double play = Host ? Host->AnimPlayTimeSec() : 0.0;
  const double max = Host ? Host->AnimMaxTimeSec() : 0.0;
  // The played part is scaled to two pixels less than the width: at width 200, 5 of 10 seconds
  // gives 198 * 5 / 10 = 99 green pixels, and the full time gives 198.
  const int w = width() - 2;
  // No recorded time yet (or none at all) shows the 1-pixel start of the bar.
  const double share = max > 0 ? w * play / max : 0.0;
  // lround has no usable result for NaN or infinity, so such a share is drawn as the start of the
  // bar.
  int len = std::isfinite(share) ? static_cast<int>(std::lround(share)) : 0;
  if (len <= 0) len = 1;
  QPainter p(this);
  p.fillRect(0, 0, len, height(), QColor(0, 128, 0));
  p.fillRect(len, 0, width() - len, height(), QColor(128, 128, 128));
}

void TAnimationProgressBox::mousePressEvent(QMouseEvent* e) {
  SeekTo(e);
}

void TAnimationProgressBox::mouseMoveEvent(QMouseEvent* e) {
  SeekTo(e);
}

void TAnimationProgressBox::SeekTo(const QMouseEvent* e) {
  if (!Host || !(e->buttons() & Qt::LeftButton) || width() <= 0) return;
  // At width 200 a click at x = 50 seeks to 0.25. A drag can report positions outside the widget
  // while the button is held; those are ignored, not clamped to an end.
  const double p = e->position().x() / width();
  if (p < 0 || p > 1) return;
  Host->AnimSeek(p);
  update();
}

TAnimationControlsForm::TAnimationControlsForm() : TBaseForm(nullptr) {
  setObjectName(QStringLiteral("AnimationControls"));
  // CustomizeWindowHint switches off the default title bar buttons, so only the title itself is
  // asked for.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(GetLanguageHandler()->GetString(QStringLiteral("Motion"), QStringLiteral("Motion")) +
                 QStringLiteral("..."));
  // The height of 32 is the 24 of the button row plus the 8 of the progress bar; change these
  // together.
  setFixedSize(ScaleToCurrentMonitorDPI(200), ScaleToCurrentMonitorDPI(32));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("fpButtons"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  fProgress = new TAnimationProgressBox(this);
  fProgress->setFixedHeight(ScaleToCurrentMonitorDPI(8));
  const int button = ScaleToCurrentMonitorDPI(24);
  for (const auto& [tag, name] : {std::pair{1, "sbPause"}, std::pair{2, "sbStop"}}) {
    auto* b = new QToolButton(panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(button, button);
    b->setIconSize(QSize(button - 6, button - 6));
    // The tag is copied into t because a structured binding could not be captured by name before
    // C++20.
    connect(b, &QToolButton::clicked, this, [this, t = tag] { OnBtnClick(t); });
    row->addWidget(b);
    if (tag == 1)
      fPause = b;
    else
      SetButtonGlyph(b, QStringLiteral("stop1"), button - 6);
  }
  // This has to follow the loop, since SetPauseIcon draws on fPause, which the loop creates.
  SetPauseIcon(QStringLiteral("pause"));
  fStatus = new QLabel(QStringLiteral("-"), panel);
  fStatus->setObjectName(QStringLiteral("lbStatus"));
  fStatus->setContentsMargins(0, ScaleToCurrentMonitorDPI(6), 0, 0);
  fStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  row->addWidget(fStatus);
  row->addStretch();
  layout->addWidget(panel, 1);
  layout->addWidget(fProgress);
  layout->activate();
}

void TAnimationControlsForm::Serve(TAnimationControlsHost* Wnd) {
  fHost = Wnd;
  fProgress->Host = Wnd;
  SetPauseIcon(Wnd && Wnd->AnimPaused() ? QStringLiteral("play1") : QStringLiteral("pause"));
  fProgress->update();
}

void TAnimationControlsForm::SetPauseIcon(const QString& Name) {
  if (fPauseIcon == Name) return;
  fPauseIcon = Name;
  SetButtonGlyph(fPause, Name, fPause->iconSize().height());
}

void TAnimationControlsForm::OnBtnClick(int Tag) {
  if (!fHost) return;
  if (Tag == 1) {
    fHost->SetAnimPaused(!fHost->AnimPaused());
    // The state is read back from the host, so the icon shows what the host actually did with the
    // request.
    SetPauseIcon(fHost->AnimPaused() ? QStringLiteral("play1") : QStringLiteral("pause"));
  } else if (Tag == 2) {
    fHost->StopAnimation();
  }
}

void TAnimationControlsForm::UpdateProgress() {
  fProgress->update();
}

TAnimationControlsForm* AnimationControls() {
  return ControlsWindow().get();
}

void ShowAnimationControls(TAnimationControlsHost* Wnd) {
  std::unique_ptr<TAnimationControlsForm>& window = ControlsWindow();
  const bool created = !window;
  if (created) window = std::make_unique<TAnimationControlsForm>();
  window->Serve(Wnd);
  // Only the first showing places it: the user may have moved it since.
  if (created && Wnd && Wnd->BikeImageControl())
    window->move(Wnd->BikeImageControl()->mapToGlobal(QPoint(200, 20)));
  window->show();
}

void HideAnimationControls() {
  if (TAnimationControlsForm* window = AnimationControls()) window->hide();
}

void ReleaseAnimationControls(const TAnimationControlsHost* Wnd) {
  TAnimationControlsForm* window = AnimationControls();
  // If the controls have since moved on to another window, the one going away must not take them
  // from it.
  if (!window || window->Served() != Wnd) return;
  // Clearing the host first leaves later paints, clicks and seeks with a null pointer, which each
  // of them checks for.
  window->Serve(nullptr);
  window->hide();
}

void FreeAnimationControls() {
  ControlsWindow().reset();
}

void RegisterAnimationControlsUnit() {
  RegisterUnitInit(
      QStringLiteral("AnimControls"), nullptr, [] { FreeAnimationControls(); }, QString());
}
