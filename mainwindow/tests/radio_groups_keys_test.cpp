// Every choice of radio buttons in the program's dialogs keys as one: Tab enters the group on its
// ticked button and the next Tab leaves it, and the arrow keys go round the group in the order it
// shows, moving the focus and ticking.

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "appframe/task_dialog.h"
#include "dialogs/data_export_form.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/radio_group.h"
#include "mainwindow/protection_select_form.h"
#include "mainwindow/tests/program_forms_fixture.h"
#include "mainwindow/tests/window_activation.h"

namespace {

// A group by what holds it: its button group, or the parent whose auto-exclusive buttons it is.
QObject* GroupKey(QRadioButton* B) {
  if (B->group()) return B->group();
  return B->autoExclusive() ? B->parentWidget() : static_cast<QObject*>(B);
}

// The radio buttons of Window a user can reach, by group.
std::map<QObject*, QList<QRadioButton*>> Groups(QWidget* Window) {
  std::map<QObject*, QList<QRadioButton*>> groups;
  for (QRadioButton* b : Window->findChildren<QRadioButton*>())
    if (b->isVisibleTo(Window) && b->isEnabled()) groups[GroupKey(b)] << b;
  return groups;
}

// How a group is called in a failure: its first button's name, or its group box's.
QString NameOf(const QList<QRadioButton*>& Group) {
  QWidget* b = Group.first();
  return b->parentWidget()->inherits("QGroupBox") ? b->parentWidget()->objectName() : b->objectName();
}

QWidget* Focus(QWidget* Window) {
  return Window->focusWidget() ? Window->focusWidget() : Window;
}

void Press(QWidget* Window, Qt::Key Key) {
  QTest::keyClick(Focus(Window), Key);
}

QList<QRadioButton*> Ticked(const QList<QRadioButton*>& Group) {
  QList<QRadioButton*> out;
  for (QRadioButton* b : Group)
    if (b->isChecked()) out << b;
  return out;
}

class RadioGroupsKeysTest : public ProgramFormsTest {
 protected:
  // Walks every group of Window, each with what its buttons do when ticked, and notes its name.
  void CheckGroups(QWidget* Window) {
    ASSERT_TRUE(ActivateAndWait(Window));
    std::set<QObject*> keys;
    for (const auto& [key, group] : Groups(Window))
      if (group.size() > 1) keys.insert(key);
    for (QObject* key : keys) {
      // A tick may build another group anew (the drivetrain's lists), whose buttons show from the
      // event loop: each group is looked up again once they have.
      QCoreApplication::sendPostedEvents();
      const auto groups = Groups(Window);
      const auto it = groups.find(key);
      if (it == groups.end()) continue;
      const QList<QRadioButton*> group = it->second;
      const QString name = NameOf(group);
      SCOPED_TRACE(name.toStdString());
      fWalked << name;
      const QList<QRadioButton*> ticked = Ticked(group);
      ASSERT_EQ(ticked.size(), 1);
      QRadioButton* start = ticked.first();
      ExpectTabEntersOn(Window, group, start);
      // A tick by a click, with the focus elsewhere, moves the Tab stop with it.
      QRadioButton* other = group.at((group.indexOf(start) + 1) % group.size());
      other->click();
      ExpectTabEntersOn(Window, group, other);
      start->click();
      ExpectArrowsGoRound(Window, group, start);
      EXPECT_EQ(Ticked(group), QList<QRadioButton*>{start});
    }
  }

  // From outside the group Tab lands on Ticked, the next Tab leaves the group, Shift+Tab comes back.
  static void ExpectTabEntersOn(QWidget* Window, const QList<QRadioButton*>& Group, QRadioButton* Ticked) {
    const auto inGroup = [&] { return Group.contains(Focus(Window)); };
    const int most = int(Window->findChildren<QWidget*>().size()) + 2;
    for (int i = 0; i < most && inGroup(); ++i) Press(Window, Qt::Key_Tab);
    ASSERT_FALSE(inGroup()) << "Tab never leaves the group";
    for (int i = 0; i < most && !inGroup(); ++i) Press(Window, Qt::Key_Tab);
    EXPECT_EQ(Focus(Window), Ticked) << "Tab enters on " << Focus(Window)->objectName().toStdString();
    Press(Window, Qt::Key_Tab);
    EXPECT_FALSE(inGroup()) << "a second Tab stop in the group: "
                            << Focus(Window)->objectName().toStdString();
    Press(Window, Qt::Key_Backtab);
    EXPECT_EQ(Focus(Window), Ticked) << "Shift+Tab enters on " << Focus(Window)->objectName().toStdString();
  }

