#pragma once
// The small stay-on-top "Motion..." window that floats over a project window while it plays
// recorded motion: pause/play, stop, and a thin progress bar that seeks while the left button is
// down on it. One window serves the whole program; it is made on first use, placed over the bike
// view of the window that showed it and keeps its place afterwards. It knows the project window
// only through TAnimationControlsHost, so it lives below the main window with the project window.

#include <QString>
#include <QWidget>

#include "appframe/base_form.h"

class QLabel;
class QToolButton;

// What the controls window reads from and does to the window it serves.
class TAnimationControlsHost {
 public:
  virtual ~TAnimationControlsHost() = default;
  virtual bool AnimPaused() const = 0;
  virtual void SetAnimPaused(bool Paused) = 0;
  virtual double AnimPlayTimeSec() const = 0;
  virtual double AnimMaxTimeSec() const = 0;
  // The control that shows the bike; the window is placed over it.
  virtual QWidget* BikeImageControl() const = 0;
  virtual void StopAnimation() = 0;
  // Position 0..1 of the playback time.
  virtual void AnimSeek(double Position) = 0;
};

// The progress bar: green up to the played share (at least 1 pixel), grey after it.
class TAnimationProgressBox : public QWidget {
  Q_OBJECT

 public:
  explicit TAnimationProgressBox(QWidget* parent);
  TAnimationControlsHost* Host = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void SeekTo(const QMouseEvent* e);
};

class TAnimationControlsForm : public TBaseForm {
  Q_OBJECT

 public:
  TAnimationControlsForm();

  void Serve(TAnimationControlsHost* Wnd);
  TAnimationControlsHost* Served() const { return fHost; }
  // Name of the icon the pause/play button shows now: "pause" or "play1".
  QString PauseIconName() const { return fPauseIcon; }
  // Button tag 1 pauses or plays, tag 2 stops.
  void OnBtnClick(int Tag);
  // Repaints the bar for the served window's play time.
  void UpdateProgress();

 private:
  void SetPauseIcon(const QString& Name);

  TAnimationControlsHost* fHost = nullptr;
  QToolButton* fPause = nullptr;
  QLabel* fStatus = nullptr;
  TAnimationProgressBox* fProgress = nullptr;
  QString fPauseIcon;
};

// Serves Wnd from now on and shows the window, making and placing it the first time.
void ShowAnimationControls(TAnimationControlsHost* Wnd);
// Hides the window when it exists.
void HideAnimationControls();
// A window going away: the controls stop serving it and hide when they did.
void ReleaseAnimationControls(const TAnimationControlsHost* Wnd);
// The window, nil before the first showing.
TAnimationControlsForm* AnimationControls();
// Frees the window; the start-up step "AnimControls" does it at program end.
void FreeAnimationControls();
void RegisterAnimationControlsUnit();
