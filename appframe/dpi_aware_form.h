#pragma once
// Base of the program's windows that follow the resolution of their monitor. So far only the
// resolution a window was last scaled to, which sizes fonts and glyphs made in code.

#include <QDialog>

class TDPIAwareForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDPIAwareForm(QWidget* parent = nullptr);

  // Logical dots per inch of the monitor on which a window of the program was last scaled; the
  // primary screen's until a window has been scaled.
  static int LastUsedMonitorDPI();
  // n * LastUsedMonitorDPI() / 96, rounded to the nearest whole number.
  static int ScaleToLastUsedMonitorDPI(int n);
  // Records the resolution a window has just been scaled to.
  static void SetLastUsedMonitorDPI(int dpi);
};
