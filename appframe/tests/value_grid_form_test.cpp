// The "Options" dialog driven like a user: list, Boolean, length and coordinate fields, rules,
// remembered values, keys.

#include "appframe/value_grid_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "appframe/dpi_aware_form.h"
#include "appframe/inch_edit.h"
#include "appframe/qv_xy_edit.h"
#include "drawing/bitmap_lib.h"
#include "drawing/num_mode.h"
#include "foundation/length_text.h"
#include "foundation/str_util.h"
#include "platform/registry_ini_file.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

using testsupport::ClickLater;
using testsupport::LabelTexts;
using testsupport::TModalDriver;

// A field's id is the place of its key among all keys of the store, so an option that has no row
// still takes a number. The keys are asked for in lower case, "mat" for the declared Mat. An
// unknown key gives -1, as indexOf does.
int IdOf(TValueGridForm& f, const QString& key) {
  return int(f.Values().Keys().indexOf(key));
}

// Reads the text the model holds for the cell, so it works before the dialog is shown and while no
// editor is open.
QString Cell(TValueGridForm& f, const QString& key) {
  return f.EditGrid().Grid()->Model().CellText(IdOf(f, key));
}

// Opens the editor of a field and returns it.
template <class T>
T* Edit(TValueGridForm& f, const QString& key) {
  f.EditGrid().EditIDNow(key);
  QWidget* e = f.EditGrid().Grid()->Editor();
  if (!e) return nullptr;
  // The editor may be the wanted widget itself or a wrapper around it, so its children are
  // searched second. The result is null when neither matches, and callers check for that before
  // they type.
  if (auto* t = qobject_cast<T*>(e)) return t;
  return e->findChild<T*>();
}

