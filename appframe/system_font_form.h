#pragma once
// A form that takes the desktop's message font when shown.

#include "appframe/multi_mon_form.h"

class TSystemFontForm : public TMultiMonForm {
  Q_OBJECT

 public:
  explicit TSystemFontForm(QWidget* parent = nullptr) : TMultiMonForm(parent) {}

 protected:
  // The form gets the desktop's font; controls with a font of their own keep its size and style
  // but take its family.
  void showEvent(QShowEvent* event) override;
};
