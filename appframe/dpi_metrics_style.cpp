#include "appframe/dpi_metrics_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "appframe/dpi_aware_form.h"
#include "appframe/no_scroll_check_list_box.h"

namespace {

int Scaled(int Value, double Factor) {
  return int(std::nearbyint(Value * Factor));
}

// The width the spin arrows gain at the form's DPI.
int SpinButtonsGrowth(const QStyle* Base, const QStyleOptionComplex* Option, const QWidget* Widget,
                      double Factor) {
  const int width = Base->subControlRect(QStyle::CC_SpinBox, Option, QStyle::SC_SpinBoxUp, Widget).width();
  return width > 0 ? Scaled(width, Factor) - width : 0;
}

bool IsArrowGlyph(QStyle::PrimitiveElement Element) {
  switch (Element) {
    case QStyle::PE_IndicatorArrowUp:
    case QStyle::PE_IndicatorArrowDown:
    case QStyle::PE_IndicatorArrowLeft:
    case QStyle::PE_IndicatorArrowRight:
    case QStyle::PE_IndicatorSpinUp:
    case QStyle::PE_IndicatorSpinDown:
    case QStyle::PE_IndicatorSpinPlus:
    case QStyle::PE_IndicatorSpinMinus:
      return true;
    default:
      return false;
  }
}

// Fusion paints the arrows of spin boxes and scroll bars itself, at a fixed size and in the
// window text colour; other styles ask for them as primitives, which are scaled on their own.
bool PaintsOwnArrows(const QStyle* Base) {
  return Base && Base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

struct TArrowButton {
  QStyle::SubControl Sub;
  QStyle::PrimitiveElement Arrow;
  bool Enabled;
};

// The arrow buttons of a spin box or scroll bar drawn by Option; none for other controls.
std::vector<TArrowButton> ArrowButtons(QStyle::ComplexControl Control, const QStyleOptionComplex* Option) {
  if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(Option);
      spin && Control == QStyle::CC_SpinBox && spin->buttonSymbols == QAbstractSpinBox::UpDownArrows)
    return {{QStyle::SC_SpinBoxUp, QStyle::PE_IndicatorArrowUp,
             bool(spin->stepEnabled & QAbstractSpinBox::StepUpEnabled)},
            {QStyle::SC_SpinBoxDown, QStyle::PE_IndicatorArrowDown,
             bool(spin->stepEnabled & QAbstractSpinBox::StepDownEnabled)}};
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(Option);
  if (!bar || Control != QStyle::CC_ScrollBar) return {};
  const bool enabled = bar->state & QStyle::State_Enabled;
  if (bar->orientation == Qt::Vertical)
    return {{QStyle::SC_ScrollBarSubLine, QStyle::PE_IndicatorArrowUp, enabled},
            {QStyle::SC_ScrollBarAddLine, QStyle::PE_IndicatorArrowDown, enabled}};
  const bool rtl = bar->direction == Qt::RightToLeft;
  return {{QStyle::SC_ScrollBarSubLine, rtl ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft,
           enabled},
          {QStyle::SC_ScrollBarAddLine, rtl ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight,
           enabled}};
}

}  // namespace

double TDpiMetricsStyle::FormFactor(const QWidget* Control) {
  if (!Control) return 1.0;
  // A popup or a dialog without a scale of its own follows the form it opened from.
  const QWidget* form = Control->window();
  int ppi = 0;
  while (form && ppi == 0) {
    const auto* aware = qobject_cast<const TDPIAwareForm*>(form);
    ppi = aware ? aware->CurrentPixelsPerInch() : form->property(kFormPPIProperty).toInt();
    if (ppi == 0) form = form->parentWidget() ? form->parentWidget()->window() : nullptr;
  }
  if (ppi == 0) return 1.0;
  const QScreen* screen = form->screen();
  const double drawn = screen ? screen->logicalDotsPerInch() : 96.0;
  return drawn > 0 ? ppi / drawn : 1.0;
}

int TDpiMetricsStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option,
                                  const QWidget* Widget) const {
  const int value = QProxyStyle::pixelMetric(Metric, Option, Widget);
  // Negative figures are no sizes (spacing "ask layoutSpacing"), custom ones are not ours.
  if (value <= 0 || Metric >= PM_CustomBase) return value;
  return Scaled(value, FormFactor(Widget));
}

int TDpiMetricsStyle::layoutSpacing(QSizePolicy::ControlType Control1, QSizePolicy::ControlType Control2,
                                    Qt::Orientation Orientation, const QStyleOption* Option,
                                    const QWidget* Widget) const {
  const int value = QProxyStyle::layoutSpacing(Control1, Control2, Orientation, Option, Widget);
  return value <= 0 ? value : Scaled(value, FormFactor(Widget));
}