// Types Text into the editor of a field and ends the edit with Tab, which commits it.
void Type(TValueGridForm& f, const QString& key, const QString& text) {
  auto* e = Edit<QLineEdit>(f, key);
  // A failed ASSERT leaves just this function, not the test that called it: the calling step goes
  // on with the field unchanged.
  ASSERT_NE(e, nullptr) << key.toStdString();
  // With the old text selected, the typed keys replace it instead of being added to it.
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

// Seven options, six of them with a row, as ~ hides the last. In a list the first part is the
// current value and the rest are caption:value pairs, so 1 selects Alu. In Len and Rate the three
// numbers are value, minimum and maximum: Len is 50 within 10 to 500.
const QString kDecl =
    "[Mat|Frame_material:L(1_Steel:0_Alu:1_Ti:2)][Flag:B(1)][Len:M(50_10_500)][Pt:X(1 ; "
    "2)][Rate:F(100_1_10000)]"
    "[Shown:s(fixed)][Hidden:~F(3)]";

TEST(ValueGridForm, FieldsShowTheirValuesAndStoreEdits) {
  // The unit is shared by the whole process, so a test that compares lengths sets it first and
  // does not depend on what ran before.
  SetMetricType(mtMM);
  TValueGridForm f;
  f.ProcessDescr(QString(), kDecl, QString(), nullptr, QString());
  EXPECT_EQ(f.windowTitle(), "Settings");
  EXPECT_EQ(f.EditGrid().Grid()->Model().rowCount(), 6);  // the hidden option has no row
  EXPECT_EQ(Cell(f, "mat"), "Alu");
  EXPECT_EQ(Cell(f, "flag"), YesNoStr(1));
  EXPECT_EQ(Cell(f, "len"), LengthToStr(false, false, 50));
  EXPECT_EQ(Cell(f, "shown"), "fixed");
  // A stored value that names no item is shown as it is and offered as an extra entry.
  f.Values().SetOption("mat", "Carbon");
  // SetOption changes the store; FillGrid brings the stored values into the cells.
  f.FillGrid();
  EXPECT_EQ(Cell(f, "mat"), "Carbon");
  // Steel, Alu and Ti, plus the extra entry for Carbon. Back on a declared value the list has
  // three entries again, which the step below checks.
  EXPECT_EQ(f.EditGrid().GridComboItems(IdOf(f, "mat")).size(), 4);
  f.Values().SetOption("mat", "1");
  f.FillGrid();
  bool accepted = false;
  // Execute blocks until the dialog closes, so what the user does is handed to the driver
  // beforehand and runs while the dialog is up.
  TModalDriver driver({[&](QWidget*) {
    auto* combo = Edit<QComboBox>(f, "mat");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand.
    emit combo->activated(2);
    auto* check = Edit<QCheckBox>(f, "flag");
    ASSERT_NE(check, nullptr);
    // The flag starts at 1, so one click brings it to 0.
    check->click();
    Type(f, "len", "75");
    auto* xy = Edit<TQvXYEdit>(f, "pt");
    ASSERT_NE(xy, nullptr);
    xy->XEditor()->setText("3");
    xy->YEditor()->setText("4");
    QTest::keyClick(xy->YEditor(), Qt::Key_Return);
    ClickLater(&f, "bOk");
    // Reached only if no ASSERT above has left the lambda, so this flag tells a complete run of
    // the step from one that was broken off.
    accepted = true;
  }});
  EXPECT_EQ(f.Execute(), 1);
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(driver.Done());
  // The store keeps the item's value, not its caption: index 2 is Ti, whose value is 2.
  EXPECT_EQ(f.Values().GetOption("mat"), "2");
  EXPECT_EQ(f.Values().GetOption("flag"), "0");
  EXPECT_DOUBLE_EQ(f.Values().GetOptionFloat("len"), 75);
  EXPECT_EQ(f.Values().GetOption("pt"), "3 ; 4");
  EXPECT_EQ(f.Values().GetOption("shown"), "fixed");
}

TEST(ValueGridForm, LengthsAreShownAndReadInTheUserUnitAndStoredInMillimetres) {
  SetMetricType(mtInch);
  TValueGridForm f;
  // The declaration is in millimetres whatever the user's unit: 50.8 mm is 2 inches.
  f.ProcessDescr("Lengths", "[Len:M(50.8_10_500)]", QString(), nullptr, QString());
  EXPECT_EQ(Cell(f, "len"), LengthToStr(false, false, 50.8));
  TModalDriver driver({[&](QWidget*) {
    Type(f, "len", "3");
    ClickLater(&f, "bOk");
  }});
  EXPECT_EQ(f.Execute(), 1);
  // The typed 3 is read as inches: 3 * 25.4 = 76.2 mm. The tolerance allows for rounding in the
  // conversion.
  EXPECT_NEAR(f.Values().GetOptionFloat("len"), 76.2, 1e-9);
  // Puts the shared unit back to millimetres for the tests that follow.
  SetMetricType(mtMM);
}

TEST(ValueGridForm, RefusedValuesAndRulesKeepTheDialogOpenWithTheirMessage) {
  SetMetricType(mtMM);
  struct Case {
    const char* rules;
    const char* field;
    const char* typed;
    const char* expected;
  };
  // The first two values lie outside their field's own range: 0 is below 1, and 600 is above 500.
  // In the third, 50 is within the range of ChangePos but breaks the rule, since LT is strict and
  // MaxShockCompr is 50 too. The last rule names a key that is not declared.
  const Case cases[] = {
      {"", "rate", "0", "Rate : 1 .. 10000"},
      {"", "changepos", "600", "ChangePos : 1.0mm .. 500.0mm"},
      {"[ChangePos LT MaxShockCompr]", "changepos", "50", "changepos < maxshockcompr"},
      {"[ChangePos LT Nowhere]", "changepos", "50", "Key not found :nowhere"},  // a malformed rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TValueGridForm f;
    f.ProcessDescr(QString(), "[Rate:F(100_1_10000)][MaxShockCompr:M(50_10_500)][ChangePos:M(25_1_500)]",
                   c.rules, nullptr, QString());
    QString message;
    // One step for each modal window in the order they come up: the form, the message over it,
    // then the form again.
    TModalDriver driver({[&](QWidget*) {
                           Type(f, c.field, c.typed);
                           ClickLater(&f, "bOk");
                         },
                         [&](QWidget* box) {
                           message = LabelTexts(box);
                           // The message box has to be closed before the form can go on.
                           qobject_cast<QDialog*>(box)->done(0);
                         },
                         [&](QWidget* again) {
                           EXPECT_EQ(again, &f);  // still open
                           // The refused OK left the form open, so Execute returns only after this
                           // Cancel, with 2 instead of 1.
                           ClickLater(&f, "bCancel");
                         }});
    EXPECT_EQ(f.Execute(), 2);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
  }
}

TEST(ValueGridForm, ValuesAreRememberedInTheirSection) {
  QTemporaryDir dir;
  // The file lives in the temporary directory. It is declared after the directory and so destroyed
  // before it, which ends its use of the file before the directory is removed.
  TRegistryIniFile reg("Software\\ValueGridTest", dir.filePath("reg.ini"));
  const QString decl = "[Rate:F(100_1_10000)][Flag:B(0)]";
  {
    TValueGridForm f;
    f.ProcessDescr(QString(), decl, QString(), &reg, "SSLinear");
    TModalDriver driver({[&](QWidget*) {
      Type(f, "rate", "250");
      ClickLater(&f, "bOk");
    }});
    ASSERT_EQ(f.Execute(), 1);
    // Saving is a call of its own after OK, under the section name that ProcessDescr was given.
    f.SaveValuesToRegistry(reg, "SSLinear");
  }
  EXPECT_EQ(reg.ReadString("SSLinear", "rate", QString()), "250");
  TValueGridForm again;
  again.ProcessDescr(QString(), decl, QString(), &reg, "SSLinear");
  // The remembered 250 takes precedence over the 100 in the declaration.
  EXPECT_EQ(again.Values().GetOption("rate"), "250");
  EXPECT_EQ(Cell(again, "rate"), NumModeText(250, nmFloat));
  // Cells and store go into the section in one call; a cell the user left alone keeps the store's
  // value.
  again.Values().SetOption("rate", "75");
  again.StoreFieldsAndSaveValuesToRegistry(reg, "SSLinear");
  // The cell was filled with 250 before SetOption and neither edited nor refilled since. Finding
  // 75 here shows that an untouched cell does not overwrite the store.
  EXPECT_EQ(reg.ReadString("SSLinear", "rate", QString()), "75");
}

TEST(ValueGridForm, EnterMovesDownAndASecondEnterActsAsOK) {
  TValueGridForm f;
  f.ProcessDescr(QString(), "[A:F(1)][B:F(2)][C:F(3)]", QString(), nullptr, QString());
  // No row has the number -1, so a step that broke off early shows up in the checks below.
  int rowAfterFirstEnter = -1, rowAfterKeys = -1, rowAfterUp = -1, rowAfterDown = -1;
  TModalDriver driver({[&](QWidget*) {
    QWidget* e = Edit<QLineEdit>(f, "a");
    QTest::keyClick(e, Qt::Key_Return);
    rowAfterFirstEnter = f.EditGrid().Grid()->currentIndex().row();
    // Moving to another row changes the open editor, so it is fetched again after each key instead
    // of keeping the old pointer.
    QWidget* e2 = f.EditGrid().Grid()->Editor();
    qobject_cast<QLineEdit*>(e2)->selectAll();
    QTest::keyClicks(e2, "25");
    QTest::keyClick(e2, Qt::Key_Return);  // after another key: only moves down
    rowAfterKeys = f.EditGrid().Grid()->currentIndex().row();
    QWidget* e3 = f.EditGrid().Grid()->Editor();
    QTest::keyClick(e3, Qt::Key_Up);
    rowAfterUp = f.EditGrid().Grid()->currentIndex().row();
    QTest::keyClick(f.EditGrid().Grid()->Editor(), Qt::Key_Down);
    rowAfterDown = f.EditGrid().Grid()->currentIndex().row();
    // The key before this one was Down, so this Enter may just end the edit on the last row, and
    // the next one then acts as OK.
    QTest::keyClick(f.EditGrid().Grid()->Editor(), Qt::Key_Return);
    // If the first Enter has already closed the form, there is no editor left to send a key to.
    if (f.isVisible()) QTest::keyClick(f.EditGrid().Grid()->Editor(), Qt::Key_Return);
  }});
  // No button is clicked in this test, so the 1 comes from Enter alone.
  EXPECT_EQ(f.Execute(), 1);
  EXPECT_EQ(rowAfterFirstEnter, 1);
  EXPECT_EQ(rowAfterKeys, 2);
  EXPECT_EQ(rowAfterUp, 1);
  EXPECT_EQ(rowAfterDown, 2);
  EXPECT_EQ(f.Values().GetOption("b"), "25");
}

// Escape cancels the dialog at once, also from the editor that opens with it, and keeps the values.
TEST(ValueGridForm, EscapeInTheEditorCancelsTheDialog) {
  TValueGridForm f;
  f.ProcessDescr(QString(), "[A:F(1)][B:F(2)]", QString(), nullptr, QString());
  TModalDriver driver({[&](QWidget*) {
    auto* e = Edit<QLineEdit>(f, "b");
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, "9");
    // The 9 has been typed but not committed by Tab or Enter, so the store still holds 2
    // afterwards.
    QTest::keyClick(e, Qt::Key_Escape);
  }});
  EXPECT_EQ(f.Execute(), 2);
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Values().GetOption("b"), "2");
}

