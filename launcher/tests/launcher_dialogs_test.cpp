// The launcher's real messages: the program's message service, with the buttons the launcher asks
// for, and a message that is up goes away when the launcher ends.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "launcher/launcher_ui.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

TEST(LauncherDialogs, TheLaunchErrorOffersItsButtonsAndAnswersTheOneClicked) {
  TLauncherDialogs dialogs;
  QStringList captions;
  TModalDriver driver({[&](QWidget* modal) {
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->isVisible()) captions << b->text();
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("&Retry")) b->click();
  }});
  EXPECT_EQ(dialogs.MessageDlg(QStringLiteral("Quivert\r\rApplication failed to start up completely."),
                               mtError, MsgDlgButtons({mbYes, mbCancel, mbRetry})),
            mrRetry);
  captions.sort();
  EXPECT_EQ(captions,
            (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Retry"), QStringLiteral("&Yes")}));
}

TEST(LauncherDialogs, DismissClosesTheMessageThatIsUp) {
  TLauncherDialogs dialogs;
  bool dismissed = false;
  QTimer::singleShot(300, [&] {
    dismissed = true;
    dialogs.Dismiss();
  });
  TModalDriver safety({}, 10000, TModalDriver::kLetOthersShow);  // fails and closes it should Dismiss not
  dialogs.MessageDlg(QStringLiteral("Quivert\r\rApplication is not responding, restart?"), mtWarning,
                     MsgDlgButtons({mbYes, mbCancel}));
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(safety.TimedOut());
}

}  // namespace
