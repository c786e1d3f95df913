#pragma once
// The borderless picture window shown while the program starts. It goes at the first message
// dialog, when the main window is created, or at the first start-up idle phase, whichever comes
// first. "/NOSPLASH" anywhere in the command line switches it off.

#include <QStringList>

#include "appframe/base_form.h"

class QTextBrowser;

class TSplash : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSplash(QWidget* parent = nullptr);
  ~TSplash() override;

  // The picture shown (from the picture provider, "splash2013.png").
  const QImage& Picture() const { return BG; }
  bool PaintLockAllowed() override { return false; }

 protected:
  bool event(QEvent* e) override;

 private:
  QImage BG;
  QTextBrowser* HtmlViewer1 = nullptr;
};

// Reads the switch from the program's arguments ("/NOSPLASH", letter case as written).
void InitSplash(const QStringList& args);
bool SplashSwitchedOff();
void ShowSplash();
void CloseSplash();
// The splash window now showing, or null.
TSplash* CurrentSplash();
// Event that asks the splash window to close (posted to it).
inline constexpr QEvent::Type kCloseSplashEvent = QEvent::Type(QEvent::User);
