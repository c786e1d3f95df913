#pragma once
// The application's hint timing: a hint shows 50 ms after the mouse came to rest on a control
// (the toolkit's default is 700 ms). A proxy over the style in use, so the look stays as it was.

#include "appframe/dpi_metrics_style.h"

// Sizes follow the forms' DPI under it too.
class THintTimingStyle : public TDpiMetricsStyle {
  Q_OBJECT

 public:
  static constexpr int kHintPauseMs = 50;

  using TDpiMetricsStyle::TDpiMetricsStyle;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

// Puts the hint timing over the application's style, once.
void InstallHintTiming();
