#pragma once
// Walks over the program's forms and their controls, parent look-ups and hit tests. A form is a
// window of its own or one of the program's windows placed inside another; the parent of a window
// is nothing, whichever window owns it.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

using TControlProc = std::function<void(QWidget* control)>;

bool IsForm(const QWidget* w);
// The control's parent; none for a window.
QWidget* ParentControl(const QWidget* w);
// The application's forms: its top-level windows and dialogs, shown or not.
QList<QWidget*> ApplicationForms();

// proc for every child of control and, depth first, for their children (each before its children).
void ForEachChildControl(QWidget* control, const TControlProc& proc);
// proc for every control of the form and all their descendants.
void ForEachFormControl(QWidget* form, const TControlProc& proc);
// ForEachFormControl for every form of the application.
void ForEachScreenControl(const TControlProc& proc);
// proc for the form's own controls: those of the forms it holds (a bike window in the main
// window's tabs) are theirs, which their own scaling reaches.
void ForEachOwnControl(QWidget* form, const TControlProc& proc);
// The program's forms placed inside form, not inside another of them; shown or not.
QList<QWidget*> HeldForms(const QWidget* form);
// A program's form placed inside another.
bool IsHeldForm(const QWidget* w);

// The first form among the control's parents (not the control itself); null when none.
QWidget* FindParentForm(const QWidget* control);
// The topmost parent; null when the control has none.
QWidget* GetTopParent(const QWidget* control);
// The first parent of class T (or derived from it); null when none.
template <class T>
T* FindParentOfClass(const QWidget* control) {
  for (QWidget* p = ParentControl(control); p; p = ParentControl(p)) {
    if (T* found = qobject_cast<T*>(p)) return found;
  }
  return nullptr;
}

// The control is visible and so is every parent up to the top.
bool IsShowingChain(const QWidget* control);
// The control's client area on the screen.
QRect GetControlScreenRect(const QWidget* control);

// The deepest visible control at screenPt, starting at control; parentPt is the same point in the
// coordinates of control's parent (the screen for a window). Of overlapping children the topmost
// one counts. Null when control is null, invisible or not at the point.
QWidget* FindControlAt(QWidget* control, QPoint screenPt, QPoint parentPt);
// The deepest control under the point in the front-most window there (MDI children included, as
// they are controls of their area); null when no window of the program is there.
QWidget* FindControlAtScreenPos(QPoint screenPt);

// A modal window of the program is active.
bool IsModalFormActive();

// The program's main window (the main window sets itself); null before it exists and after it is
// gone.
QWidget* ApplicationMainForm();
void SetApplicationMainForm(QWidget* Form);
