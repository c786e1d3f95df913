#include "foundation/message_box.h"

#include <gtest/gtest.h>

#include "foundation/tests/log_capture.h"
#include "foundation/tests/recording_message_box.h"

namespace {

TEST(MessageBox, ARememberedAnswerBoxGoesToTheHandlerEveryTime) {
  RecordingMessageBox box;
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(ShowMessageHideAgain(QString(), QStringLiteral("Check this"), mbInformation,
                                   QStringLiteral("handlerkey")),
              1);
  // The handler keeps the user's answer; the engine asks it each time.
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].hideAgainKey, QStringLiteral("handlerkey"));
  EXPECT_EQ(box.shown[0].kind, mbInformation);
  EXPECT_EQ(box.shown[0].text, QStringLiteral("Check this"));
}

TEST(MessageBox, WithoutAHandlerARememberedAnswerBoxIsLoggedOncePerKey) {
  // The keys logged are remembered for the program's life: new ones for each run of the test.
  static int run = 0;
  const QString suffix = QString::number(++run);
  const QStringList logged = LoggedWhile([&suffix] {
    for (const char* key : {"onceA", "onceA", "onceB", "onceA"})
      EXPECT_EQ(ShowMessageHideAgain(QString(), QStringLiteral("Message %1").arg(QLatin1String(key)),
                                     mbInformation, QString::fromLatin1(key) + suffix),
                1);
  });
  ASSERT_EQ(logged.filter(QStringLiteral("Message once")).size(), 2) << logged.join('\n').toStdString();
  EXPECT_EQ(logged.filter(QStringLiteral("Message onceA")).size(), 1);
  EXPECT_EQ(logged.filter(QStringLiteral("Message onceB")).size(), 1);
}

}  // namespace
