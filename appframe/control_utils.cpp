/*
 * Walks the widget tree and answers questions about it, with windows as its borders: ChildControls
 * leaves out children that are windows and ParentControl yields nothing for one, so a dialog owned
 * by a form is neither reached from above nor climbed out of. The walks and the hit test go down
 * through the first, the parent look-ups and IsShowingChain go up through the second. Only the
 * main form is remembered between calls.
 */
#include "appframe/control_utils.h"

#include <QApplication>
#include <QPointer>

#include "appframe/dpi_aware_form.h"

namespace {

QList<QWidget*> ChildControls(const QWidget* control) {
  QList<QWidget*> controls;
  for (QObject* child : control->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && !w->isWindow()) controls << w;
  }
  return controls;
}

// Visible as a control's own setting: a child counts as visible while its parent is hidden.
bool IsVisibleControl(const QWidget* w) {
  return w->isWindow() ? w->isVisible() : w->isVisibleTo(w->parentWidget());
}

}  // namespace

bool IsForm(const QWidget* w) {
  return w && (w->isWindow() || qobject_cast<const TDPIAwareForm*>(w));
}

QWidget* ParentControl(const QWidget* w) {
  return w && !w->isWindow() ? w->parentWidget() : nullptr;
}

QList<QWidget*> ApplicationForms() {
  QList<QWidget*> forms;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    // Popups, tool tips and tool windows are top-level widgets too; comparing the whole type, not
    // one flag, leaves them out.
    if (type == Qt::Window || type == Qt::Dialog) forms << w;
  }
  return forms;
}

void ForEachChildControl(QWidget* control, const TControlProc& proc) {
  for (QWidget* child : ChildControls(control)) {
    // The walk holds child and its later siblings as plain pointers, so proc must not delete them.
    // Controls that proc adds inside child are visited, as that list is taken afterwards.
    proc(child);
    ForEachChildControl(child, proc);
  }
}

void ForEachFormControl(QWidget* form, const TControlProc& proc) {
  ForEachChildControl(form, proc);
}

void ForEachScreenControl(const TControlProc& proc) {
  for (QWidget* form : ApplicationForms()) ForEachFormControl(form, proc);
}

bool IsHeldForm(const QWidget* w) {
  return w && !w->isWindow() && qobject_cast<const TDPIAwareForm*>(w);
}

void ForEachOwnControl(QWidget* form, const TControlProc& proc) {
  for (QWidget* child : ChildControls(form)) {
    if (IsHeldForm(child)) continue;
    proc(child);
    ForEachOwnControl(child, proc);
  }
}

QList<QWidget*> HeldForms(const QWidget* form) {
  QList<QWidget*> held;
  for (QWidget* child : ChildControls(form)) {
    // A held form ends the descent: forms nested in it are found by asking it in turn.
    if (IsHeldForm(child))
      held << child;
    else
      held << HeldForms(child);
  }
  return held;
}

QWidget* FindParentForm(const QWidget* control) {
  for (QWidget* p = ParentControl(control); p; p = ParentControl(p)) {
    if (IsForm(p)) return p;
  }
  return nullptr;
}

QWidget* GetTopParent(const QWidget* control) {
  QWidget* top = ParentControl(control);
  while (QWidget* p = ParentControl(top)) top = p;
  return top;
}

bool IsShowingChain(const QWidget* control) {
  for (const QWidget* w = control; w; w = ParentControl(w)) {
    if (!IsVisibleControl(w)) return false;
  }
  return control != nullptr;
}

QRect GetControlScreenRect(const QWidget* control) {
  return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

QWidget* FindControlAt(QWidget* control, QPoint screenPt, QPoint parentPt) {
  if (!control || !IsVisibleControl(control)) return nullptr;
  // A window is tested with its frame: with the client area at y 130 and the frame at 100, a point
  // at y 110 hits the window, while its local y of -20 misses children placed from 0 down.
  const QRect bounds = control->isWindow() ? control->frameGeometry() : control->geometry();
  if (!bounds.contains(parentPt)) return nullptr;
  QWidget* result = control;
  const QPoint local = control->mapFromGlobal(screenPt);
  // Children are kept bottom to top: the last one hit is the one on top.
  for (QWidget* child : ChildControls(control)) {
    if (QWidget* hit = FindControlAt(child, screenPt, local)) result = hit;
  }
  return result;
}

QWidget* FindControlAtScreenPos(QPoint screenPt) {
  QWidget* window = QApplication::topLevelAt(screenPt);
  return window ? FindControlAt(window, screenPt, screenPt) : nullptr;
}

bool IsModalFormActive() {
  return QApplication::activeModalWidget() != nullptr;
}

namespace {
QPointer<QWidget>& MainFormRef() {
  // Becomes null by itself when the form is destroyed, so callers get no dangling pointer.
  static QPointer<QWidget> form;
  return form;
}
}  // namespace

QWidget* ApplicationMainForm() {
  return MainFormRef();
}

void SetApplicationMainForm(QWidget* Form) {
  MainFormRef() = Form;
}
