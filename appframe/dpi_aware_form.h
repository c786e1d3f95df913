#pragma once
// Forms that follow the resolution of their monitor: scaled when shown, when they move to another
// monitor and when the user changes the display scale, with their painting held while they change.
// Also the process-wide DPI state (switched off by "/nodpiaware", forced by "/setdpi=<n>") and the
// scaling of fonts and of forms that are not DPI-aware.

#include <QEvent>
#include <QFont>
#include <QSet>
#include <QStringList>

#include "appframe/system_font_form.h"

class QMenu;

// Private events of the form chain, posted to the form itself.
inline constexpr QEvent::Type kRunDelayedActionsEvent = QEvent::Type(QEvent::User + 9);
inline constexpr QEvent::Type kFullyShownEvent = QEvent::Type(QEvent::User + 10);
inline constexpr QEvent::Type kEndPaintLockEvent = QEvent::Type(QEvent::User + 11);

class TDPIAwareForm : public TSystemFontForm {
  Q_OBJECT

 public:
  explicit TDPIAwareForm(QWidget* parent = nullptr);

  // Whether the form's content moves into a scroll area when it needs more than the work area; a
  // form that lays out its own panes for any size says no.
  virtual bool ScrollsContentThatDoesNotFit() const { return true; }

  // Start-up of the DPI handling from the program's arguments; may run again (tests).
  static void InitProcessDPIAware(const QStringList& args);
  static bool DPIHandlingOn();
  static int ForcedDPI();
  static int DefaultFontSize();
  static int MinFontSize();

  void SetDPI(int dpi, bool forced) { SetDPI(this, dpi, forced); }
  // Scales any form to dpi: geometry, fonts and popup menus; DPIChanged on a DPI-aware form.
  static void SetDPI(QWidget* F, int dpi, bool forced);
  void RefreshDPIToMonitor() { SetDPI(CurrentMonitorDPI(), true); }
  static void RefreshDPIForAllForms();
  // The DPI a form is scaled to.
  static int GetFormPPI(const QWidget* F);

  int CurrentMonitorDPI() override;
  float CurrentMonitorDPIScaling() { return float(CurrentMonitorDPI()) / 96.0f; }
  // n * CurrentMonitorDPI / 96 and n * 96 / CurrentMonitorDPI, truncated.
  int ScaleToCurrentMonitorDPI(int n);
  int ScaleFromCurrentMonitorDPI(int n);
  // n * the form's DPI / its design DPI, rounded.
  int ScaleToCurrentFormDPI(int n) const;
  // A font size at 96 DPI for this monitor; large resolutions get relatively smaller fonts.
  int ScaleFontSizeToCurrentMonitorDPI(int n);
  static int ScaleFontSizeToCurrentMonitorDPIDefault(int n);

  // DPI of the monitor on which a form was last scaled; the primary screen's until then.
  static int LastUsedMonitorDPI();
  static void SetLastUsedMonitorDPI(int dpi);
  // n * LastUsedMonitorDPI() / 96, rounded.
  static int ScaleToLastUsedMonitorDPI(int n);
  static int ScaleToLastUsedMonitorDPI(float n);

  void DisableFormPaint();
  void EnableFormPaint(bool forced, int delay);
  virtual bool PaintLockAllowed() { return true; }
  bool PaintLocked() const { return FDisableDrawCounter > 0; }

  // Gives the menu the font of the main form (when that is DPI-aware, else the menu font) and item
  // heights to match: text height x 8 / 7, separators ScaleToLastUsedMonitorDPI(8).
  static void SetMenuSizeToDPI(QWidget* F, QMenu* M);
  void PreparePopupMenu(QMenu* M);
  // The font of every menu that no form sizes itself: the system's font at the menu base size
  // scaled to the monitor of the last DPI-aware form scaled.
  static QFont MenuFont();
  // The menu font's size at 96 DPI: 13 from Windows 10 on, 11 before.
  static int MenuBaseFontSize();
  // The font hints are shown in: the system's font, LastUsedMonitorDPI x 7 / 96 points.
  static QFont HintFont();
  // The height the last menu item was given.
  static int LastMenuItemHeight();
  static void LogDpi(const QString& s, bool Deferred);

  int CurrentPixelsPerInch() const { return FCurrentPixelsPerInch; }
  void SetCurrentPixelsPerInch(int ppi) { FCurrentPixelsPerInch = ppi; }
  int LoadedFontSize() const { return FLoadedFontSize; }
  void SetDisableDPIHandling(bool b) { FDisableDPIHandling = b; }

  // The idle event that scales forms of other origin (standard dialogs) once per showing.
  static void ScaleForeignForms(QObject* Sender, bool& Done);
  // Registers the start-up step "dpiawareform".
  static void RegisterUnit();

 protected:
  // Called after the form was rescaled; Ratio = OldPPI / NewDPI.
  virtual void DPIChanged(int NewDPI, int OldPPI, float Ratio);
  // Design values of the form, taken before its first show.
  virtual void Loaded();
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* e) override;

 private:
  void ScreenChanged();

  int FLoadedPPI = 0;
  // Hidden while it was the active window: a new native window (a new border) hides and shows it.
  bool FActiveWhenHidden = false;
  int FLoadedFontSize = 0;
  int ShowCount = 0;
  int FCurrentPixelsPerInch = 96;
  bool FDisableDPIHandling = false;
  int FDisableDrawCounter = 0;
  bool FScreenHooked = false;
};

// Fixes W's size at Design pixels of 96 DPI, scaled to the DPI of W's form now and whenever the form
// is scaled again. A side below 0 is left free.
void SetDesignFixedSize(QWidget* W, const QSize& Design);
inline void SetDesignFixedWidth(QWidget* W, int Width) {
  SetDesignFixedSize(W, QSize(Width, -1));
}
inline void SetDesignFixedHeight(QWidget* W, int Height) {
  SetDesignFixedSize(W, QSize(-1, Height));
}