TEST(ValueGridForm, EnterCommitsTheTypedValueOnEveryField) {
  // The last field has no row below it, the first one has.
  for (const char* field : {"c", "a"}) {
    SCOPED_TRACE(field);
    TValueGridForm f;
    f.ProcessDescr(QString(), "[A:F(1)][B:F(2)][C:F(3)]", QString(), nullptr, QString());
    QStringList changes;
    TModalDriver driver({[&](QWidget*) {
      auto* e = Edit<QLineEdit>(f, field);
      ASSERT_NE(e, nullptr);
      e->selectAll();
      QTest::keyClicks(e, "7");
      QTest::keyClick(e, Qt::Key_Return);
      // The commit is told to the caller before any OK.
      QElapsedTimer clock;
      // The change may be reported after the key press has returned, so events are processed until
      // it arrives. The limit of five seconds keeps a missing report from hanging the test.
      clock.start();
      while (changes.isEmpty() && clock.elapsed() < 5000) QCoreApplication::processEvents();
      EXPECT_EQ(Cell(f, field), "7");
      ClickLater(&f, "bOk");
    }});
    EXPECT_EQ(f.Execute([&](TValueGridForm&, const QString& key, const QString&, const QString& n) {
      changes << key + '>' + n;
    }),
              1);
    EXPECT_TRUE(driver.Done());
    // Exactly one entry, for example "c>7": neither Enter nor the later OK may report the same
    // edit twice.
    EXPECT_EQ(changes, QStringList{QString(field) + ">7"});
    EXPECT_EQ(f.Values().GetOption(field), "7");
  }
}

