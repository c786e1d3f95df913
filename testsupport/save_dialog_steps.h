#pragma once
// Steps of a modal driver (modal_driver.h) for the program's save dialogs, as a user fills them:
// the folder, the type chosen from the list, a name typed, Save; and the answer to the question
// whether an existing file is to be replaced.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "testsupport/modal_driver.h"

namespace testsupport {

// When the user picks the type: before typing the name, or after it (which lets the toolkit change
// what was typed).
enum class TTypeChosen { BeforeName, AfterName };

// Fills the save dialog that comes up: Folder (empty: the one it shows), Type (empty: the one it
// offers; chosen from the list as a user picks it), Typed in its name box; then presses Save.
// Shown, when given, gets the type and name it offered.
inline TModalDriver::TStep SaveDialogStep(QString Folder, QString Type, QString Typed,
                                          QString* ShownType = nullptr, QString* ShownName = nullptr,
                                          TTypeChosen When = TTypeChosen::BeforeName) {
  return [=](QWidget* modal) {
    auto* d = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(d, nullptr) << DescribeWindow(modal);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    if (ShownType) *ShownType = d->selectedNameFilter();
    if (ShownName) *ShownName = edit->text();
    if (!Folder.isEmpty()) d->setDirectory(Folder);
    const auto pickType = [&] {
      if (Type.isEmpty()) return;
      const int i = types->findText(Type);
      ASSERT_GE(i, 0) << Type.toStdString();
      // What the list does for a user's pick.
      types->setCurrentIndex(i);
      emit types->activated(i);
      ASSERT_EQ(d->selectedNameFilter(), Type);
    };
    if (When == TTypeChosen::BeforeName) pickType();
    // Typed into the box that has the focus, which drops a file the dialog had marked.
    edit->setFocus();
    edit->setText(Typed);
    ASSERT_EQ(QFileInfo(d->selectedFiles().value(0)).fileName(), Typed);
    if (When == TTypeChosen::AfterName) pickType();
    QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
  };
}

// Answers the replace question: its text into Text, then Yes or No.
inline TModalDriver::TStep ReplaceQuestionStep(bool Replace, QString* Text) {
  return [=](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << DescribeWindow(modal);
    *Text = box->text();
    QAbstractButton* button = box->button(Replace ? QMessageBox::Yes : QMessageBox::No);
    ASSERT_NE(button, nullptr);
    // Clicked at once: the save dialog then closes before the driver looks again; a click from the
    // event loop would let it see that dialog, still up, as a window of its own.
    button->click();
  };
}

// Closes the save dialog that is up again (after a No) without saving.
inline TModalDriver::TStep CancelSaveDialogStep() {
  return [](QWidget* modal) {
    auto* d = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(d, nullptr) << DescribeWindow(modal);
    QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
  };
}

}  // namespace testsupport
