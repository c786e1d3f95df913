/*
 * Keeps a real value and a slider's whole-number position in step. Changes to the scale go through
 * UpdateRange, which picks a precision if that is automatic, resets the slider's bounds and
 * applies the value again. Moves of the slider come back through TrackbarChanged, which converts
 * them with ValueAt and raises OnChange.
 */
#include "appframe/labeled_trackbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/format.h"

namespace {
std::atomic<int> gTrackbarNumber{0};
constexpr double kIgnoreBelow = 0.00001;
}  // namespace

TLabeledTrackbar::TLabeledTrackbar(QWidget* parent) : QWidget(parent) {
  fTB = new QSlider(Qt::Horizontal, this);
  fTB->setObjectName(QStringLiteral("Trackbar%1").arg(++gTrackbarNumber));
  fTB->setTickPosition(QSlider::NoTicks);
  fLabel = new QLabel(this);
  fLabel->setObjectName(QStringLiteral("TrackbarLabel"));
  fLabel->setAlignment(Qt::AlignCenter);
  fLabel->setFixedWidth(20);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(fLabel);
  layout->addWidget(fTB, 1);
  setFocusProxy(fTB);
  QObject::connect(fTB, &QSlider::valueChanged, this, [this](int p) { TrackbarChanged(p); });
  UpdateRange();
}

void TLabeledTrackbar::SetLabelPosition(TTBLabelPosition p) {
  if (p == fLabelPosition) return;
  fLabelPosition = p;
  auto* layout = static_cast<QHBoxLayout*>(this->layout());
  layout->removeWidget(fLabel);
  layout->insertWidget(p == tlpLeft ? 0 : 1, fLabel);
}

void TLabeledTrackbar::SetLabelFormatString(const QString& s) {
  fLabelFormatString = s;
  UpdateLabel();
}

int TLabeledTrackbar::LabelWidth() const {
  // Before the control is shown its label counts as invisible too, so the fixed width is answered
  // then; 0 means hidden within a visible control.
  return fLabel->isVisible() || !isVisible() ? fLabel->width() : 0;
}

void TLabeledTrackbar::SetLabelWidth(int w) {
  // Leaves 20 pixels for the bar; the inner max keeps the upper limit from falling below 0, which
  // std::clamp does not allow.
  w = std::clamp(w, 0, std::max(0, width() - 20));
  fLabel->setFixedWidth(w);
  fLabel->setVisible(w > 0);
}

double TLabeledTrackbar::LogB(double x) const {
  return std::log(x) / std::log(fLogBase);
}

void TLabeledTrackbar::SetMin(double v) {
  fMin = v;
  // Pushes the other bound along to keep the range ordered: Min 5 over Max 1 with precision 0.1
  // makes Max 5.1.
  if (fMin > fMax) fMax = fMin + fPrecision;
  UpdateRange();
}

void TLabeledTrackbar::SetMax(double v) {
  fMax = v;
  if (fMax < fMin) fMin = fMax - fPrecision;
  UpdateRange();
}

void TLabeledTrackbar::SetPrecision(double v) {
  if (!(v > 0)) return;
  fPrecision = v;
  if (isEnabled()) UpdateRange();
}

void TLabeledTrackbar::SetAutoPrecision(bool b) {
  fAutoPrecision = b;
  if (b) UpdateRange();
}

void TLabeledTrackbar::SetLogarithmic(bool b) {
  fLogarithmic = b;
  UpdateRange();
}

void TLabeledTrackbar::SetLabelMultiply(double v) {
  if (std::fabs(v) < kIgnoreBelow) return;
  fLabelMultiply = v;
  UpdateLabel();
}

void TLabeledTrackbar::SetLogBase(double v) {
  // Base 1 has logarithm 0, by which LogB would divide.
  if (std::fabs(v) < kIgnoreBelow || v == 1.0) return;
  fLogBase = v;
  UpdateRange();
}

void TLabeledTrackbar::SetPageSize(double v) {
  fPageSize = v;
  ApplyPageSize();
}

void TLabeledTrackbar::ApplyPageSize() {
  const int page = std::max(1, int(std::lround(fPageSize / fPrecision)));
  fTB->setPageStep(page);
  fTB->setTickInterval(page);
}

