// The wheel over a combo box or a spin box inside a scrolling area scrolls the area unless the
// control has the focus, and gives the control no focus; with the focus, the control takes it.

#include "appframe/wheel_focus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include "testsupport/qt_wait.h"

namespace {

// A wheel notch down over the middle of W, as the window system delivers it: what W leaves goes
// on to its parents.
void TurnWheel(QWidget* W) {
  const QPointF at = QRectF(W->rect()).center();
  QWheelEvent e(at, W->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);
  QApplication::sendEvent(W, &e);
}

// A form taller than the scrolling area that shows it, as Settings on a small screen: a list, a
// number and a text field near its top.
class WheelFocusTest : public ::testing::Test {
 protected:
  WheelFocusTest() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    fCombo = new QComboBox(page);
    fCombo->addItems({"Inch", "mm", "cm", "m"});
    fCombo->setCurrentIndex(1);
    fSpin = new QSpinBox(page);
    fSpin->setRange(0, 100);
    fSpin->setValue(50);
    fText = new QLineEdit(page);
    column->addWidget(fCombo);
    column->addWidget(fSpin);
    column->addWidget(fText);
    column->addSpacing(2000);
    fArea.setWidgetResizable(true);
    fArea.setWidget(page);
    fArea.resize(300, 200);
    fArea.show();
    fArea.activateWindow();
  }

  TWheelFocus fGuard;  // before the controls, as the program makes it at its start
  QScrollArea fArea;
  QComboBox* fCombo = nullptr;
  QSpinBox* fSpin = nullptr;
  QLineEdit* fText = nullptr;
};

TEST_F(WheelFocusTest, TheWheelScrollsTheAreaUnlessTheControlUnderItHasTheFocus) {
  struct TCase {
    const char* Name;
    std::function<QWidget*()> Control;
    std::function<int()> Value;
  };
  const TCase cases[] = {
      {"combo box", [this] { return fCombo; }, [this] { return fCombo->currentIndex(); }},
      {"spin box", [this] { return fSpin; }, [this] { return fSpin->value(); }},
  };
  QScrollBar* bar = fArea.verticalScrollBar();
  WAIT_TRUE(bar->maximum() > 0, 5000);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QWidget* control = c.Control();
    EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus);
    fText->setFocus();
    WAIT_TRUE(fText->hasFocus(), 5000);
    bar->setValue(0);
    const int value = c.Value();
    TurnWheel(control);
    EXPECT_EQ(c.Value(), value) << "changed by the wheel without the focus";
    EXPECT_GT(bar->value(), 0) << "the area did not scroll";
    EXPECT_FALSE(control->hasFocus()) << "the wheel gave it the focus";
    // Clicked or reached by Tab, it takes the wheel and the area stays.
    bar->setValue(0);
    control->setFocus();
    WAIT_TRUE(control->hasFocus(), 5000);
    TurnWheel(control);
    EXPECT_NE(c.Value(), value) << "not changed by the wheel with the focus";
    EXPECT_EQ(bar->value(), 0);
  }
}

// Outside a scrolling area there is nothing else to turn: the control takes the wheel as before.
TEST(WheelFocus, AControlOutsideAScrollingAreaTakesTheWheel) {
  TWheelFocus guard;
  QWidget form;
  auto* combo = new QComboBox(&form);
  combo->addItems({"a", "b", "c"});
  form.show();
  TurnWheel(combo);
  EXPECT_EQ(combo->currentIndex(), 1);
}

}  // namespace
