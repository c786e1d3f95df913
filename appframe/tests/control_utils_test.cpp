/*
 * Checks the helpers that walk a tree of controls, look up their parents, test whether they are
 * showing and find the one at a screen point. ControlTreeTest builds a form with another form
 * placed inside it, for the walks and lookups. HitTest shows a form with fixed geometry and
 * overlapping labels, so that the expected control follows from the coordinates. The last test
 * looks for a modal form before, during and after a dialog's exec.
 */
#include "appframe/control_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "appframe/base_form.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"

namespace {

// A form with nested controls and another form placed inside it:
//   form: box (button, hidden), label, panel (edit, inner form (check))
class ControlTreeTest : public ::testing::Test {
 protected:
  // Siblings are walked in the order they are created here, so a changed order also changes the
  // lists the walk test expects.
  ControlTreeTest() {
    box = Named(new QGroupBox(&form), "box");
    button = Named(new QPushButton(box), "button");
    hidden = Named(new QPushButton(box), "hidden");
    // An explicit hide lasts when the form is shown later, which the visibility test relies on.
    hidden->hide();
    label = Named(new QLabel(&form), "label");
    panel = Named(new QWidget(&form), "panel");
    edit = Named(new QLineEdit(panel), "edit");
    inner = Named(new TBaseForm(panel), "inner");
    inner->setWindowFlags(Qt::Widget);  // placed inside, as the project window in the main window
    check = Named(new QCheckBox(inner), "check");
  }

  // Returns the widget it was given, with its own type, so that creation and naming fit in one
  // expression.
  template <class T>
  static T* Named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  }

  TBaseForm form;
  QGroupBox* box;
  QPushButton* button;
  QPushButton* hidden;
  QLabel* label;
  QWidget* panel;
  QLineEdit* edit;
  TBaseForm* inner;
  QCheckBox* check;
};

TEST_F(ControlTreeTest, WalksVisitEachControlBeforeItsChildren) {
  QStringList visited;
  ForEachFormControl(&form, [&](QWidget* w) { visited << w->objectName(); });
  // The starting form is not visited itself, while the hidden button and the controls of the inner
  // form are.
  EXPECT_EQ(visited, QStringList({"box", "button", "hidden", "label", "panel", "edit", "inner", "check"}));
  visited.clear();
  ForEachChildControl(panel, [&](QWidget* w) { visited << w->objectName(); });
  EXPECT_EQ(visited, QStringList({"edit", "inner", "check"}));
}

TEST_F(ControlTreeTest, ScreenWalkReachesEveryFormButNotOwnedDialogsTwice) {
  TBaseForm other;
  Named(new QLabel(&other), "otherLabel");
  TBaseForm owned(&form);  // a dialog owned by the form is a form of its own, not a control of it
  owned.setWindowFlag(Qt::Dialog);
  Named(new QLabel(&owned), "ownedLabel");
  QStringList visited;
  ForEachScreenControl([&](QWidget* w) { visited << w->objectName(); });
  for (const char* name : {"button", "check", "otherLabel"})
    EXPECT_EQ(visited.count(QLatin1String(name)), 1) << name;
  // The owned dialog can be reached as a form and as a child object of its owner; only the first
  // way may count.
  EXPECT_EQ(visited.count(QStringLiteral("ownedLabel")), 1);
}

TEST_F(ControlTreeTest, ParentLookups) {
  TBaseForm owned(&form);
  owned.setWindowFlag(Qt::Dialog);
  const struct {
    const QWidget* control;
    const QWidget* parentForm;
    const QWidget* top;
  } cases[] = {
      {button, &form, &form}, {label, &form, &form},     {inner, &form, &form},
      {check, inner, &form},  {&form, nullptr, nullptr}, {&owned, nullptr, nullptr},
  };
  // The search starts above the control, so a form does not find itself. The check box has the
  // inner form as its nearest form and the outer one as its top. An owned dialog has neither,
  // although the form is its parent object.
  for (const auto& c : cases) {
    EXPECT_EQ(FindParentForm(c.control), c.parentForm) << c.control->objectName().toStdString();
    EXPECT_EQ(GetTopParent(c.control), c.top) << c.control->objectName().toStdString();
  }
  EXPECT_EQ(FindParentOfClass<QGroupBox>(button), box);
  EXPECT_EQ(FindParentOfClass<QGroupBox>(box), nullptr);
  EXPECT_EQ(FindParentOfClass<QGroupBox>(edit), nullptr);
  EXPECT_EQ(FindParentOfClass<TBaseForm>(check), inner);
  // A class derived from the one asked for matches too: the form is found as a QDialog.
  EXPECT_EQ(FindParentOfClass<QDialog>(edit), &form);
}

TEST_F(ControlTreeTest, ShowingChainNeedsEveryParentVisible) {
  EXPECT_FALSE(IsShowingChain(button));  // the form is not shown yet
  form.show();
  EXPECT_TRUE(IsShowingChain(button));
  EXPECT_TRUE(IsShowingChain(check));
  EXPECT_FALSE(IsShowingChain(hidden));
  // Hiding the box takes its button along but leaves the label, which is outside the box.
  box->hide();
  EXPECT_FALSE(IsShowingChain(button));
  EXPECT_TRUE(IsShowingChain(label));
  EXPECT_FALSE(IsShowingChain(nullptr));
}