QRect TDpiMetricsStyle::subControlRect(ComplexControl Control, const QStyleOptionComplex* Option,
                                       SubControl Sub, const QWidget* Widget) const {
  QRect r = QProxyStyle::subControlRect(Control, Option, Sub, Widget);
  if (Control != CC_SpinBox) return r;
  const double factor = FormFactor(Widget);
  if (factor == 1.0) return r;
  // The arrows grow to the left, into the edit field.
  const int growth = SpinButtonsGrowth(baseStyle(), Option, Widget, factor);
  if (Sub == SC_SpinBoxUp || Sub == SC_SpinBoxDown) r.adjust(-growth, 0, 0, 0);
  if (Sub == SC_SpinBoxEditField) r.adjust(0, 0, -growth, 0);
  return r;
}

QSize TDpiMetricsStyle::sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                                         const QWidget* Widget) const {
  QSize s = QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
  const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(Option);
  if (Type != CT_SpinBox || !spin) return s;
  const double factor = FormFactor(Widget);
  if (factor != 1.0) s.rwidth() += SpinButtonsGrowth(baseStyle(), spin, Widget, factor);
  return s;
}

void TDpiMetricsStyle::DrawScaledArrow(PrimitiveElement Element, const QStyleOption& Option,
                                       const QRect& Rect, QPainter* Painter, const QWidget* Widget,
                                       double Factor) const {
  // The rect shrinks as the painter grows, so the glyph keeps the proportions the base style
  // gives it in a button of the design size.
  QStyleOption o(Option);
  const QPointF c = QRectF(Rect).center();
  const QSizeF size = QSizeF(Rect.size()) / Factor;
  o.rect = QRectF(c - QPointF(size.width(), size.height()) / 2, size).toRect();
  Painter->save();
  Painter->setRenderHint(QPainter::SmoothPixmapTransform);
  Painter->translate(c);
  Painter->scale(Factor, Factor);
  Painter->translate(-c);
  QProxyStyle::drawPrimitive(Element, &o, Painter, Widget);
  Painter->restore();
}

void TDpiMetricsStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                                     const QWidget* Widget) const {
  const double factor = FormFactor(Widget);
  if (factor == 1.0 || !Option || !Painter || !IsArrowGlyph(Element))
    return QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
  DrawScaledArrow(Element, *Option, Option->rect, Painter, Widget, factor);
}

void TDpiMetricsStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                                          QPainter* Painter, const QWidget* Widget) const {
  const double factor = FormFactor(Widget);
  const std::vector<TArrowButton> buttons = factor != 1.0 && Option && Painter && PaintsOwnArrows(baseStyle())
                                                ? ArrowButtons(Control, Option)
                                                : std::vector<TArrowButton>{};
  if (buttons.empty()) return QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
  // The base draws the buttons with its arrows in a colour that leaves no ink; ours go on top.
  std::unique_ptr<QStyleOptionComplex> plain(
      Control == CC_SpinBox ? static_cast<QStyleOptionComplex*>(new QStyleOptionSpinBox(
                                  *qstyleoption_cast<const QStyleOptionSpinBox*>(Option)))
                            : new QStyleOptionSlider(*qstyleoption_cast<const QStyleOptionSlider*>(Option)));
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    plain->palette.setColor(group, QPalette::WindowText, Qt::transparent);
  QProxyStyle::drawComplexControl(Control, plain.get(), Painter, Widget);
  for (const TArrowButton& b : buttons) {
    if (!(Option->subControls & b.Sub)) continue;
    QStyleOption arrow(*Option);
    if (!b.Enabled) {
      arrow.state &= ~State_Enabled;
      arrow.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    const QRect r = subControlRect(Control, Option, b.Sub, Widget);
    if (r.width() > 1 && r.height() > 1) DrawScaledArrow(b.Arrow, arrow, r, Painter, Widget, factor);
  }
}

void FitCheckListToFont(TNoScrollCheckListBox* List) {
  const int text = QFontMetrics(List->font()).height() * 8 / 7;
  // The check box grows with the form, the small font less: a row no taller than its box would
  // join the boxes above and below into one column.
  const int gap = std::max(2, Scaled(2, TDpiMetricsStyle::FormFactor(List)));
  const int box = List->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, List) + gap;
  List->SetItemHeight(std::max({text <= 12 ? 13 : text, box}));
}

int ListHeightForRows(const QListWidget* List, int Rows) {
  return List->sizeHintForRow(0) * Rows + 2 * List->frameWidth() + 2;
}

void InstallDpiMetrics() {
  // A style sheet puts a style of its own over ours, which hides the chain under it: the one put
  // in lives as long as it is in use.
  static QPointer<QStyle> installed;
  if (installed) return;
  for (QStyle* s = QApplication::style(); s;) {
    if (qobject_cast<TDpiMetricsStyle*>(s)) {
      installed = s;
      return;
    }
    auto* proxy = qobject_cast<QProxyStyle*>(s);
    s = proxy ? proxy->baseStyle() : nullptr;
  }
  // The proxy takes the style over; the application owns the proxy.
  installed = new TDpiMetricsStyle(QApplication::style());
  QApplication::setStyle(installed);
}