// Climbs 1, 2, 5, 10 times a millionth until the range has at most five positions per pixel of
// travel. A linear span of 1 over 300 pixels stops at 0.001, as 0.0005 would need 2000 positions
// against 1500 allowed.
void TLabeledTrackbar::ChoosePrecision() {
  double span = fMax - fMin;
  if (fLogarithmic) span = span > 0 ? LogB(span) : 0;
  if (span < 0.01) {
    fPrecision = 1;
  } else {
    QStyleOptionSlider opt;
    opt.initFrom(fTB);
    opt.orientation = Qt::Horizontal;
    const int thumb = fTB->style()->pixelMetric(QStyle::PM_SliderLength, &opt, fTB);
    const int w = std::max(10, fTB->width() - thumb);
    static constexpr double kSteps[3] = {2, 2.5, 2};
    double p = 0.000001;
    for (int i = 0; span / p > 5.0 * w; i = (i + 1) % 3) p *= kSteps[i];
    fPrecision = p;
  }
  fPageSize = 10 * fPrecision;
}

void TLabeledTrackbar::UpdateRange() {
  if (fAutoPrecision) ChoosePrecision();
  const bool kept = fSettingPosition;
  // Narrowing the range can make the slider move its value; the flag stops TrackbarChanged from
  // overwriting fPosition, which SetPosition needs below.
  fSettingPosition = true;
  if (fLogarithmic) {
    const double span = fMax - fMin;
    fTB->setRange(0, span > 0 ? int(std::lround(LogB(span) / fPrecision)) : 0);
  } else {
    fTB->setRange(int(std::lround(fMin / fPrecision)), int(std::lround(fMax / fPrecision)));
  }
  fSettingPosition = kept;
  ApplyPageSize();
  SetPosition(fPosition);
}

// Only the bar is clamped and rounded; x is kept exactly. It must be stored after setValue,
// because a moved bar calls TrackbarChanged, which puts the rounded value in fPosition and raises
// OnChange.
void TLabeledTrackbar::SetPosition(double x) {
  int p = 0;
  if (!fLogarithmic) {
    p = int(std::lround(x / fPrecision));
  } else if (x - fMin > 0 && fMax - fMin > 0) {
    // Adding 1 makes Min fall on logarithm 0. For 0 to 999, base 10 and 300 positions, 99 lands on
    // 2/3 of the bar, 200.
    p = int(std::lround(fTB->maximum() * LogB(x - fMin + 1) / LogB(fMax - fMin + 1)));
  }
  p = std::clamp(p, fTB->minimum(), fTB->maximum());
  fTB->setValue(p);
  fPosition = x;
  UpdateLabel();
}

double TLabeledTrackbar::ValueAt(int p) const {
  if (!fLogarithmic) return p * fPrecision;
  // The ends answer the bounds exactly, since the formula can miss them: for 0 to 1000 with
  // precision 0.01, position 300 would give 999.
  if (p >= fTB->maximum()) return fMax;
  if (p <= fTB->minimum()) return fMin;
  const auto raw = [this](int q) { return std::pow(fLogBase, q * fPrecision) + fMin - 1; };
  const double v = raw(p);
  const double halfDist = (raw(p + 1) - raw(p - 1)) / 2;
  if (!(halfDist > 0)) return v;
  // Rounds to half the power of ten nearest the local spacing. With Min 0, base 10 and precision
  // 0.01, position 201 gives 101.33, the spacing of about 2.4 makes h 0.5, and the answer is
  // 101.5.
  const double h = std::pow(10.0, std::round(std::log10(halfDist))) / 2;
  if (h <= 0.00001) return v;
  return std::round(v / h) * h;
}

void TLabeledTrackbar::TrackbarChanged(int p) {
  if (fSettingPosition) return;
  fPosition = ValueAt(p);
  UpdateLabel();
  if (OnChange) OnChange();
}

QString TLabeledTrackbar::ValueString() const {
  return Format(fLabelFormatString, fPosition * fLabelMultiply);
}

void TLabeledTrackbar::UpdateLabel() {
  fLabel->setText(ValueString());
}

void TLabeledTrackbar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (fAutoPrecision) UpdateRange();
}

void TLabeledTrackbar::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  fTB->setFocus();
}
