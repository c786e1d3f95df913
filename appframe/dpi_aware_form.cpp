#include "appframe/dpi_aware_form.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QSplitter>
#include <QStyleOptionMenuItem>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <cmath>
#include <utility>

#include "appframe/cmd_line_options.h"
#include "appframe/control_utils.h"
#include "appframe/dpi_metrics_style.h"
#include "appframe/idle_manager.h"
#include "appframe/no_scroll_check_list_box.h"
#include "appframe/work_area.h"
#include "appframe/x11_input_focus.h"
#include "foundation/display_limits.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/measure_time.h"
#include "foundation/misc_util.h"
#include "foundation/qv_const.h"
#include "foundation/str_util.h"
#include "foundation/system_font.h"
#include "foundation/unit_init.h"
#include "foundation/win_version.h"

namespace {

bool dpiHandlingOn = true;
int forcedDPI = 0;
int defaultFontSize = 8;
int minFontSize = 7;
int menuFontBaseSize = 11;
int lastUsedMonitorDPI = 0;  // 0: no form scaled yet
QSet<QWidget*> formsInChange;
QList<QPointer<QWidget>> foreignScaled;

int RoundHalfEven(double x) {
  return int(std::nearbyint(x));
}

int lastMenuItemHeight = 0;
int lastLoggedMenuItemHeight = 0;

void SetHintFont() {
  QToolTip::setFont(TDPIAwareForm::HintFont());
}

QFont SystemFontOfSize(int pointSize) {
  QFont font;
  SetSystemUIFont(font);
  font.setPointSize(std::max(1, pointSize));
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  return font;
}

// Menus of every kind take the menu font unless a form gives them one of their own.
void SetMenuFont(int pointSize) {
  const QFont font = SystemFontOfSize(pointSize);
  if (QApplication::font("QMenu") == font) return;
  QApplication::setFont(font, "QMenu");
  QApplication::setFont(font, "QMenuBar");
}

// Menu items as high as their text x 8 / 7, separators as set; at least as wide as their text and
// one and a half heights. Icons and margins at the scale of the form, as everywhere.
class TMenuItemStyle : public TDpiMetricsStyle {
 public:
  TMenuItemStyle(QObject* owner, int itemHeight, int separatorHeight)
      : TDpiMetricsStyle(nullptr), fItemHeight(itemHeight), fSeparatorHeight(separatorHeight) {
    setParent(owner);
  }
  void SetHeights(int itemHeight, int separatorHeight) {
    fItemHeight = itemHeight;
    fSeparatorHeight = separatorHeight;
  }
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize s = TDpiMetricsStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item) return s;
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
      return {std::max(s.width(), fSeparatorHeight), fSeparatorHeight};
    const int text = item->fontMetrics.horizontalAdvance(item->text.section(QLatin1Char('\t'), 0, 0));
    return {std::max({s.width(), fItemHeight, text + fItemHeight * 3 / 2}), fItemHeight};
  }

 private:
  int fItemHeight;
  int fSeparatorHeight;
};

// A layout that sets the least or largest size of the control it lays out.
bool SizedByOwnLayout(const QWidget* W) {
  const QLayout* l = W->layout();
  return l && l->sizeConstraint() != QLayout::SetDefaultConstraint &&
         l->sizeConstraint() != QLayout::SetNoConstraint;
}

// W's least and largest size set in code, scaled; none grows past Limit.
template <class TScale>
void ScaleConstraints(QWidget* W, const TScale& Scale, const QSize& Limit) {
  const auto scaled = [&](int v, int most) {
    return v >= QWIDGETSIZE_MAX ? v : std::min(Scale(v), std::max(v, most));
  };
  const QSize min(scaled(W->minimumWidth(), Limit.width()), scaled(W->minimumHeight(), Limit.height()));
  const QSize max(scaled(W->maximumWidth(), Limit.width()), scaled(W->maximumHeight(), Limit.height()));
  if (min == W->minimumSize() && max == W->maximumSize()) return;
  // The least size never passes the largest on the way.
  W->setMinimumSize(0, 0);
  W->setMaximumSize(max);
  W->setMinimumSize(min);
}

