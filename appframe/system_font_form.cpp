/*
 * Gives a form the system UI font each time it is shown, then passes its family to controls with a
 * font of their own that had the form's old family.
 */
#include "appframe/system_font_form.h"

#include "appframe/control_fonts.h"
#include "appframe/control_utils.h"
#include "foundation/system_font.h"

void TSystemFontForm::showEvent(QShowEvent* event) {
  TMultiMonForm::showEvent(event);
  // Read before setFont below replaces the form's font.
  const QString oldFamily = font().family();
  QFont font;
  SetSystemUIFont(font);
  setFont(font);
  SetControlParentFont(this, false);
  const QString family = font.family();
  // Controls that chose a face of their own (a fixed-pitch editor) keep it.
  ForEachFormControl(this, [&family, &oldFamily](QWidget* control) {
    if (ControlUsesParentFont(control) || control->font().family() != oldFamily) return;
    QFont own = control->font();
    own.setFamily(family);
    control->setFont(own);
  });
}
