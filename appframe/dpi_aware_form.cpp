#include "appframe/dpi_aware_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
int lastUsedMonitorDPI = 0;  // 0: no window scaled yet
}  // namespace

TDPIAwareForm::TDPIAwareForm(QWidget* parent) : QDialog(parent) {}

int TDPIAwareForm::LastUsedMonitorDPI() {
  if (lastUsedMonitorDPI > 0) return lastUsedMonitorDPI;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

int TDPIAwareForm::ScaleToLastUsedMonitorDPI(int n) {
  return int(std::nearbyint(double(n) * LastUsedMonitorDPI() / 96.0));
}

void TDPIAwareForm::SetLastUsedMonitorDPI(int dpi) {
  lastUsedMonitorDPI = dpi;
}
