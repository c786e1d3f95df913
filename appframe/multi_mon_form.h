#pragma once
// A form that knows its monitor: it opens on the monitor of the window the user works in, converts
// bounds between monitors, can keep its monitor and bounds in the settings store, and reports the
// resolution of its monitor times the user's display scale factor.

#include <QRect>
#include <functional>

#include "appframe/skin.h"

class TRegistryIniFile;

class TMultiMonForm : public TSkinnedForm {
  Q_OBJECT

 public:
  // Names where the form keeps its bounds; false (or an empty store, section or key) for nowhere.
  using TOnSaveLoadBounds =
      std::function<bool(TRegistryIniFile*& Ini, QString& sect, QString& key, bool& WithBoundsRect)>;

  explicit TMultiMonForm(QWidget* parent = nullptr);

  // Index of the form's monitor in the screen list; 0 when none matches.
  int GetMonitorIndex() const;
  // Moves the form to monitor i, keeping its place relative to the monitor where it fits.
  void SetMonitorIndex(int i);
  // The work area of the form's monitor.
  int DesktopWidth() const { return DesktopRect().width(); }
  int DesktopHeight() const { return DesktopRect().height(); }
  QRect DesktopRect() const;
  // Top-left of monitor mIndex (-1: the form's; past the last: monitor 0).
  QPoint MonitorTopLeft(int mIndex) const;
  QRect BoundsRectToMonitor(const QRect& R, int mIndex) const;
  QRect MonitorRectToBounds(const QRect& R) const;
  // Work area of monitor i, i clamped to the monitors there are.
  static QRect MonitorRect(int i);

  // DPI of the form's monitor times the display scale factor, rounded.
  virtual int CurrentMonitorDPI();
  // i * CurrentMonitorDPI / 96, rounded.
  int ScaleToCurrentDPI(int i);
  // ScaleToCurrentDPI of the first such form of the screen; with none, i * the screen's DPI div 96.
  static int ScaleToCurrentDPI2(int i);

  void SaveMonitorToIni(TRegistryIniFile& Ini, const QString& sect, const QString& key, bool WithBoundRect);
  void LoadMonitorFromIni(TRegistryIniFile& Ini, const QString& sect, const QString& key, bool WithBoundRect);
  void SetOnLoadAndSaveInitialBounds(TOnSaveLoadBounds e) { FOnSaveLoadBounds = std::move(e); }

  // The user's display scale factor, kept within 0.25 .. 4.0.
  static float GetDPIScale();
  static void SetDPIScale(float x);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  QScreen* FormScreen() const;

  QRect FLoadedBounds;
  bool FLoadingBounds = false;

 private:
  TOnSaveLoadBounds FOnSaveLoadBounds;
};
