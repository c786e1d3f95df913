/*
 * Applies fonts and a stored character set number to whole widget trees. The charset setters
 * filter controls through HasOwnCharset and write one dynamic property, which ControlCharset reads
 * back. ApplySystemFont builds on Qt's font inheritance: it settles the form's font, then clears
 * the controls' own fonts so that the inherited one comes through. FixedPitchFont stands apart and
 * judges candidates by the font Qt really resolves.
 */
#include "appframe/control_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "appframe/control_utils.h"
#include "foundation/forms_charset.h"
#include "foundation/language_handler.h"
#include "foundation/system_font.h"
#include "foundation/win_version.h"

namespace {

const char* const kCharsetProperty = "fontCharset";

bool IsTabSheet(const QWidget* w) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so a page's tab widget is its
  // grandparent.
  const QWidget* stack = w->parentWidget();
  return qobject_cast<const QStackedWidget*>(stack) && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

bool HasOwnCharset(const QWidget* w) {
  // Plain frames are matched by exact class: a qobject_cast to QFrame would also let in every
  // class derived from it.
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabWidget*>(w) ||
         qobject_cast<const QTabBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
         qobject_cast<const QScrollArea*>(w) || qobject_cast<const QStatusBar*>(w) ||
         qobject_cast<const QToolBar*>(w) || w->metaObject() == &QFrame::staticMetaObject || IsTabSheet(w);
}

void ApplyCharset(QWidget* control, int charset) {
  if (HasOwnCharset(control)) control->setProperty(kCharsetProperty, charset);
}

}  // namespace

void SetControlCharset(QWidget* control, int charset) {
  ApplyCharset(control, charset);
  ForEachChildControl(control, [charset](QWidget* child) { ApplyCharset(child, charset); });
}

void SetFormCharset(QWidget* form, int charset) {
  // Set without the HasOwnCharset test, which a plain QWidget form would fail.
  form->setProperty(kCharsetProperty, charset);
  ForEachFormControl(form, [charset](QWidget* control) { ApplyCharset(control, charset); });
}

void SetAllFormsCharset(int charset) {
  for (QWidget* form : ApplicationForms()) SetFormCharset(form, charset);
}

void InstallFormsCharsetHandler() {
  SetFormsCharsetHandler(SetAllFormsCharset);
}

void UninstallFormsCharsetHandler() {
  SetFormsCharsetHandler(nullptr);
}

int ControlCharset(const QWidget* control) {
  const QVariant value = control->property(kCharsetProperty);
  return value.isValid() ? value.toInt() : -1;
}

void SetControlParentFont(QWidget* control, bool value) {
  if (value) {
    control->setFont(QFont());  // nothing set of its own: everything comes from the parent
  } else {
    QFont own = control->font();
    // font() mixes the control's own settings with inherited ones. Marking them all as resolved
    // freezes the present look, so later changes to the parent's font no longer reach it.
    own.setResolveMask(QFont::AllPropertiesResolved);
    control->setFont(own);
  }
}

bool ControlUsesParentFont(const QWidget* control) {
  // Qt clears this attribute when setFont gets a font with nothing resolved, as
  // SetControlParentFont does for true.
  return !control->testAttribute(Qt::WA_SetFont);
}

void ApplySystemFont(QWidget* form, bool onlyAfterXP) {
  const bool afterXP = GetWinVersion() > wvWinXP;
  if (onlyAfterXP && !afterXP) return;
  const TLanguageHandler* language = GetLanguageHandler();
  if (language->HasString(QStringLiteral("__Font"), true)) {
    // A translation names the font its script needs.
    SetControlParentFont(form, false);
    // Only the family is replaced; size and weight stay as the form had them.
    QFont font = form->font();
    font.setFamily(language->GetString(QStringLiteral("__Font"), QString(), true));
    form->setFont(font);
  } else if (afterXP) {
    QFont font;
    SetSystemUIFont(font);
    form->setFont(font);
    SetControlParentFont(form, false);
  }
  const QString uiFamily = GetSystemUIFontName();
  ForEachFormControl(form, [&uiFamily](QWidget* control) {
    // A size or weight the control had set for itself is lost here, so special fonts must be
    // chosen after this call.
    if (!ControlUsesParentFont(control)) SetControlParentFont(control, true);
    if (control->font().family().compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
      QFont font = control->font();
      font.setFamily(uiFamily);
      control->setFont(font);
    }
  });
}

QFont FixedPitchFont(const QString& preferredFamily) {
  const auto fixedPitch = [](const QFont& f) { return QFontInfo(f).fixedPitch(); };
  if (QFontDatabase::hasFamily(preferredFamily)) {
    const QFont preferred(preferredFamily);
    // The resolved family must equal the requested name, letter case included; otherwise the
    // search moves on to the system font.
    if (QFontInfo(preferred).family() == preferredFamily && fixedPitch(preferred)) return preferred;
  }
  const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (fixedPitch(system)) return system;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    const QFont candidate(family);
    if (fixedPitch(candidate)) return candidate;
  }
  // Nothing proved to be fixed-pitch, so callers cannot count on equal character widths.
  return system;
}
