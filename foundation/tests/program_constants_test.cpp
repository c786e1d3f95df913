/*
 * Checks the program's built-in texts, which are deciphered with a key text that the settings can
 * replace. InitQvConst and DecipherProgramConstants do the deciphering, and the accessors for the
 * library address, the signing text and the support contact fall back to the results when their
 * own settings are unset. The fixture removes the key setting and then deciphers again, because
 * later tests share the results.
 */
#include "foundation/program_constants.h"

#include <gtest/gtest.h>

#include "foundation/qv_const.h"
#include "foundation/settings_store.h"
#include "foundation/tests/log_capture.h"
#include "foundation/web_text.h"
#include "testsupport/qt_printers.h"

namespace {

using namespace Qt::StringLiterals;

class ProgramConstantsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SettingsIni().DeleteValue(u"Settings"_s, u"ConstantsKey"_s);
    DecipherProgramConstants();
  }
};

struct ConstantCase {
  TProgramConstant which;
  // Must match the name written to the log when deciphering fails.
  const char* name;
  QString text;
};

const ConstantCase kShipped[] = {
    {TProgramConstant::LibraryBaseAddress, "LibraryBaseAddress", u"https://library.quivert.example/"_s},
    {TProgramConstant::RequestSigningConstant, "RequestSigningConstant", u"QvLibrarySignature2013"_s},
    {TProgramConstant::SupportContact, "SupportContact", u"support@quivert.example"_s},
};

TEST_F(ProgramConstantsTest, TheShippedTextsDecipherAtStartUp) {
  InitQvConst();
  for (const ConstantCase& c : kShipped) EXPECT_EQ(ProgramConstant(c.which), c.text) << c.name;
  // Unset settings fall back to them.
  EXPECT_EQ(WebLibraryBaseAddress(), kShipped[0].text);
  EXPECT_EQ(RequestSigningSecret(), kShipped[1].text);
  EXPECT_EQ(SupportContact(), kShipped[2].text);
}

TEST_F(ProgramConstantsTest, TheKeyTextIsASetting) {
  SettingsIni().WriteString(u"Settings"_s, u"ConstantsKey"_s, u"another"_s);
  const QStringList log = LoggedWhile([] { InitQvConst(); });
  // A wrong key yields empty texts and a log line for each constant, not garbled text.
  for (const ConstantCase& c : kShipped) {
    EXPECT_TRUE(ProgramConstant(c.which).isEmpty()) << c.name;
    EXPECT_TRUE(log.contains(u"Constant not deciphered: "_s + QLatin1String(c.name)))
        << log.join(u"\n"_s).toStdString();
  }
  // Nothing made up in place of a text that did not decipher.
  EXPECT_EQ(WebLibraryBaseAddress(), QString());
  EXPECT_EQ(SupportContact(), QString());

  // Writing the key text explicitly must give the same texts as leaving the setting out.
  SettingsIni().WriteString(u"Settings"_s, u"ConstantsKey"_s, u"Qv2013kC"_s);
  DecipherProgramConstants();
  for (const ConstantCase& c : kShipped) EXPECT_EQ(ProgramConstant(c.which), c.text) << c.name;
}

}  // namespace