TEST(ValueGridForm, AFieldChangeReachesTheCallerWhoMayRefillTheGrid) {
  TValueGridForm f;
  f.ProcessDescr(QString(), "[X:F(1)][Y:F(2)]", QString(), nullptr, QString());
  QStringList changes;
  TModalDriver driver({[&](QWidget*) {
    Type(f, "x", "7");
    QElapsedTimer clock;
    clock.start();
    while (changes.isEmpty() && clock.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_EQ(Cell(f, "y"), NumModeText(14, nmFloat));
    ClickLater(&f, "bOk");
  }});
  // Typing 7 into x leads here: the cells go to the store, y becomes 7 * 2 = 14, and the grid is
  // filled again to show it.
  const int r = f.Execute([&](TValueGridForm& s, const QString& key, const QString& o, const QString& n) {
    changes << key + ':' + o + '>' + n;
    // Comes before x is read, because the doubling works on the store and the new value has to be
    // there first.
    s.StoreValues();
    s.Values().SetOptionFloat("y", s.Values().GetOptionFloat("x") * 2);
    // Without the refill the cell of y would go on showing the old 2.
    s.FillGrid();
  });
  EXPECT_EQ(r, 1);
  // The refill inside the handler must not report a change in turn. This is an ASSERT because the
  // next check reads the first entry.
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0], "x:" + NumModeText(1, nmFloat) + '>' + "7");
  EXPECT_DOUBLE_EQ(f.Values().GetOptionFloat("y"), 14);
}

