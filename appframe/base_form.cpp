#include "appframe/base_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <numeric>

#include "appframe/control_fonts.h"
#include "appframe/control_utils.h"
#include "appframe/idle_manager.h"
#include "appframe/msg_dlg_state.h"
#include "appframe/work_area.h"
#include "foundation/logger.h"
#include "foundation/misc_util.h"

namespace {
// How often actions held back by a modal window look again.
constexpr int kModalRetryMs = 100;
}  // namespace

TBaseForm::TBaseForm(QWidget* parent) : TDPIAwareForm(parent), FCreateTime(GetTicks()) {
  // As at loading: before the controls made in code exist, which may choose fonts of their own.
  ApplySystemFont(this, true);
}

void TBaseForm::showEvent(QShowEvent* event) {
  TDPIAwareForm::showEvent(event);
  QCoreApplication::postEvent(this, new QEvent(kFullyShownEvent));
}

bool TBaseForm::event(QEvent* e) {
  if (e->type() == kFullyShownEvent) {
    FFullyShown = true;
    // Wherever it was put, and whatever size it grew to, a window shows within the work area; its
    // frame may first be known when the window manager activates it.
    FPlacementCheckPending = true;
    KeepWithinWorkArea(this);
    FSizeAtCheck = size();
    return true;
  }
  if (e->type() == QEvent::WindowActivate && FPlacementCheckPending) {
    FPlacementCheckPending = false;
    KeepWithinWorkArea(this);
  }
  // Content that grows after the showing (another page, more options) meets the rule of the
  // showing: what does not fit the work area scrolls, and the window stays within the area. Once
  // the layout and the window system are through with it.
  if ((e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize) && FFullyShown && isVisible() &&
      !FGrowthCheckPending) {
    FGrowthCheckPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          FGrowthCheckPending = false;
          if (!isVisible()) return;
          KeepGrownWithinWorkArea(this, FSizeAtCheck);
          FSizeAtCheck = size();
        },
        Qt::QueuedConnection);
  }
  if (e->type() == kRunDelayedActionsEvent) {
    RunDelayedActions();
    return true;
  }
  return TDPIAwareForm::event(e);
}

QString TBaseForm::IdleTaskName(const QString& Name) const {
  return QStringLiteral("F%1_%2").arg(quintptr(this)).arg(Name);
}

void TBaseForm::AddIdleTask(const QString& Name, TProcref Proc, bool LongTask, int MinWait) {
  TApplicationIdleManager* idle = GetIdleManager();
  if (!idle) return;
  QPointer<TBaseForm> guard(this);
  idle->AddSingleTask(
      [guard, Proc = std::move(Proc)] {
        if (guard && Proc) Proc();
      },
      LongTask, IdleTaskName(Name), MinWait, true);
}

void TBaseForm::AddDelayedAction(const QString& Name, TProcref Proc, int DelayMs) {
  FDelayedActions.push_back(
      {std::move(Proc), GetTicks() + std::uint32_t(std::max(0, DelayMs)), Name.toUpper()});
  PostRunDelayedActions(0);
}

QStringList TBaseForm::DelayedInfo() const {
  QStringList info;
  for (const TDelayedAction& a : FDelayedActions) info << QStringLiteral("%1 %2").arg(a.Due).arg(a.Name);
  return info;
}

void TBaseForm::PostRunDelayedActions(int delayMs) {
  if (delayMs <= 0) {
    QCoreApplication::postEvent(this, new QEvent(kRunDelayedActionsEvent));
    return;
  }
  QPointer<TBaseForm> guard(this);
  QTimer::singleShot(delayMs, this, [guard] {
    if (guard) QCoreApplication::postEvent(guard, new QEvent(kRunDelayedActionsEvent));
  });
}

void TBaseForm::RunDelayedActions() {
  if (FDelayedActions.empty()) return;
  if (IsModalMsgDlgShowing() || (IsModalFormActive() && QApplication::activeModalWidget() != this)) {
    // Held back, not dropped: look again once the modal window may have gone.
    PostRunDelayedActions(kModalRetryMs);
    return;
  }
  const std::uint32_t now = GetTicks();
  const TDelayedAction& first = FDelayedActions.front();
  if (std::int32_t(first.Due - now) > 0) {
    PostRunDelayedActions(int(first.Due - now));
    return;
  }
  TDelayedAction action = std::move(FDelayedActions.front());
  FDelayedActions.pop_front();
  GetLogger()->Log(llInfo, QStringLiteral("START delayed WM action ") + action.Name);
  RepeatCurrentDelayedAction = false;
  try {
    if (action.Proc) action.Proc();
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("delayed WM action ") + action.Name);
  }
  if (RepeatCurrentDelayedAction) {
    action.Due = GetTicks();
    FDelayedActions.push_back(action);
  }
  GetLogger()->Log(llInfo, QStringLiteral("END delayed WM action ") + action.Name);
  if (!FDelayedActions.empty()) PostRunDelayedActions(0);
}

void TBaseForm::CenterOnScreen() {
  CentreWindow(this, DesktopRect().center());
}

void TBaseForm::setVisible(bool Visible) {
  // A window manager puts a new window without an owner where it finds room, in a corner of a
  // screen the main window fills. Qt's own centring covers windows with an owner.
  if (Visible && isWindow() && !parentWidget() && !isVisible() && !testAttribute(Qt::WA_Moved) &&
      !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    if (QLayout* l = layout()) l->activate();
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    CentreWindowKeepingSize(this, DesktopRect());
  }
  TDPIAwareForm::setVisible(Visible);
}

void TBaseForm::MoveSplitter(QSplitter* Splitter, int Location) {
  if (!Splitter || !Splitter->isVisible() || Splitter->count() < 2) return;
  QList<int> sizes = Splitter->sizes();
  const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
  sizes[0] = Location;
  sizes[1] = std::max(0, total - Location - std::accumulate(sizes.begin() + 2, sizes.end(), 0));
  Splitter->setSizes(sizes);
  emit Splitter->splitterMoved(Location, 1);
}

void TBaseForm::ScrollByWheel(QWidget* Control, int WheelDelta, int X, int Y) {
  if (!Control) return;
  if (auto* view = qobject_cast<QAbstractItemView*>(Control)) {
    QScrollBar* bar = view->verticalScrollBar();
    for (int rest = WheelDelta; rest != 0;) {
      bar->triggerAction(rest > 0 ? QAbstractSlider::SliderSingleStepSub
                                  : QAbstractSlider::SliderSingleStepAdd);
      rest = rest > 0 ? std::max(0, rest - 120) : std::min(0, rest + 120);
    }
    return;
  }
  const QPointF global(X, Y);
  QWheelEvent wheel(Control->mapFromGlobal(global), global, QPoint(), QPoint(0, WheelDelta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Control, &wheel);
}