// A shown form at a known place with controls at known places, no layouts.
class HitTest : public ::testing::Test {
 protected:
  // The later label lies above the earlier one, and they overlap from 50 to 99 both ways. The
  // hidden label is on top and covers the whole panel, so a search that ignored visibility would
  // return it for every point inside.
  HitTest() {
    form.setGeometry(100, 100, 400, 300);
    panel = new QWidget(&form);
    panel->setGeometry(10, 10, 200, 200);
    under = new QLabel(panel);
    under->setGeometry(0, 0, 100, 100);
    over = new QLabel(panel);
    over->setGeometry(50, 50, 100, 100);
    hiddenTop = new QLabel(panel);
    hiddenTop->setGeometry(0, 0, 200, 200);
    hiddenTop->hide();
    form.show();
  }

  QPoint Screen(const QWidget* w, QPoint local) const { return w->mapToGlobal(local); }

  TBaseForm form;
  QWidget* panel;
  QLabel* under;
  QLabel* over;
  QLabel* hiddenTop;
};

TEST_F(HitTest, ControlScreenRect) {
  // The label is at 50,50 in a panel that is itself at 10,10, which makes 60,60 in the form.
  EXPECT_EQ(GetControlScreenRect(over), QRect(form.mapToGlobal(QPoint(60, 60)), QSize(100, 100)));
}

TEST_F(HitTest, DeepestTopmostVisibleControlIsFound) {
  const struct {
    QPoint inPanel;
    QWidget* expected;
  } cases[] = {
      {{10, 10}, under},      // only the lower label
      {{75, 75}, over},       // both labels: the upper one
      {{120, 120}, over},     // only the upper label
      {{180, 20}, nullptr},   // the panel itself (set below)
      {{199, 199}, nullptr},  // panel's last pixel
  };
  for (const auto& c : cases) {
    QWidget* expected = c.expected ? c.expected : panel;
    const QPoint screen = Screen(panel, c.inPanel);
    // The search from a given form and the one over the whole screen must agree.
    EXPECT_EQ(FindControlAt(&form, screen, screen), expected) << c.inPanel.x() << "," << c.inPanel.y();
    EXPECT_EQ(FindControlAtScreenPos(screen), expected) << c.inPanel.x() << "," << c.inPanel.y();
  }
  // The panel ends at 209 both ways, so this point has only the form under it.
  const QPoint formOnly = Screen(&form, QPoint(300, 250));
  EXPECT_EQ(FindControlAtScreenPos(formOnly), &form);
  EXPECT_EQ(FindControlAtScreenPos(QPoint(5, 5)), nullptr);
  EXPECT_EQ(FindControlAt(nullptr, formOnly, formOnly), nullptr);
  panel->hide();
  // This point is 10,10 in the panel, where the lower label was found before. With the panel
  // hidden, its children must be passed over too.
  EXPECT_EQ(FindControlAt(&form, Screen(&form, QPoint(20, 20)), Screen(&form, QPoint(20, 20))), &form);
}

TEST_F(HitTest, MdiChildrenAreSearchedFrontFirst) {
  auto* area = new QMdiArea(&form);
  area->setGeometry(220, 10, 170, 280);
  // A child added to a form that is already showing stays hidden until it is shown itself.
  area->show();
  QMdiSubWindow* back = area->addSubWindow(new QLabel(QStringLiteral("back")));
  QMdiSubWindow* front = area->addSubWindow(new QLabel(QStringLiteral("front")));
  back->setGeometry(0, 0, 120, 120);
  front->setGeometry(30, 30, 120, 120);
  back->show();
  front->show();
  area->setActiveSubWindow(front);
  const QPoint overlap = front->widget()->mapToGlobal(QPoint(5, 5));
  // The overlap depends on the title bar and frame the style draws, so it is confirmed before the
  // result is trusted.
  ASSERT_TRUE(back->geometry().contains(area->viewport()->mapFromGlobal(overlap)));
  EXPECT_EQ(FindControlAtScreenPos(overlap), front->widget());
  // Activating the other window raises it, so the same point must now give the other label.
  area->setActiveSubWindow(back);
  EXPECT_EQ(FindControlAtScreenPos(overlap), back->widget());
}

TEST(ModalFormTest, ActiveOnlyWhileAModalWindowIsUp) {
  EXPECT_FALSE(IsModalFormActive());
  TBaseForm dialog;
  bool seen = false;
  // exec does not return until the dialog is closed, so the look from inside and the accept both
  // have to happen in this callback, set up beforehand.
  testsupport::TModalDriver driver({[&](QWidget*) {
    seen = IsModalFormActive();
    dialog.accept();
  }});
  dialog.exec();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(IsModalFormActive());
}

}  // namespace