  // Right and Down go to the button that follows on the screen (column by column, top to bottom),
  // round the group and back to Start; Left and Up go the other way. Each ticks where it goes.
  static void ExpectArrowsGoRound(QWidget* Window, const QList<QRadioButton*>& Group, QRadioButton* Start) {
    QList<QRadioButton*> onScreen = Group;
    const auto at = [Window](QWidget* w) { return w->mapTo(Window, QPoint(0, 0)); };
    std::stable_sort(onScreen.begin(), onScreen.end(), [&](QWidget* a, QWidget* b) {
      return std::pair(at(a).x(), at(a).y()) < std::pair(at(b).x(), at(b).y());
    });
    const qsizetype n = onScreen.size();
    for (auto [key, step] : {std::pair{Qt::Key_Right, 1}, std::pair{Qt::Key_Down, 1},
                             std::pair{Qt::Key_Left, -1}, std::pair{Qt::Key_Up, -1}}) {
      SCOPED_TRACE(QKeySequence(key).toString().toStdString());
      Start->setFocus(Qt::TabFocusReason);
      qsizetype i = onScreen.indexOf(Start);
      for (qsizetype k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        Press(Window, key);
        ASSERT_EQ(Focus(Window), onScreen.at(i)) << Focus(Window)->objectName().toStdString();
        ASSERT_EQ(Ticked(Group), QList<QRadioButton*>{onScreen.at(i)});
      }
    }
  }

  QStringList fWalked;
};

TEST_F(RadioGroupsKeysTest, EveryRadioGroupOfEveryDialogKeysAsOne) {
  const auto walkModal = [this](const std::function<int()>& Exec) {
    testsupport::TModalDriver driver({[this](QWidget* modal) {
      CheckGroups(modal);
      if (auto* d = qobject_cast<QDialog*>(modal)) d->done(QDialog::Rejected);
    }});
    Exec();
  };
  {
    TNewSettingsForm wizard;
    // The drivetrain with the most cogs to choose from, on both sides: its cassette takes two columns.
    QRadioButton* most = nullptr;
    qsizetype cogs = 0;
    for (QRadioButton* setup : wizard.rgDriveTrain->findChildren<QRadioButton*>()) {
      setup->click();
      const qsizetype front = wizard.rgCrank->Items().size(), rear = wizard.rgCassette->Items().size();
      if (front > 1 && rear > 1 && front + rear > cogs) {
        most = setup;
        cogs = front + rear;
      }
    }
    ASSERT_NE(most, nullptr);
    most->click();
    for (int page :
         {TNewSettingsForm::pgMethod, TNewSettingsForm::pgCalibration, TNewSettingsForm::pgDrivetrain}) {
      SCOPED_TRACE(page);
      wizard.SetPage(page);
      walkModal([&] { return wizard.ShowModal(); });
    }
  }
  {
    TDataExportForm exportForm;
    exportForm.SaveFormat = sfImage;
    walkModal([&] { return exportForm.exec(); });
  }
  {
    TProtectionSelectForm1 protection;
    protection.SetLevel(plReadOnly);
    walkModal([&] { return protection.exec(); });
  }
  {
    TTaskDialog task;
    for (const char* text : {"Rear", "Front", "Both"}) task.AddRadiobutton(QString::fromLatin1(text));
    task.DefaultRadioButton = 201;
    task.CommonButtons = MsgDlgButtons({mbOK, mbCancel});
    walkModal([&] { return task.Execute(); });
  }
  const QStringList expected = {"rbPic",   "rbWBB",  "rgDriveTrain", "rgCrank", "rgCassette",
                                "rbMovie", "rgRes1", "rgRes2",       "rgProt",  "RadioButton1"};
  for (const QString& name : expected)
    EXPECT_TRUE(fWalked.contains(name)) << name.toStdString() << " in " << fWalked.join(",").toStdString();
}

}  // namespace
