/*
 * Places a form on a monitor and brings it back there later. Bounds are saved relative to the
 * top-left corner of a monitor, so they keep their meaning when the monitors are arranged
 * differently; loading turns them into desktop coordinates and fits them into a work area. Showing
 * the form loads them and hiding it saves them, both through the callback that names the store.
 * The user's scale factor and the last measured resolution are shared by all forms, and their
 * product is the DPI that sizes are scaled by.
 */
#include "appframe/multi_mon_form.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "appframe/control_utils.h"
#include "appframe/work_area.h"
#include "foundation/str_util.h"
#include "platform/registry_ini_file.h"

namespace {

float dpiScale = 0;  // 0 until set
// Only one screen's resolution is remembered at a time; a cachedDPI of 0 makes ScreenDPI measure
// again.
const QScreen* cachedScreen = nullptr;
int cachedDPI = 0;

QList<QScreen*> Screens() {
  return QGuiApplication::screens();
}

int ScreenDPI(const QScreen* screen) {
  if (!screen) return 96;
  if (screen == cachedScreen && cachedDPI > 0) return cachedDPI;
  cachedScreen = screen;
  cachedDPI = qRound(screen->logicalDotsPerInch());
  // Callers multiply by this number, so a reading of zero or less must not get through.
  if (cachedDPI <= 0) cachedDPI = 96;
  // One watch per screen: a changed resolution is measured again.
  if (!screen->property("quivertDpiWatched").toBool()) {
    // The mark sits on the screen itself, so switching back and forth between screens does not
    // connect a second time. setProperty is not const, hence the cast.
    const_cast<QScreen*>(screen)->setProperty("quivertDpiWatched", true);
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, screen, [] { cachedDPI = 0; });
  }
  return cachedDPI;
}

}  // namespace

TMultiMonForm::TMultiMonForm(QWidget* parent) : TSkinnedForm(parent) {
  // A new window opens on the monitor of the window the user works in. Only the monitor is chosen
  // here: where on it is for the first show (over its owner, or in the middle), not the corner the
  // window's first bounds would take it to.
  if (auto* active = qobject_cast<TMultiMonForm*>(QApplication::activeWindow()); active && active != this) {
    const QList<QScreen*> screens = Screens();
    const int i = active->GetMonitorIndex();
    if (i < screens.size() && screens.at(i) != FormScreen()) setScreen(screens.at(i));
  }
}

QScreen* TMultiMonForm::FormScreen() const {
  QScreen* s = screen();
  return s ? s : QGuiApplication::primaryScreen();
}

int TMultiMonForm::GetMonitorIndex() const {
  const qsizetype i = Screens().indexOf(FormScreen());
  return i < 0 ? 0 : int(i);
}

QRect TMultiMonForm::MonitorRect(int i) {
  const QList<QScreen*> screens = Screens();
  if (screens.isEmpty()) return {};
  return screens.at(std::clamp(i, 0, int(screens.size()) - 1))->availableGeometry();
}

QPoint TMultiMonForm::MonitorTopLeft(int mIndex) const {
  const QList<QScreen*> screens = Screens();
  if (screens.isEmpty()) return {};
  if (mIndex < 0) mIndex = GetMonitorIndex();
  if (mIndex >= screens.size()) mIndex = 0;
  return screens.at(mIndex)->geometry().topLeft();
}

QRect TMultiMonForm::BoundsRectToMonitor(const QRect& R, int mIndex) const {
  // A form at (100, 50) on a monitor whose corner is (1920, 0) lies at (2020, 50) on the desktop.
  // MonitorRectToBounds undoes this for the form's own monitor.
  return R.translated(MonitorTopLeft(mIndex));
}

QRect TMultiMonForm::MonitorRectToBounds(const QRect& R) const {
  return R.translated(-MonitorTopLeft(-1));
}

void TMultiMonForm::SetMonitorIndex(int i) {
  const QMargins m = FrameMarginsOf(this);
  // The relative place has to be worked out before anything moves, because MonitorRectToBounds
  // uses the monitor the form is on now.
  const QRect r = BoundsRectToMonitor(MonitorRectToBounds(geometry()), i);
  const QRect area = MonitorRect(i);
  // The margins are added so that the frame, not just the inside of the window, has to fit. A form
  // embedded in another widget takes the bounds without fitting.
  if (area.contains(r.marginsAdded(m)) || !isWindow())
    setGeometry(r);
  else
    PlaceWindow(this, FitIntoArea(r.marginsAdded(m), area));
}

QRect TMultiMonForm::DesktopRect() const {
  const QScreen* s = FormScreen();
  return s ? s->availableGeometry() : QRect();
}

