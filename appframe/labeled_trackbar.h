/*
 * The exact value lives in fPosition, and the slider shows it only to the nearest step of
 * fPrecision. Range, precision and scale settings therefore end in a recalculation of the slider's
 * bounds, after which the position is applied again. With automatic precision, the default, the
 * step also depends on the control's width.
 */
#pragma once
// A track bar with a value label that maps a real-valued range, linearly or logarithmically, onto
// the whole-number positions of the bar.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

enum TTBLabelPosition { tlpLeft, tlpRight };

class TLabeledTrackbar : public QWidget {
 public:
  explicit TLabeledTrackbar(QWidget* parent = nullptr);

  QSlider* Trackbar() const { return fTB; }
  TTBLabelPosition LabelPosition() const { return fLabelPosition; }
  void SetLabelPosition(TTBLabelPosition p);
  const QString& LabelFormatString() const { return fLabelFormatString; }
  void SetLabelFormatString(const QString& s);
  int LabelWidth() const;
  void SetLabelWidth(int w);
  double Min() const { return fMin; }
  void SetMin(double v);
  double Max() const { return fMax; }
  void SetMax(double v);
  double PageSize() const { return fPageSize; }
  void SetPageSize(double v);
  double Position() const { return fPosition; }
  void SetPosition(double x);
  double Precision() const { return fPrecision; }
  void SetPrecision(double v);
  bool AutoPrecision() const { return fAutoPrecision; }
  void SetAutoPrecision(bool b);
  bool Logarithmic() const { return fLogarithmic; }
  void SetLogarithmic(bool b);
  double LabelMultiply() const { return fLabelMultiply; }
  void SetLabelMultiply(double v);
  double LogBase() const { return fLogBase; }
  void SetLogBase(double v);
  QString ValueString() const;

  // Raised after a change of the bar's position.
  std::function<void()> OnChange;

  // The value of bar position p.
  double ValueAt(int p) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  // Must follow a change of the bounds, precision, base or scale kind, or the slider's whole
  // numbers would stand for the wrong values.
  void UpdateRange();
  void ChoosePrecision();
  void ApplyPageSize();
  void TrackbarChanged(int p);
  void UpdateLabel();
  double LogB(double x) const;

  QSlider* fTB = nullptr;
  QLabel* fLabel = nullptr;
  TTBLabelPosition fLabelPosition = tlpLeft;
  QString fLabelFormatString = QStringLiteral("%.2f");
  double fMin = 0.0;
  double fMax = 1.0;
  // In units of the value; automatic precision replaces it with ten steps whenever it chooses a
  // step.
  double fPageSize = 0.1;
  double fPosition = 0.0;
  // The value of one slider step; on a logarithmic scale it is a step of the exponent instead.
  double fPrecision = 0.1;
  bool fAutoPrecision = true;
  bool fLogarithmic = false;
  // Scales the label text only: position 0.25 with factor 100 reads 25.00, while Position still
  // answers 0.25.
  double fLabelMultiply = 1.0;
  double fLogBase = 10.0;
  bool fSettingPosition = false;
};
