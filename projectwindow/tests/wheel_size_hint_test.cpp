// The wheel-size editor's hint: rim and outer diameter of the typed or listed size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "appframe/hinted_combo_box.h"
#include "foundation/length_text.h"
#include "foundation/str_values.h"
#include "geometry/display_units.h"
#include "geometry/wheel_size.h"
#include "projectwindow/wheel_size_hint.h"

namespace {

TEST(WheelSizeHint, NamesRimAndOuterDiameterOfTheSize) {
  // The hint and the expected texts both show lengths in the current unit, so it is fixed before
  // either is made.
  SetMetricType(mtMM);
  struct TCase {
    const char* Text;
    double Size, Width;
  } cases[] = {{"26x2.3", 26, 2.3}, {" 700 / 622 ", 700, 622}, {"29 x 2.4", 29, 2.4}};
  // The size comes first and the width second, whether x or a slash parts them and with blanks
  // around either. The radii are doubled because the hint names diameters.
  for (const TCase& c : cases) {
    const QString hint = WheelSizeHint(QString::fromLatin1(c.Text));
    EXPECT_TRUE(hint.contains(LengthToText(true, false, false, 2 * WheelInnerRadius(c.Size, c.Width))))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains(LengthToText(true, false, false, 2 * WheelOuterRadius(c.Size, c.Width))))
        << hint.toStdString();
    // A leftover %s would mean that a placeholder of the hint's text was never filled in.
    EXPECT_FALSE(hint.contains(QLatin1String("%s"))) << hint.toStdString();
  }
}

TEST(WheelSizeHint, TheEditorHintsItsEntriesAndWhatIsTyped) {
  THintedComboBox editor;
  editor.setEditable(true);
  editor.addItems({QStringLiteral("26x2.3"), QStringLiteral("700x23")});
  AttachWheelSizeHints(&editor);
  QString hint;
  ASSERT_TRUE(editor.OnGetDropDownHint);
  // Asks for the second entry, so a hint made from the first one would not pass.
  editor.OnGetDropDownHint(1, hint);
  EXPECT_EQ(hint, WheelSizeHint(QStringLiteral("700x23")));
  editor.setEditText(QStringLiteral("27.5x2.6"));
  // Setting the text by program sends no key event, so the release of the last typed character is
  // sent by hand. sendEvent returns only after delivery, and the tool tip can be read at once.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
  QApplication::sendEvent(editor.lineEdit(), &release);
  EXPECT_EQ(editor.toolTip(), WheelSizeHint(QStringLiteral("27.5x2.6")));
}

}  // namespace
