#pragma once
// Base class of all windows of the program.

#include "appframe/dpi_aware_form.h"

class TBaseForm : public TDPIAwareForm {
  Q_OBJECT

 public:
  explicit TBaseForm(QWidget* parent = nullptr) : TDPIAwareForm(parent) {}
};
