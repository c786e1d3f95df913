// A modal window that no step of a test answers fails that test as it shows and is closed, so that
// the test goes on instead of waiting for a click; a window a step answers, or one the test shows
// itself, is no failure.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>

#include "appframe/message_dialogs.h"
#include "testsupport/modal_driver.h"

namespace {

// Each opens a modal window and comes back only once it is gone.
void PlainBoxAsks() {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Keep the old file?"),
                  QMessageBox::Yes | QMessageBox::No);
  box.exec();
}
void ProgramErrorIsShown() {
  ShowErrorDlg(QStringLiteral("The sample bikes could not be put into the folder"));
}
void FormWaitsForItsButtons() {
  QDialog form;
  auto* text = new QLabel(QStringLiteral("Choose a frame"), &form);
  text->move(10, 10);
  form.exec();
}

TEST(UnexpectedModalTest, AModalWindowNobodyAnswersFailsTheTestAndIsClosed) {
  EXPECT_NONFATAL_FAILURE(PlainBoxAsks(), "unexpected modal window: \"Question\" QMessageBox");
  EXPECT_NONFATAL_FAILURE(ProgramErrorIsShown(), "The sample bikes could not be put into the folder");
  EXPECT_NONFATAL_FAILURE(FormWaitsForItsButtons(), "Choose a frame");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(UnexpectedModalTest, AnsweredOwnAndProgressWindowsAreNoFailure) {
  {
    testsupport::TModalDriver driver({[](QWidget* modal) { testsupport::CloseModal(modal); }});
    PlainBoxAsks();
    EXPECT_TRUE(driver.Done());
  }
  {
    const testsupport::TModalsAnswered answered;
    QDialog form;
    QTimer::singleShot(0, &form, [&form] { form.reject(); });
    form.exec();
  }
  QDialog own;
  own.setModal(true);
  {
    const testsupport::TShownByTest shown(&own);
    own.show();
    own.hide();
  }
  // Qt's progress window answers itself: it goes when the work ends.
  QProgressDialog progress(QStringLiteral("Writing..."), QString(), 0, 10);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  progress.setValue(5);
  EXPECT_TRUE(progress.isVisible());
  progress.setValue(10);
}

}  // namespace
