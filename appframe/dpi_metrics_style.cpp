#include "appframe/dpi_metrics_style.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionSpinBox>
#include <QWidget>
#include <cmath>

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

void FitCheckListToFont(TNoScrollCheckListBox* List) {
  const int h = QFontMetrics(List->font()).height() * 8 / 7;
  List->SetItemHeight(h <= 12 ? 13 : h);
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
