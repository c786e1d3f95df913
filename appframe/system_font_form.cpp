#include "appframe/system_font_form.h"

#include "appframe/control_fonts.h"
#include "appframe/control_utils.h"
#include "foundation/system_font.h"

void TSystemFontForm::showEvent(QShowEvent* event) {
  TMultiMonForm::showEvent(event);
  QFont font;
  SetSystemUIFont(font);
  setFont(font);
  SetControlParentFont(this, false);
  const QString family = font.family();
  ForEachFormControl(this, [&family](QWidget* control) {
    if (ControlUsesParentFont(control)) return;
    QFont own = control->font();
    own.setFamily(family);
    control->setFont(own);
  });
}