// A caller's button sits in the bottom row before OK, as large as OK, with the archive's picture
// when the archive has it, and runs its click; OK and Cancel get their own pictures when shown.
TEST(ValueGridForm, AddedButtonsCarryTheirIconAndClick) {
  // The picture archive is shared by the process: it is opened here only when it was closed, and
  // closed at the end only in that case.
  const bool wasOpen = BitmapLibOpen();
  if (!wasOpen)
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  {
    TValueGridForm f;
    f.ProcessDescr(QString(), "[X:F(1)]", QString(), nullptr, QString());
    struct Case {
      const char* caption;
      const char* icon;
      bool hasIcon;
    };
    const Case cases[] = {
        {"Presets", "open", true}, {"Plain", "", false}, {"Unknown", "no_such_picture", false}};
    QStringList clicked;
    std::vector<QPushButton*> buttons;
    for (const Case& c : cases)
      buttons.push_back(f.AddButton(QString::fromLatin1(c.caption), QString::fromLatin1(c.icon),
                                    [&clicked, c] { clicked << QString::fromLatin1(c.caption); }));
    // Shown without Execute, so there is no modal loop and the test can look at the laid out
    // buttons directly.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* ok = f.findChild<QPushButton*>("bOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_FALSE(f.findChild<QPushButton*>("bCancel")->icon().isNull());
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.caption);
      QPushButton* b = buttons[i];
      EXPECT_EQ(b->parentWidget(), ok->parentWidget());
      EXPECT_EQ(b->text(), QString::fromLatin1(c.caption));
      // An empty icon name and a name the archive does not know both give a button without a
      // picture, not an error.
      EXPECT_EQ(!b->icon().isNull(), c.hasIcon);
      EXPECT_LT(b->geometry().right(), ok->geometry().left());
      EXPECT_EQ(b->height(), ok->height());
      if (c.hasIcon) {
        // The picture must fit the button's height, yet stay at least 10 pixels high so that it
        // can be seen.
        EXPECT_LE(b->iconSize().height(), b->height());
        EXPECT_GE(b->iconSize().height(), 10);
      }
      QTest::mouseClick(b, Qt::LeftButton);
    }
    EXPECT_EQ(clicked, (QStringList{"Presets", "Plain", "Unknown"}));
    EXPECT_TRUE(f.isVisible());  // the caller's buttons do not close the dialog
    f.reject();
  }
  // The form was destroyed at the end of the block above, so no dialog of this test is alive when
  // the archive closes.
  if (!wasOpen) CloseBitmapLib();
}

// Rows are as high as an editor: a text edit's height until an open editor's height is known,
// then that one; the dialog is sized for all of its rows.
TEST(ValueGridForm, RowsTakeTheHeightOfTheirEditors) {
  TValueGridForm f;
  f.ProcessDescr(QString(), "[A:F(1)][B:F(2)][C:F(3)][D:S(x)]", QString(), nullptr, QString());
  TAdvGridEdit* grid = f.EditGrid().Grid();
  // A temporary child of the grid, so that it is measured with the font and style the grid passes
  // on; it is gone at the end of the statement.
  const int lineEdit = QLineEdit(grid).sizeHint().height();
  EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), lineEdit);
  EXPECT_GE(f.height(), 4 * lineEdit);
  QLineEdit* editor = Edit<QLineEdit>(f, "b");
  ASSERT_NE(editor, nullptr);
  QWidget* open = grid->Editor();
  // The extra 9 pixels make the open editor's height differ from the plain text edit's, so the
  // checks can tell which one was used.
  open->resize(open->width(), lineEdit + 9);
  f.EditGrid().SetDefaultRowHeight();
  EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), lineEdit + 9);
  // With no editor open, a height that was not remembered would fall back to that of a text edit.
  grid->DropEditor();
  f.EditGrid().SetDefaultRowHeight();  // remembered
  EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), lineEdit + 9);
}

// At every scale the dialog opens as tall as its rows and its button row (with the pictures of
// OK and Cancel at that scale) ask: the last row whole, no scroll bar over the grid. The shock
// curve presets hold up to seven values.
TEST(ValueGridForm, EveryRowShowsWithoutAScrollBarAtEveryScale) {
  const bool wasOpen = BitmapLibOpen();
  if (!wasOpen)
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  for (int dpi : {96, 120, 144, 192}) {
    // The scale is set for the whole process through an argument list, as on a program start. The
    // call after the loops leaves out the /setdpi argument so that later tests do not inherit the
    // last scale.
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    for (int count : {2, 4, 7}) {
      SCOPED_TRACE(::testing::Message() << dpi << " DPI, " << count << " values");
      QString decl = "[MaxShockCompr:M(50_10_500)]";
      // MaxShockCompr is the first value, so the loop adds count - 1 more: for 4 these are Rate1
      // to Rate3 with 100, 200 and 300.
      for (int i = 1; i < count; ++i) decl += QStringLiteral("[Rate%1:F(%2_1_10000)]").arg(i).arg(100 * i);
      TValueGridForm f;
      f.ProcessDescr(QStringLiteral("Tri-linear"), decl, QString(), nullptr, QString());
      f.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
      TAdvGridEdit* grid = f.EditGrid().Grid();
      // The form fits itself once the first field's editor is open.
      WAIT_TRUE(grid->Editor() != nullptr, 5000);
      // Lets the events that opening the editor left in the queue run before anything is measured.
      QCoreApplication::processEvents();
      EXPECT_EQ(f.CurrentPixelsPerInch(), dpi);
      EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
      EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
      const int rows = grid->model()->rowCount();
      ASSERT_GE(rows, count);
      // visualRect gives viewport coordinates, so the result can be compared with the viewport's
      // own rectangle. A last row cut off by even one pixel fails the check.
      const QRect last = grid->visualRect(grid->model()->index(rows - 1, 0));
      EXPECT_TRUE(grid->viewport()->rect().contains(last))
          << "last row " << last.y() << "+" << last.height() << " in a view " << grid->viewport()->height()
          << " high";
      f.reject();
    }
  }
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
  if (!wasOpen) CloseBitmapLib();
}

