#pragma once
// The control in which the user edits one point: X and Y side by side in numeric edits, with up to
// four small buttons on the right (OK, copy, paste, calculate). Copy and paste go through one pair
// of texts shared by every instance, so a point copied in one grid can be pasted into another.

#include <QWidget>
#include <array>
#include <functional>

#include "drawing/num_mode.h"

class QToolButton;
class TInchEdit;

enum TXYEditField { efXEdit, efYEdit };
enum TXYButton { xyOK, xyCopy, xyPaste, xyCalc };
enum TXYField { Xfield, Yfield };

// The start-up step "qvxyedit": the glyphs of the OK, copy, paste and calculate buttons, taken once
// from the icon library (16 pixels, transparent) and shared by every editor.
void LoadXYEditGlyphs();

class TQvXYEdit : public QWidget {
  Q_OBJECT

 public:
  explicit TQvXYEdit(QWidget* parent = nullptr);
  ~TQvXYEdit() override;

  TInchEdit* XEditor() const { return fXEdit; }
  TInchEdit* YEditor() const { return fYEdit; }
  TNumMode Mode() const { return fNumMode; }
  void SetMode(TNumMode m);
  double XValue() const;
  double YValue() const;
  void SetXValue(double v);
  void SetYValue(double v);

  // "x ; y": both values as plain lengths in the user's unit without unit name.
  QString StringValue() const;
  // "x ; y", or two numbers cut at the first blank or ";": each read as a length in the user's unit.
  void SetStringValue(const QString& s);
  // The two lengths (mm) of such a text; false when either piece is no number.
  static bool ParseXY(const QString& s, double& X, double& Y);
  static QString XYText(double X, double Y);

  // The visible buttons, as bits 1 << TXYButton.
  int Buttons() const;
  void SetButtons(std::initializer_list<TXYButton> b);
  bool ButtonsVisible() const { return fButtonsVisible; }
  void SetButtonsVisible(bool v);
  QToolButton* Button(TXYButton b) const { return fButtons[size_t(b)]; }

  // The field that takes the focus when the control is entered.
  void SetActiveEditField(TXYEditField f);
  TXYEditField ActiveEditField() const { return fActiveEditField; }
  // When set, entering the control puts the focus on the field under the mouse.
  bool AutoEnterXYByMouse = false;
  // The active field from a point of the control: the Y field from half the width to the width.
  void DetermineXYByMouse(const QPoint& Local);
  void DetermineXYByMouse();
  TXYField LastField() const { return fLastField; }

  // The texts of the last copy, shared by all instances.
  static QString CopiedX();
  static QString CopiedY();
  static void ClearCopied();

  std::function<void(TXYButton Button, TXYField ActiveField)> OnButtonPressed;
  // The keys typed in either field, before the field takes them. A handler that sets Key to 0
  // (or the character to a null one) swallows the key; OnKeyPress may also change the character.
  std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
  std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
  std::function<void(QChar& Key)> OnKeyPress;

 signals:
  void Changed();
  // Enter in either field.
  void Accepted();
  // The focus left the control (moving between its own two fields is not leaving it).
  void Exited();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void ButtonClick(TXYButton b);
  void LayoutFields();
  TInchEdit* ActiveField() const { return fActiveEditField == efYEdit ? fYEdit : fXEdit; }
  // The focus came into the control from outside.
  void DoEnter(TInchEdit* Focused, Qt::FocusReason Reason);
  bool FilterKeyPress(TInchEdit* Field, QKeyEvent* e);

  TInchEdit* fXEdit;
  TInchEdit* fYEdit;
  TNumMode fNumMode = nmDefault;
  TXYEditField fActiveEditField = efXEdit;
  bool fButtonsVisible = true;
  std::array<QToolButton*, 4> fButtons{};
  std::array<bool, 4> fShown{true, false, false, false};
  TXYField fLastField = Xfield;
  bool fEntered = false;
  Qt::FocusReason fFocusReason = Qt::OtherFocusReason;
  bool fForwardingKey = false;
  QMetaObject::Connection fFocusWatch;
};