int TMultiMonForm::CurrentMonitorDPI() {
  // 144 DPI at a scale factor of 1.25 gives 180.
  return int(std::nearbyint(ScreenDPI(FormScreen()) * GetDPIScale()));
}

int TMultiMonForm::ScaleToCurrentDPI(int i) {
  // In the default rounding mode a half goes to the even number: at 144 DPI, 3 gives 4.5 and so 4,
  // while 5 gives 7.5 and so 8.
  return int(std::nearbyint(double(i) * CurrentMonitorDPI() / 96.0));
}

int TMultiMonForm::ScaleToCurrentDPI2(int i) {
  for (QWidget* form : ApplicationForms()) {
    if (auto* mm = qobject_cast<TMultiMonForm*>(form)) return mm->ScaleToCurrentDPI(i);
  }
  // Whole-number division cuts the fraction off: 5 at 144 DPI gives 7. The user's scale factor has
  // no part in this branch.
  return i * ScreenDPI(QGuiApplication::primaryScreen()) / 96;
}

void TMultiMonForm::SaveMonitorToIni(TRegistryIniFile& Ini, const QString& sect, const QString& key,
                                     bool WithBoundRect) {
  QString value = QString::number(GetMonitorIndex());
  if (WithBoundRect) {
    const QRect r = MonitorRectToBounds(geometry());
    // A form on monitor 1 is written as "1;100;50;800;600": monitor, left, top, width, height.
    // LoadMonitorFromIni relies on this order.
    value += QStringLiteral(";%1;%2;%3;%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
  }
  Ini.WriteString(sect, key, value);
}

void TMultiMonForm::LoadMonitorFromIni(TRegistryIniFile& Ini, const QString& sect, const QString& key,
                                       bool WithBoundRect) {
  const QStringList parts = Ini.ReadString(sect, key, QStringLiteral("0")).split(QLatin1Char(';'));
  FLoadingBounds = true;
  const int monitor = StrToIntDefZero(parts.value(0));
  QRect r;
  // Bounds count only when the monitor and all four numbers are there; a shorter entry keeps the
  // form's present size.
  if (WithBoundRect && parts.size() > 4) {
    r = QRect(StrToIntDefZero(parts[1]), StrToIntDefZero(parts[2]), StrToIntDefZero(parts[3]),
              StrToIntDefZero(parts[4]));
  } else {
    r = geometry().translated(MonitorTopLeft(0));
  }
  // Bounds kept from a larger screen, or one that is gone, come back onto the desktop.
  const QMargins margins = FrameMarginsOf(this);
  QRect frame = BoundsRectToMonitor(r, monitor).marginsAdded(margins);
  // The rectangle is fitted with its margins, so the borders have to find room in the work area
  // too.
  frame = FitIntoArea(frame, WorkAreaAt(frame.center()));
  PlaceWindow(this, frame);
  // The inner corner is the frame's corner plus the margins. size() is read after PlaceWindow, so
  // it is the size the form really took, within its own limits.
  FLoadedBounds = QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), size());
  setGeometry(FLoadedBounds);
  FLoadingBounds = false;
}

float TMultiMonForm::GetDPIScale() {
  // Not set yet counts as 1, not as the smallest scale.
  if (dpiScale < 0.01f) dpiScale = 1.0f;
  dpiScale = std::clamp(dpiScale, 0.25f, 4.0f);
  return dpiScale;
}

void TMultiMonForm::SetDPIScale(float x) {
  // A damaged setting that reads as no number leaves the scale at 1.
  if (!std::isfinite(x)) x = 1.0f;
  x = std::clamp(x, 0.25f, 4.0f);
  if (x != dpiScale) dpiScale = x;
}

void TMultiMonForm::showEvent(QShowEvent* event) {
  TSkinnedForm::showEvent(event);
  TRegistryIniFile* ini = nullptr;
  QString sect, key;
  bool withBounds = false;
  // This runs at each show event, not just the first, so a form that was hidden and is shown again
  // goes back to the stored bounds.
  if (FOnSaveLoadBounds && FOnSaveLoadBounds(ini, sect, key, withBounds) && ini && !sect.isEmpty() &&
      !key.isEmpty()) {
    LoadMonitorFromIni(*ini, sect, key, withBounds);
  }
}

void TMultiMonForm::hideEvent(QHideEvent* event) {
  TRegistryIniFile* ini = nullptr;
  QString sect, key;
  bool withBounds = false;
  // The callback has to name the same store, section and key here as in showEvent, or the saved
  // bounds are not found again.
  if (FOnSaveLoadBounds && FOnSaveLoadBounds(ini, sect, key, withBounds) && ini && !sect.isEmpty() &&
      !key.isEmpty()) {
    SaveMonitorToIni(*ini, sect, key, withBounds);
  }
  TSkinnedForm::hideEvent(event);
}