// SetButtonWidth scales every button of the bottom row; 100 % leaves them alone.
TEST(ValueGridForm, ButtonWidthsScaleByPercent) {
  TValueGridForm f;
  f.ProcessDescr(QString(), "[X:F(1)]", QString(), nullptr, QString());
  // A button may have neither picture nor click handler.
  f.AddButton("Presets", QString(), nullptr);
  const QList<QPushButton*> row =
      f.findChild<QPushButton*>("bOk")->parentWidget()->findChildren<QPushButton*>();
  // OK, Cancel and the added one.
  ASSERT_EQ(row.size(), 3);
  f.SetButtonWidth(100);
  // QWIDGETSIZE_MAX is Qt's default maximum, so no button has been given a fixed width.
  for (const QPushButton* b : row) EXPECT_EQ(b->maximumWidth(), QWIDGETSIZE_MAX) << b->text().toStdString();
  std::vector<int> widths;
  // Taken before the widths are changed, in whole pixels rounded down: a hint of 75 gives 75 * 150
  // / 100 = 112.
  for (const QPushButton* b : row) widths.push_back(b->sizeHint().width() * 150 / 100);
  f.SetButtonWidth(150);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  for (int i = 0; i < row.size(); ++i)
    EXPECT_EQ(row[i]->width(), widths[size_t(i)]) << row[i]->text().toStdString();
  f.reject();
}

// The fields of an option store: one per visible option, numbered from id0 by the option's place
// among all keys, with the option's caption, grid type and read-only rule.
TEST(OptionsHandlerGrid, FieldsOfTheVisibleOptionsNumberedFromId0) {
  TOptionsHandler options;
  // The part after the bar is the caption, with underscores shown as blanks: Spring_rate becomes
  // "Spring rate". The key stays Rate.
  options.ProcessKeyString("[Rate|Spring_rate:F(1)][Shown:s(x)][Hidden:~F(3)][Angle:A(4)][Flag:B(1)]", true,
                           true);
  TValueGridForm f;
  TAdvGridModel& m = f.EditGrid().Grid()->Model();
  // The form serves here just for its grid model, which is emptied so that the count below covers
  // the added fields alone.
  m.ClearFields();
  // The fields added next end up in this group, which the last check of the loop confirms.
  m.AddGroup(7, "Group", true);
  AddFieldsToAdvGridEdit(options, m, 100);
  struct Field {
    int id;
    const char* caption;
    TGridDataType type;
    bool readOnly;
  };
  // Hidden is at place 2 and gets no field, but its number 102 stays unused, so Angle at place 3
  // has 103. Counting the visible fields instead would shift the ids of those after it.
  const Field fields[] = {{100, "Spring rate", dtFloat, false},
                          {101, "Shown", dtString, true},
                          {103, "Angle", dtDeg, false},
                          {104, "Flag", dtBoolean, false}};
  // Must hold before the loop, which uses the model's count to index the expected fields.
  ASSERT_EQ(m.FieldCount(), int(std::size(fields)));
  for (int i = 0; i < m.FieldCount(); ++i) {
    const Field& want = fields[i];
    SCOPED_TRACE(want.caption);
    EXPECT_EQ(m.FieldIdAt(i), want.id);
    EXPECT_EQ(m.Caption(want.id), want.caption);
    EXPECT_EQ(m.DataType(want.id), want.type);
    EXPECT_EQ(m.ReadOnly(want.id), want.readOnly);
    EXPECT_EQ(m.FieldGroup(want.id), 7);
  }
}

}  // namespace
