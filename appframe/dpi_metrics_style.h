#pragma once
// Sizes the style gives in pixels - check and radio marks, scroll, spin and tab-scroll arrows,
// slider handles, icons, margins and spacing - follow the DPI of the form a control lies on, as
// its font does. Qt draws them at its own resolution, which a DPI forced on the forms leaves as
// it is. A proxy over the style in use, so the look stays as it was.

#include <QProxyStyle>

class QListWidget;
class TNoScrollCheckListBox;

// The property that holds the DPI of a form of other origin the DPI handling scaled.
inline constexpr char kFormPPIProperty[] = "quivertPixelsPerInch";

class TDpiMetricsStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit TDpiMetricsStyle(QStyle* Base = nullptr) : QProxyStyle(Base) {}
  // Over a new style of that name.
  explicit TDpiMetricsStyle(const QString& Key) : QProxyStyle(Key) {}

  // The factor by which a control's form is larger than Qt draws it: 1 for a form not scaled.
  static double FormFactor(const QWidget* Control);

  int pixelMetric(PixelMetric Metric, const QStyleOption* Option = nullptr,
                  const QWidget* Widget = nullptr) const override;
  int layoutSpacing(QSizePolicy::ControlType Control1, QSizePolicy::ControlType Control2,
                    Qt::Orientation Orientation, const QStyleOption* Option = nullptr,
                    const QWidget* Widget = nullptr) const override;
  QRect subControlRect(ComplexControl Control, const QStyleOptionComplex* Option, SubControl Sub,
                       const QWidget* Widget = nullptr) const override;
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget = nullptr) const override;
  // Arrow glyphs grow with their buttons: the base style draws them at its own fixed size.
  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget = nullptr) const override;
  void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                          const QWidget* Widget = nullptr) const override;

 private:
  // The base style's arrow drawn Factor times its size, centred in Rect.
  void DrawScaledArrow(PrimitiveElement Element, const QStyleOption& Option, const QRect& Rect,
                       QPainter* Painter, const QWidget* Widget, double Factor) const;
};

// Item height of a check list for its font: the text height x 8 / 7, never lower than 13, and
// room for the check box with a gap above and below it.
void FitCheckListToFont(TNoScrollCheckListBox* List);
// The height of a list that shows Rows rows at its row height, without scrolling.
int ListHeightForRows(const QListWidget* List, int Rows);

// Puts the scaling over the application's style unless it is there already (another proxy put
// over it keeps it; the hint timing is one).
void InstallDpiMetrics();
