// The captions of the project window's command buttons come from the language in use.

#include "projectwindow/project_commands.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>

#include "foundation/language_handler.h"
#include "projectwindow/tests/sample_window_test.h"
#include "testsupport/test_language.h"

namespace {

using ProjectCommandsTest = projectwindowtests::SampleWindowTest;

// The link-length button reads in the language chosen, and in English as it always did.
TEST_F(ProjectCommandsTest, TheLinkLengthButtonIsTranslated) {
  struct TEnglishBack {
    QString File;
    ~TEnglishBack() {
      InitLanguage(QStringLiteral("eng"));
      if (!File.isEmpty()) QFile::remove(File);
    }
  } back;
  const auto shown = [this] {
    auto* b = w->findChild<QAbstractButton*>(QStringLiteral("bSetLinkLength"));
    return b ? b->text() : QStringLiteral("<no button>");
  };
  ASSERT_TRUE(InitLanguage(QStringLiteral("eng")));
  w->LoadCaptions();
  EXPECT_EQ(shown(), QStringLiteral("Set link length"));
  back.File =
      WriteTestLanguage(QStringLiteral("tpc"), QStringLiteral("[Language]\r\n__Language=Test\r\n"
                                                              "SetLinkLength=Gliedlaenge setzen...\r\n"
                                                              "SetLinkLengthCaption=Gliedlaenge setzen\r\n"));
  ASSERT_FALSE(back.File.isEmpty());
  ASSERT_TRUE(InitLanguage(QStringLiteral("tpc")));
  w->LoadCaptions();
  EXPECT_EQ(shown(), QStringLiteral("Gliedlaenge setzen"));
  EXPECT_EQ(ProjectCommandCaption(ProjectCommands()[pcSetLinkLength]), QStringLiteral("Gliedlaenge setzen"));
}

}  // namespace
