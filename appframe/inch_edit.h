#pragma once
// The single-line edit through which the user types every number of the system: lengths in the
// user's unit, decimals, whole numbers, angles, ordinals and percentages. It keeps a number mode,
// reads its text on demand and writes numbers back in the mode's form. Text that cannot be read
// turns the control maroon with yellow text, and the value stays the last one that could be read.

#include <QLineEdit>

#include "drawing/num_mode.h"

class TInchEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TInchEdit(QWidget* parent = nullptr);

  bool Readable() const { return fReadable; }
  // Why the text cannot be read, when the mode tells (a length with an unknown unit); else empty.
  QString Reason() const { return fReason; }
  TNumMode Mode() const { return fMode; }
  // Stores the mode and reads the text again.
  void SetMode(TNumMode mode);
  // Reads the text with Reader instead of the mode (which still writes it), and reads it again.
  void SetReader(TNumberReader Reader);
  const TNumberReader& Reader() const { return fReader; }
  // Reads the text; text that cannot be read answers the last value that could.
  double Value();
  // NaN empties the text; any other number is written in the mode's form and read back, so the
  // value kept is the written one (nmFloat keeps 1.23456 as 1.23).
  void SetValue(double v);
  // NaN for an empty text, else Value().
  double ValueWithNANIfEmpty();
  void Reset() { SetValue(0); }
  // Reads the text into the value and the readable flag, then colours the control.
  void Evaluate();
  // Disabled: button face; readable: the window colours; unreadable: maroon with yellow text.
  void Colorize();

  static QString GetText(double E, TNumMode nm) { return NumModeText(E, nm); }
  // A feet-and-inch text with this control's factors; raises EConvertError on malformed text.
  double StrToInch(const QString& s) const { return ::StrToInch(s, Inch, Feet); }

  double Inch = 2.54;
  double Feet = 12 * 2.54;

 signals:
  // A key went up; the owner may change the text here before the control settles it (Enter).
  void KeyUp(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The text rewritten in the mode's form; an empty text stays empty, so that a value left open
  // is not turned into 0 by passing through the control.
  void Canonicalize();

  TNumMode fMode = nmDefault;
  TNumberReader fReader;
  double fValue = 0;
  bool fReadable = true;
  QString fReason;
};