// The class library's scaling of a form: sizes, positions of freely placed controls and own fonts.
void ChangeScale(QWidget* F, int M, int D) {
  auto scale = [M, D](int v) { return RoundHalfEven(double(v) * M / D); };
  // Nothing grows past its screen: at a forced 480 DPI a window would be five times the size, and
  // every backing store and drawing buffer in it with it.
  const QScreen* screen = F->screen();
  const QSize limit = screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const auto scaled = [&](const QSize& s) {
    return QSize(scale(s.width()), scale(s.height())).boundedTo(limit.expandedTo(s));  // grows to it at most
  };
  // A form of other origin leaves its fixed sizes to the scaling, as the class library scales
  // them; ours set their own (SetDesignFixedSize).
  const bool foreign = !qobject_cast<TDPIAwareForm*>(F);
  ForEachOwnControl(F, [&](QWidget* c) {
    const QWidget* parent = c->parentWidget();
    if (foreign && !SizedByOwnLayout(c)) ScaleConstraints(c, scale, limit);
    if (parent && !parent->layout()) {
      const QRect g = c->geometry();
      c->setGeometry(QRect(QPoint(scale(g.left()), scale(g.top())), scaled(g.size())));
    }
    if (c->testAttribute(Qt::WA_SetFont)) {
      QFont f = c->font();
      if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * M / D);
      c->setFont(f);
    }
  });
  // A maximised or full-screen window keeps filling its screen: its size is not the user's to scale.
  if (F->isWindow() && (F->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  // The window with the frame the window manager puts around it.
  const QMargins frame = F->isWindow() ? FrameMarginsOf(F) : QMargins();
  const QSize room = limit.shrunkBy(frame);
  // A window of fixed size is sized by its code, not by its layout.
  if (foreign && F->minimumSize() == F->maximumSize()) ScaleConstraints(F, scale, room);
  F->resize(QSize(scale(F->width()), scale(F->height())).boundedTo(room.expandedTo(F->size())));
}

// A window placed before it grew (centred on its owner or on the screen) keeps its centre as it
// takes its new size, within the work area there. Replace is false where the window manager placed
// it: a window shown again, or one without owner that nobody placed.
void KeepCentre(QWidget* F, const QRect& Before, bool Replace) {
  if (!F->isWindow() || (F->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QMargins frame = FrameMarginsOf(F);
  const QRect area = WorkAreaAt(Before.center());
  const QSize room = area.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : area.size().shrunkBy(frame);
  ScrollWhatDoesNotFit(F, room);
  // The least size of the new fonts, and the height its wrapped texts take at its width, as far as
  // the work area has room.
  if (QLayout* l = F->layout()) {
    l->activate();
    // A size scaled from another scale (one the screen had held smaller) may be below what the
    // layout needs now, where a least size set in code does not stop it.
    const QSize least = l->totalMinimumSize().boundedTo(room);
    if (F->width() < least.width() || F->height() < least.height()) F->resize(F->size().expandedTo(least));
    if (l->hasHeightForWidth()) {
      const int wanted = std::min(l->totalHeightForWidth(F->width()), room.height());
      if (F->height() < wanted) F->resize(F->width(), wanted);
    }
  }
  if (F->size() == Before.size() || area.isEmpty()) return;
  if (!Replace || (!F->parentWidget() && !F->testAttribute(Qt::WA_Moved))) {
    // Placed by the window manager, it stays there as long as it fits.
    if (!area.contains(F->geometry().marginsAdded(frame))) KeepWithinWorkArea(F);
    return;
  }
  QRect grown(QPoint(0, 0), F->size().grownBy(frame));
  grown.moveCenter(Before.marginsAdded(frame).center());
  const QRect fitted = FitIntoArea(grown, area);
  // Larger than the area: its title bar and left edge stay on it.
  MoveFrameTo(F, QPoint(grown.width() > area.width() ? area.left() : fitted.left(),
                        grown.height() > area.height() ? area.top() : fitted.top()));
}

using TPanes = std::vector<std::pair<QPointer<QSplitter>, QList<int>>>;

// A form of other origin shares its panes out as they were made; ours set their own.
TPanes PanesOf(QWidget* F) {
  TPanes panes;
  if (!qobject_cast<TDPIAwareForm*>(F))
    for (QSplitter* splitter : F->findChildren<QSplitter*>()) panes.emplace_back(splitter, splitter->sizes());
  return panes;
}

// The panes at the new scale, once the form is laid out in its new size and font.
void ScalePanes(QWidget* F, TPanes& Panes, int M, int D) {
  if (Panes.empty() || D <= 0 || M == D) return;
  if (F->layout()) F->layout()->activate();
  for (auto& [splitter, sizes] : Panes) {
    if (!splitter) continue;
    if (QLayout* layout = splitter->parentWidget() ? splitter->parentWidget()->layout() : nullptr)
      layout->activate();
    for (int& size : sizes) size = RoundHalfEven(double(size) * M / D);
    splitter->setSizes(sizes);
  }
}

// The property that holds the size SetDesignFixedSize fixed a control at.
constexpr char kDesignFixedSize[] = "quivertDesignFixedSize";

void ApplyDesignFixedSize(QWidget* W) {
  const QSize design = W->property(kDesignFixedSize).toSize();
  const double factor = TDpiMetricsStyle::FormFactor(W);
  if (design.width() >= 0) W->setFixedWidth(RoundHalfEven(design.width() * factor));
  if (design.height() >= 0) W->setFixedHeight(RoundHalfEven(design.height() * factor));
}

void FixControls(QWidget* F, int oldPPI, int dpi) {
  ForEachOwnControl(F, [&](QWidget* c) {
    if (c->property(kDesignFixedSize).isValid()) ApplyDesignFixedSize(c);
    if (auto* list = qobject_cast<TNoScrollCheckListBox*>(c)) FitCheckListToFont(list);
    if (auto* table = qobject_cast<QTableView*>(c); table && oldPPI > 0) {
      QHeaderView* rows = table->verticalHeader();
      rows->setDefaultSectionSize(RoundHalfEven(double(rows->defaultSectionSize()) * dpi / oldPPI));
    }
    // Forms of other origin size their columns for the font they were made with; ours set their
    // own as their DPI changes.
    if (auto* header = qobject_cast<QHeaderView*>(c); header && header->orientation() == Qt::Horizontal &&
                                                      oldPPI > 0 && dpi != oldPPI &&
                                                      !qobject_cast<TDPIAwareForm*>(F)) {
      for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, RoundHalfEven(double(header->sectionSize(i)) * dpi / oldPPI));
    }
  });
}

// The style's sizes follow the form's scale, of which Qt knows nothing: a control whose font stays
// as it was (a small step of the scale) would keep the sizes it keeps from the style, and its place
// in the layout, as they were at the old scale. Each hears of it as of a new style, its children
// first and laid out anew, so that it lays them out in their new sizes (a list its scroll bars).
void TellControlsOfNewStyleSizes(QWidget* W) {
  const QObjectList children = W->children();
  for (QObject* child : children) {
    auto* c = qobject_cast<QWidget*>(child);
    if (!c || c->isWindow() || IsHeldForm(c)) continue;
    TellControlsOfNewStyleSizes(c);
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(c, &change);
    if (QLayout* l = c->layout()) l->activate();
  }
}

// Qt builds a new native window for a new border and hides the form meanwhile, which takes the
// widgets' activation; the toolkit may still count the window as focused, so no activation comes
// back: the form would show no hints and get no activation events until the user went elsewhere.
void TakeBackActivation(QWidget* F, bool WasActive) {
  if (QApplication::activeWindow() || !F->isVisible() || !F->windowHandle()) return;
  if (QGuiApplication::focusWindow() == F->windowHandle())
    QApplication::setActiveWindow(F);
  else if (WasActive)
    F->activateWindow();
  else
    return;
  // Hiding the window sent the window system's focus elsewhere, and the toolkit takes the
  // activation away once it learns so. Without a window manager nobody hands it back: asked once
  // the window is mapped, as X refuses the focus to a window that is not.
  QPointer<QWidget> form(F);
  QTimer::singleShot(0, F, [form] {
    if (form && form->isVisible()) TakeInputFocusWithoutWindowManager(form);
  });
}

// A window the window manager is still taking in: until it has framed and shown it, the toolkit
// may take the window's place in a frame not yet placed (the screen's corner) for its own, and a
// size asked for meanwhile, or a box fitting itself again to a size reported late, takes the window
// there. Its scaling waits for the window on the screen, for a few seconds at most: a window the
// window manager keeps off the screen (another desktop) is scaled as it is, and the idle event
// rests again.
bool BeingFramed(QWidget* F) {
  const QWindow* w = F->windowHandle();
  const bool framing = w && !w->isExposed() && !F->isMinimized() && X11WindowManagerRuns();
  static const char* const kSince = "quivertFramingSince";
  if (!framing) {
    F->setProperty(kSince, QVariant());
    return false;
  }
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const QVariant since = F->property(kSince);
  if (!since.isValid()) {
    F->setProperty(kSince, now);
    return true;
  }
  if (now - since.toLongLong() < 3000) return true;
  F->setProperty(kSince, QVariant());
  return false;
}

void PostPaintLockEnd(QWidget* F, int delayMs) {
  QPointer<QWidget> guard(F);
  QTimer::singleShot(std::max(0, delayMs), F, [guard] {
    if (guard) QCoreApplication::postEvent(guard, new QEvent(kEndPaintLockEvent));
  });
}

}  // namespace

TDPIAwareForm::TDPIAwareForm(QWidget* parent) : TSystemFontForm(parent) {}

void SetDesignFixedSize(QWidget* W, const QSize& Design) {
  W->setProperty(kDesignFixedSize, Design);
  ApplyDesignFixedSize(W);
}

void TDPIAwareForm::InitProcessDPIAware(const QStringList& args) {
  LogDpi(QStringLiteral("DPI handling startup."), false);
  dpiHandlingOn = !HasCmdLineOption(args, QStringLiteral("/nodpiaware"), false);
  defaultFontSize = 8;
  minFontSize = 7;
  menuFontBaseSize = GetWinVersion() >= wvWin10 ? 13 : 11;
  forcedDPI = 0;
  if (!dpiHandlingOn) {
    LogDpi(QStringLiteral("SetProcessDPIAware DISABLED, using default Windows scaling."), false);
    return;
  }
  if (GetWinVersion() >= wvWin10) {
    ++defaultFontSize;
    ++minFontSize;
  }
  GetLogger()->Log(llInfo, QStringLiteral("Default font size "), defaultFontSize);
  GetLogger()->Log(llInfo, QStringLiteral("Min font size "), minFontSize);
  const int value = StrToIntDefZero(GetCmdLineOptionValue(args, QStringLiteral("/setdpi"), false));
  if (value > 0) forcedDPI = ClampForcedDPI(value);
  // Qt scales every window to its monitor's pixel ratio by itself; what is left here is the
  // logical resolution and the user's display scale.
  if (QGuiApplication::instance()) SetHintFont();
  LogDpi(QStringLiteral("InitProcessDPIAware: end."), false);
}

bool TDPIAwareForm::DPIHandlingOn() {
  return dpiHandlingOn;
}

int TDPIAwareForm::ForcedDPI() {
  return forcedDPI;
}

int TDPIAwareForm::DefaultFontSize() {
  return defaultFontSize;
}

int TDPIAwareForm::MinFontSize() {
  return minFontSize;
}

void TDPIAwareForm::Loaded() {
  FLoadedPPI = 96;
  FCurrentPixelsPerInch = 96;
  ShowCount = 0;
  FLoadedFontSize = std::max(font().pointSize(), defaultFontSize);
  LogDpi(QStringLiteral("%1 loaded, PixelsPerInch %2, Font %3")
             .arg(QString::fromLatin1(metaObject()->className()))
             .arg(FLoadedPPI)
             .arg(FLoadedFontSize),
         false);
}

void TDPIAwareForm::showEvent(QShowEvent* event) {
  LogDpi(QStringLiteral("Showing ") + QString::fromLatin1(metaObject()->className()), false);
  if (FLoadedPPI == 0) Loaded();
  try {
    TSystemFontForm::showEvent(event);
  } catch (const std::exception& e) {
    LogDpi(ExceptionMessage(e), false);
  }
  if (!FScreenHooked && windowHandle()) {
    FScreenHooked = true;
    connect(windowHandle(), &QWindow::screenChanged, this, &TDPIAwareForm::ScreenChanged);
  }
  if (!FDisableDPIHandling) {
    if (ShowCount == 0) FCurrentPixelsPerInch = FLoadedPPI;
    ++ShowCount;
    SetDPI(CurrentMonitorDPI(), true);
    if (FLoadedBounds.width() > 0) setGeometry(FLoadedBounds);
  }
  TakeBackActivation(this, std::exchange(FActiveWhenHidden, false));
}

void TDPIAwareForm::hideEvent(QHideEvent* event) {
  FActiveWhenHidden = isActiveWindow() && !isMinimized();
  TSystemFontForm::hideEvent(event);
}

void TDPIAwareForm::ScreenChanged() {
  if (FLoadingBounds) return;
  const int dpi = CurrentMonitorDPI();
  LogDpi(QStringLiteral("WM DPIChanged %1 %2").arg(QString::fromLatin1(metaObject()->className())).arg(dpi),
         false);
  SetDPI(dpi, false);
  for (QWidget* form : ApplicationForms()) {
    auto* aware = qobject_cast<TDPIAwareForm*>(form);
    if (aware && aware != this && aware->isVisible()) aware->SetDPI(dpi, false);
  }
}

bool TDPIAwareForm::event(QEvent* e) {
  if (e->type() == kEndPaintLockEvent) {
    if (FDisableDrawCounter == 0) {
      setUpdatesEnabled(true);
      // At once: a window first exposed under the lock gets no later expose of its own, and a
      // dialog that only waits for the user would stay an empty frame.
      repaint();
    }
    return true;
  }
  return TSystemFontForm::event(e);
}

int TDPIAwareForm::GetFormPPI(const QWidget* F) {
  if (const auto* aware = qobject_cast<const TDPIAwareForm*>(F)) return aware->FCurrentPixelsPerInch;
  const QVariant ppi = F->property(kFormPPIProperty);
  return ppi.isValid() ? ppi.toInt() : 96;
}

void TDPIAwareForm::SetDPI(QWidget* F, int dpi, bool forced) {
  if (!dpiHandlingOn || !F) return;
  const TAnalTimeSection section(tSetDPI);
  auto* aware = qobject_cast<TDPIAwareForm*>(F);
  // The lock hides the re-layout of a changed DPI; at the same DPI a shown form paints at once.
  bool locked = false;
  if (formsInChange.contains(F)) {
    LogDpi(QStringLiteral("Nested DPI change call..."), false);
  } else {
    formsInChange.insert(F);
    const int before = GetFormPPI(F);
    locked = dpi != 0 && before != 0 && dpi != before;
    if (locked && aware) {
      aware->DisableFormPaint();
    } else if (locked) {
      F->setUpdatesEnabled(false);
    }
    LogDpi(
        QStringLiteral("Setting %1 DPI %2").arg(QString::fromLatin1(F->metaObject()->className())).arg(dpi),
        false);
    SetLastUsedMonitorDPI(dpi);
    SetHintFont();
    InstallDpiMetrics();
    if (aware) {
      const int menuSize = aware->ScaleFontSizeToCurrentMonitorDPI(menuFontBaseSize);
      SetMenuFont(menuSize);
      LogDpi(QStringLiteral("Menu font size %1").arg(menuSize), true);
    }

    const int old = GetFormPPI(F);
    const bool real = dpi != 0 && old != 0 && (dpi != old || forced);
    TPanes panes = PanesOf(F);
    const QRect placed = F->geometry();
    if (real) {
      LogDpi(QStringLiteral("DPI change %1 / %2 = %3").arg(dpi).arg(old).arg(double(dpi) / old, 0, 'f', 2),
             false);
      ChangeScale(F, dpi, old);
    }
    if (aware) {
      aware->FCurrentPixelsPerInch = dpi;
    } else {
      F->setProperty(kFormPPIProperty, dpi);
    }

    int size;
    if (aware) {
      const int loadedPPI = aware->FLoadedPPI == 0 ? 96 : aware->FLoadedPPI;
      size = RoundHalfEven(double(dpi) / loadedPPI * aware->FLoadedFontSize);
    } else {
      size = RoundHalfEven(double(dpi) / 96 * defaultFontSize);
    }
    QFont font = F->font();
    font.setPointSize(std::max(size, minFontSize));
    F->setFont(font);

    FixControls(F, old, dpi);
    // A form of other origin (the toolkit's file dialog) sizes its controls for its fonts itself:
    // told of a new style, its type list would ask for the width of its whole text.
    if (real && aware) TellControlsOfNewStyleSizes(F);
    if (real) ScalePanes(F, panes, dpi, old);
    for (QMenu* menu : F->findChildren<QMenu*>()) {
      if (menu->objectName().startsWith(QLatin1String("acSysMenu"))) continue;
      try {
        SetMenuSizeToDPI(F, menu);
      } catch (const std::exception& e) {
        LogDpi(QStringLiteral("SetDPI CheckComponent \"%1\" %2 %3")
                   .arg(menu->objectName(), QString::fromLatin1(menu->metaObject()->className()),
                        ExceptionMessage(e)),
               false);
      }
    }
    LogDpi(QStringLiteral("Font %1 %2").arg(F->font().pointSize()).arg(QFontMetrics(F->font()).height()),
           false);

    // A form held inside this one (a bike window in the main window's tabs) is scaled as a form of
    // its own; a hidden one is when next shown.
    if (real)
      for (QWidget* held : HeldForms(F))
        if (held->isVisible()) SetDPI(held, dpi, false);
    if (real && aware) {
      aware->DPIChanged(dpi, old, float(old) / float(dpi));
    } else {
      LogDpi(QStringLiteral("Keeping current form DPI %1").arg(GetFormPPI(F)), false);
    }
    // Shown again, a window stays where the window manager put it at the last showing.
    if (real) KeepCentre(F, placed, !(forced && aware && aware->ShowCount > 1));
    formsInChange.remove(F);
  }
  if (locked && aware) {
    aware->EnableFormPaint(true, 250);
  } else if (locked) {
    PostPaintLockEnd(F, 250);
    QPointer<QWidget> guard(F);
    QTimer::singleShot(250, F, [guard] {
      if (guard) guard->setUpdatesEnabled(true);
    });
  }
  if (!formsInChange.contains(F)) LogDpi(QStringLiteral("DPI change end (%1)").arg(GetFormPPI(F)), false);
}

void TDPIAwareForm::RefreshDPIForAllForms() {
  QList<TDPIAwareForm*> forms;
  for (QWidget* w : ApplicationForms()) {
    if (auto* aware = qobject_cast<TDPIAwareForm*>(w); aware && aware->isVisible()) forms << aware;
  }
  for (TDPIAwareForm* f : forms) f->DisableFormPaint();
  try {
    for (TDPIAwareForm* f : forms) f->SetDPI(f->CurrentMonitorDPI(), false);
  } catch (...) {
    for (TDPIAwareForm* f : forms) f->EnableFormPaint(true, 500);
    throw;
  }
  for (TDPIAwareForm* f : forms) f->EnableFormPaint(true, 500);
}

int TDPIAwareForm::CurrentMonitorDPI() {
  if (!dpiHandlingOn) return FLoadedPPI == 0 ? 96 : FLoadedPPI;
  if (forcedDPI > 0) return forcedDPI;
  return TSystemFontForm::CurrentMonitorDPI();
}

int TDPIAwareForm::ScaleToCurrentMonitorDPI(int n) {
  return int(std::int64_t(n) * CurrentMonitorDPI() / 96);
}

int TDPIAwareForm::ScaleFromCurrentMonitorDPI(int n) {
  const int dpi = CurrentMonitorDPI();
  return dpi == 0 ? n : int(std::int64_t(n) * 96 / dpi);
}

int TDPIAwareForm::ScaleToCurrentFormDPI(int n) const {
  const int loaded = FLoadedPPI == 0 ? 96 : FLoadedPPI;
  return RoundHalfEven(double(n) * FCurrentPixelsPerInch / loaded);
}

int TDPIAwareForm::ScaleFontSizeToCurrentMonitorDPI(int n) {
  const int D = CurrentMonitorDPI();
  const double S = GetDPIScale();
  if (GetWinVersion() < wvWin10) return int(S * n * D / 96);
  if (D <= 96) return std::max(10, int(n * D / 96.0 * S));
  if (D <= 144) return int(S * n * D / 96);
  const float above = float(D - 144) / 96.0f;
  return int(S * n * D / 96 * (0.8 - 0.1 * double(above)));
}

int TDPIAwareForm::ScaleFontSizeToCurrentMonitorDPIDefault(int n) {
  for (QWidget* w : ApplicationForms()) {
    if (auto* aware = qobject_cast<TDPIAwareForm*>(w); aware && aware->isVisible()) {
      return aware->ScaleFontSizeToCurrentMonitorDPI(n);
    }
  }
  return ScaleToLastUsedMonitorDPI(n);
}

int TDPIAwareForm::LastUsedMonitorDPI() {
  if (lastUsedMonitorDPI > 0) return lastUsedMonitorDPI;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

void TDPIAwareForm::SetLastUsedMonitorDPI(int dpi) {
  lastUsedMonitorDPI = dpi;
}

int TDPIAwareForm::ScaleToLastUsedMonitorDPI(int n) {
  return RoundHalfEven(double(n) * LastUsedMonitorDPI() / 96.0);
}

int TDPIAwareForm::ScaleToLastUsedMonitorDPI(float n) {
  return RoundHalfEven(double(LastUsedMonitorDPI()) * n / 96.0);
}

void TDPIAwareForm::DisableFormPaint() {
  if (!PaintLockAllowed()) return;
  if (FDisableDrawCounter == 0) setUpdatesEnabled(false);
  ++FDisableDrawCounter;
}

void TDPIAwareForm::EnableFormPaint(bool forced, int delay) {
  if (!PaintLockAllowed()) return;
  FDisableDrawCounter = forced ? 0 : std::max(0, FDisableDrawCounter - 1);
  if (FDisableDrawCounter == 0) PostPaintLockEnd(this, delay);
}

void TDPIAwareForm::SetMenuSizeToDPI(QWidget* F, QMenu* M) {
  if (!M) return;
  // Qt draws the menus at the monitor's scale itself: the menu takes the font and the heights.
  QWidget* mainForm = ApplicationMainForm();
  const QFont font = qobject_cast<TDPIAwareForm*>(mainForm)
                         ? mainForm->font()
                         : SystemFontOfSize(ScaleFontSizeToCurrentMonitorDPIDefault(menuFontBaseSize));
  M->setFont(font);
  const int itemHeight = QFontMetrics(font).height() * 8 / 7;
  const int separatorHeight = ScaleToLastUsedMonitorDPI(8);
  if (auto* style = dynamic_cast<TMenuItemStyle*>(M->style()))
    style->SetHeights(itemHeight, separatorHeight);
  else if (!M->testAttribute(Qt::WA_SetStyle))
    M->setStyle(new TMenuItemStyle(M, itemHeight, separatorHeight));
  // A menu with a style of its own (one that draws its entries) sizes them itself.
  lastMenuItemHeight = itemHeight;
  for (QAction* a : M->actions())
    if (a->menu() && a->menu() != M) SetMenuSizeToDPI(F, a->menu());
}

QFont TDPIAwareForm::MenuFont() {
  return QApplication::font("QMenu");
}

int TDPIAwareForm::MenuBaseFontSize() {
  return menuFontBaseSize;
}

QFont TDPIAwareForm::HintFont() {
  return SystemFontOfSize(RoundHalfEven(LastUsedMonitorDPI() * 7 / 96.0));
}

int TDPIAwareForm::LastMenuItemHeight() {
  return lastMenuItemHeight;
}

void TDPIAwareForm::PreparePopupMenu(QMenu* M) {
  if (dpiHandlingOn) SetMenuSizeToDPI(this, M);
}

void TDPIAwareForm::LogDpi(const QString& s, bool Deferred) {
  const QString line = QStringLiteral("DPI: ") + s;
  if (!Deferred) {
    GetLogger()->Log(llInfo, line);
  } else if (TApplicationIdleManager* idle = GetIdleManager()) {
    idle->AddSingleTask([line] { GetLogger()->Log(llInfo, line); }, false,
                        QStringLiteral("Log") + RandomLetterStr(4), 0, true);
  }
  if (lastMenuItemHeight != lastLoggedMenuItemHeight) {
    lastLoggedMenuItemHeight = lastMenuItemHeight;
    LogDpi(QStringLiteral("Menu item height %1").arg(lastMenuItemHeight), Deferred);
  }
}

void TDPIAwareForm::DPIChanged(int /*NewDPI*/, int /*OldPPI*/, float /*Ratio*/) {}

void TDPIAwareForm::ScaleForeignForms(QObject* /*Sender*/, bool& /*Done*/) {
  TApplicationIdleManager* idle = GetIdleManager();
  if (AppClosing || lastUsedMonitorDPI == 0) {
    if (idle) idle->RestCurrentEvent();
    return;
  }
  bool framing = false;
  QList<QPointer<QWidget>> visible;
  for (QWidget* form : ApplicationForms()) {
    if (!form->isVisible()) continue;
    visible << form;
    if (qobject_cast<TDPIAwareForm*>(form) || foreignScaled.contains(form)) continue;
    if (BeingFramed(form)) {
      framing = true;
      continue;
    }
    foreignScaled << form;
    try {
      SetDPI(form, lastUsedMonitorDPI, false);
      LogDpi(QStringLiteral("Set DPI for ") + form->objectName() + QStringLiteral(" OK"), false);
    } catch (const std::exception& e) {
      LogDpi(QStringLiteral("Error setting DPI for ") + form->objectName() + QLatin1Char(' ') +
                 ExceptionMessage(e),
             false);
    }
  }
  // Forms hidden since are scaled again at their next showing.
  foreignScaled.removeIf([&visible](const QPointer<QWidget>& f) { return !f || !visible.contains(f); });
  // Only a form being shown needs a look: its showing wakes the event. One still being framed is
  // looked at again at the next pass.
  if (idle && !framing) idle->RestCurrentEvent();
}

void TDPIAwareForm::RegisterUnit() {
  RegisterUnitInit(
      QStringLiteral("dpiawareform"),
      [] {
        if (TApplicationIdleManager* idle = GetIdleManager()) {
          idle->AddOnIdle(&TDPIAwareForm::ScaleForeignForms, QStringLiteral("dpiawareform"), 100);
        }
      },
      [] {
        if (TApplicationIdleManager* idle = GetIdleManager())
          idle->RemoveOnIdle(QStringLiteral("dpiawareform"));
        formsInChange.clear();
      },
      QString());
}
