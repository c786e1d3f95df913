// What a user may do with a project, by protection, author and the user's identity.

#include <gtest/gtest.h>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/settings_store.h"

namespace {

struct TRightsCase {
  const char* Author;  // nullptr: the default "Unknown" of a new project
  const char* AuthorEMail;
  const char* UserName;  // nullptr: no identity stored
  const char* UserEMail;
  TProtectionLevel Protection;
  bool Modifyable, Uploadable, ProtectionChangeable, ValuesExportable;
};

const TRightsCase kCases[] = {
    // Nobody claimed the project: anybody may change the protection and upload it.
    {nullptr, "", "Ann", "ann@example.org", plNone, true, true, true, true},
    {nullptr, "", "Ann", "ann@example.org", plReadOnly, false, true, true, true},
    {nullptr, "", nullptr, nullptr, plHideValues, false, true, true, false},
    // An e-mail without an author name locks the protection for everybody.
    {nullptr, "ann@example.org", "Ann", "ann@example.org", plNone, true, true, false, true},
    {nullptr, "ann@example.org", "Ann", "ann@example.org", plReadOnly, false, false, false, true},
    {"Unknown", "ann@example.org", nullptr, nullptr, plHideValues, false, false, false, false},
    // A named author without an e-mail: the same.
    {"Ann", "", "Ann", "", plReadOnly, false, false, false, true},
    {"Ann", "", "Ann", "", plHideValues, false, false, false, false},
    // A named author with an e-mail: only the user with both.
    {"Ann", "ann@example.org", "Ann", "ann@example.org", plHideValues, false, true, true, true},
    {"Ann", "ann@example.org", "Ann", "ann@example.org", plReadOnly, false, true, true, true},
    {"Ann", "ann@example.org", "Ann", "bob@example.org", plHideValues, false, false, false, false},
    {"Ann", "ann@example.org", "Bob", "ann@example.org", plHideValues, false, false, false, false},
    {"Ann", "ann@example.org", "ann", "ann@example.org", plReadOnly, false, false, false, true},
    {"Ann", "ann@example.org", nullptr, nullptr, plReadOnly, false, false, false, true},
    {"Ann", "ann@example.org", nullptr, nullptr, plNone, true, true, false, true},
};

class AuthorRights : public ::testing::TestWithParam<TRightsCase> {
 protected:
  void SetUp() override { UseStandardPointRegistry(); }
  void TearDown() override { SettingsIni().EraseSection(QStringLiteral("Authorize")); }
};

TEST_P(AuthorRights, FollowProtectionAuthorAndUser) {
  const TRightsCase& c = GetParam();
  SettingsIni().EraseSection(QStringLiteral("Authorize"));
  if (c.UserName) {
    SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("name"),
                              QString::fromUtf8(c.UserName));
    SettingsIni().WriteString(QStringLiteral("Authorize"), QStringLiteral("email"),
                              QString::fromUtf8(c.UserEMail));
  }
  TFrameCalculator bike;
  if (c.Author) bike.Author = QString::fromUtf8(c.Author);
  bike.AuthorEMail = QString::fromUtf8(c.AuthorEMail);
  bike.Protection = c.Protection;

  EXPECT_EQ(bike.Modifyable(), c.Modifyable);
  EXPECT_EQ(bike.Uploadable(), c.Uploadable);
  EXPECT_EQ(bike.ProtectionChangeable(), c.ProtectionChangeable);
  EXPECT_EQ(bike.ValuesExportable(), c.ValuesExportable);
}

INSTANTIATE_TEST_SUITE_P(Cases, AuthorRights, ::testing::ValuesIn(kCases));

}  // namespace
