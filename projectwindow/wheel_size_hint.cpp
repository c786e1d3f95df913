#include "projectwindow/wheel_size_hint.h"

#include <QEvent>
#include <QLineEdit>

#include "appframe/hint_window2.h"
#include "appframe/hinted_combo_box.h"
#include "foundation/language_handler.h"
#include "foundation/str_values.h"
#include "geometry/wheel_size.h"

namespace {

// Shows the editor's hint at its bottom-left corner after entering and each key release.
class TWheelHintFilter : public QObject {
 public:
  explicit TWheelHintFilter(THintedComboBox* Editor) : QObject(Editor), fEditor(Editor) {}

  bool eventFilter(QObject* Watched, QEvent* E) override {
    if (E->type() == QEvent::MouseButtonPress && Watched == fEditor) {
      // Opening the list: its entries have hints of their own.
      fEditor->setToolTip(QString());
      THintWindow2::HideText();
    } else if (E->type() == QEvent::FocusIn || E->type() == QEvent::KeyRelease) {
      const QString hint = WheelSizeHint(fEditor->currentText());
      fEditor->setToolTip(hint);
      THintWindow2::HideText();
      if (fEditor->isVisible())
        THintWindow2::ShowText(fEditor->mapToGlobal(fEditor->rect().bottomLeft()), hint, fEditor);
    }
    return QObject::eventFilter(Watched, E);
  }

 private:
  THintedComboBox* fEditor;
};

}  // namespace

QString WheelSizeHint(const QString& Text) {
  QString t = Text;
  t.remove(QLatin1Char(' '));
  double size = 0, width = 0;
  ParseWheelSize(t.trimmed(), size, width, false);
  const double rim = WheelInnerRadius(size, width), outer = WheelOuterRadius(size, width);
  // The translation is text, never a format of its own: its two "%s" take the two lengths.
  QString r = GetLanguageHandler()->GetString(QStringLiteral("WheelSizeDescr"),
                                              QStringLiteral("Rim diameter %s, outer diameter %s"));
  for (const double d : {2 * rim, 2 * outer}) {
    const qsizetype at = r.indexOf(QLatin1String("%s"));
    if (at < 0) break;
    r.replace(at, 2, LengthToText(true, false, false, d));
  }
  return r;
}

void AttachWheelSizeHints(THintedComboBox* Editor) {
  if (!Editor) return;
  Editor->OnGetDropDownHint = [Editor](int Item, QString& Hint) {
    Hint = WheelSizeHint(Editor->itemText(Item));
  };
  auto* filter = new TWheelHintFilter(Editor);
  Editor->installEventFilter(filter);
  if (QLineEdit* line = Editor->lineEdit()) line->installEventFilter(filter);
}
