#pragma once
// The application's hint timing: a hint shows 50 ms after the mouse came to rest on a control
// (the toolkit's default is 700 ms). A proxy over the style in use, so the look stays as it was.

#include <QProxyStyle>

class THintTimingStyle : public QProxyStyle {
  Q_OBJECT

 public:
  static constexpr int kHintPauseMs = 50;

  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

// Puts the hint timing over the application's style, once.
void InstallHintTiming();
