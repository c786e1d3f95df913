/*
 * Checks a store of named options declared by text such as "[a|Caption:F(1_0_2)]": key, optional
 * caption, type, default and limits. Declaring fills the store in order; setting a value then
 * checks it against the limits and reports errors and changes through callbacks, and CheckRules
 * compares options with each other. The later tests save the options to a string list or the
 * registry and load them into a second handler, where flags decide which keys are taken and
 * whether bad values are corrected. The registry tests work on a file in a temporary directory.
 */
#include "foundation/options_handler.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "platform/registry.h"
#include "platform/registry_ini_file.h"

namespace {

// Records errors as text. An error with limits becomes "key=value [limits]", and one without, such
// as a failed rule, is kept as its message. The callback holds a pointer to this object, so the
// object must stay alive as long as the handler can report.
struct TErrorLog {
  QStringList Lines;
  void Bind(TOptionsHandler& h) {
    h.OnError = [this](const QString& Key, const QString&, const QString& NewValue, const QStringList* Limits,
                       const QString& Msg) {
      Lines << (Limits ? Key + '=' + NewValue + " [" + Limits->join(',') + ']' : Msg);
    };
  }
};

TEST(OptionsHandler, DescriptorLanguage) {
  struct Case {
    const char* descr;
    const char* typeWord;
    char type;
    const char* def;
    const char* a;
    const char* b;
    int items;
    bool readOnly, hidden, headerBg;
  };
  // In the type word "~" marks an option as hidden, "!" gives it a header background and a
  // lower-case letter makes it read-only. Type is the first character in upper case, so "~!F"
  // yields '~'. Items counts the parts after the default, and empty parts are dropped: "1__2__3"
  // has the default 1 and two items.
  const Case cases[] = {
      {"M(50_10_500)", "M", 'M', "50", "10", "500", 2, false, false, false},
      {"F(5)", "F", 'F', "5", "", "", 0, false, false, false},
      {"F(5_0)", "F", 'F', "5", "0", "0", 1, false, false, false},  // one limit serves as both
      {"s(%s)", "s", 'S', "%s", "", "", 0, true, false, false},
      {"L(1_Steel:0_Alu:1_Ti:2)", "L", 'L', "1", "Steel:0", "Alu:1", 3, false, false, false},
      {"L(1_Steel:0)", "L", 'L', "1", "Steel:0", "", 1, false, false, false},  // lists keep b empty
      {"~!F( 2)_ _3__4 )", "~!F", '~', " 2", " ", "3", 3, false, true, true},
      {"f!(1__2__3)", "f!", 'F', "1", "2", "3", 2, true, false, true},
      {" I ( 7 ) ", "I", 'I', " 7 ", "", "", 0, false, false, false},
      {"S", "S", 'S', "", "", "", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descr);
    const TOptionDescr d = ParseOptionDescr(QString::fromUtf8(c.descr));
    EXPECT_EQ(d.TypeWord, QString::fromUtf8(c.typeWord));
    EXPECT_EQ(d.Type, QChar(c.type));
    EXPECT_EQ(d.Default, QString::fromUtf8(c.def));
    EXPECT_EQ(d.A, QString::fromUtf8(c.a));
    EXPECT_EQ(d.B, QString::fromUtf8(c.b));
    EXPECT_EQ(d.Items.size(), c.items);
    EXPECT_EQ(d.ReadOnly, c.readOnly);
    EXPECT_EQ(d.Hidden, c.hidden);
    EXPECT_EQ(d.HeaderBg, c.headerBg);
  }
}

TEST(OptionsHandler, DeclarationKeepsOrderMergesDuplicatesAndSkipsIncompleteItems) {
  TOptionsHandler h;
  // Text outside the brackets is ignored. Three items are incomplete and leave no option:
  // "[x:(5)]" has no type, "[:F(1)]" no key and "[y F(1)]" no colon. Keys are trimmed and put in
  // lower case, so "Foo" and "FOO" are the same option.
  h.ProcessKeyString(
      "junk [Foo:I(3_1_10)] between [a|Spring_rate:F(1_0_2)][x:(5)][:F(1)][y F(1)]"
      "[FOO:I(4_1_10)][  Last :B(1)]",
      true, true);
  EXPECT_EQ(h.Keys(), QStringList({"foo", "a", "last"}));
  EXPECT_EQ(h.GetOption("Foo"), "4");  // the later declaration, at the first one's place
  EXPECT_EQ(h.Rec("foo").Descr, "I(4_1_10)");
  EXPECT_EQ(h.Rec("foo").Caption, "");
  EXPECT_EQ(h.Rec("foo").KeyText, "FOO");  // the spelling shown without a caption
  EXPECT_EQ(h.Rec("A").Caption, GetLanguageHandler()->GetSentence("Spring_rate"));
  EXPECT_FALSE(h.Rec("a").Caption.isEmpty());
  EXPECT_TRUE(h.GetOptionBool(" LAST "));
  // A declaration with ClearFirst drops what was there.
  h.ProcessKeyString("[b:F(2)]", true, true);
  EXPECT_EQ(h.Keys(), QStringList({"b"}));
  h.ProcessKeyString("[c:F(3)]", false, true);
  EXPECT_EQ(h.Keys(), QStringList({"b", "c"}));
}

TEST(OptionsHandler, TypedGettersAndSetters) {
  TOptionsHandler h;
  struct Case {
    QString value;
    double f;
    int i;
    bool b;
  };
  // The float getter drops a degree sign, reads "50%" as 0.5 and takes a comma as the decimal
  // separator. The integer getter gives 0 for these texts, as it does for other text that is not a
  // whole number. The Boolean is true when that integer is not 0, so "yes" is false and "-3" is
  // true.
  const Case cases[] = {
      {"50%", 0.5, 0, false}, {QString::fromUtf8("12°"), 12, 0, false},
      {" 2 ", 2, 2, true},    {"yes", 0, 0, false},
      {"abc", 0, 0, false},   {"1,5", 1.5, 0, false},
      {"-3", -3, -3, true},   {"", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    h.SetOption("v", c.value);
    EXPECT_DOUBLE_EQ(h.GetOptionFloat("v"), c.f);
    EXPECT_EQ(h.GetOptionInt("v"), c.i);
    EXPECT_EQ(h.GetOptionBool("v"), c.b);
  }
  EXPECT_EQ(h.GetOptionFloat("absent"), 0);
  EXPECT_EQ(h.GetOption("absent", "dflt"), "dflt");
  // Floats are stored as text with four decimals at most, so the rest is rounded away.
  h.SetOptionFloat("f", 1.23456);
  EXPECT_EQ(h.GetOption("f"), "1.2346");
  h.SetOptionBool("b", true);
  EXPECT_EQ(h.GetOption("b"), "1");
  h.SetOptionInt("i", -7);
  EXPECT_EQ(h.GetOption("i"), "-7");
  // A set call creates an option with its key as caption and the descriptor "S".
  EXPECT_EQ(h.Rec("i").Caption, "i");
  EXPECT_EQ(h.Rec("i").Descr, "S");
}

TEST(OptionsHandler, ValueChecks) {
  struct Case {
    const char* descr;
    QString value;
    bool valid;
  };
  // A single limit is both the lower and the upper bound, so F(5_0) accepts 0 alone and rejects
  // its own default of 5. Without limits any number passes. The types U, L, B and X accept values
  // that do not match their limits. Text limits b and d form a range, and a third item such as zz
  // lets that text pass although it sorts after d.
  const Case cases[] = {
      {"F(5_0)", "5", false},
      {"F(5_0)", "0", true},
      {"F(5)", "-1e9", true},
      {"F(1_1_10000)", "0", false},
      {"F(1_1_10000)", "10000", true},
      {"F(1_1_10000)", "10000.01", false},
      {"I(1_1_10)", "11", false},
      {"I(1_1_10)", "x", false},  // a non-number counts as 0
      {"U(1_0_10)", "x", true},
      {"A(0_-359_359)", QString::fromUtf8("360°"), false},
      {"A(0_-359_359)", QString::fromUtf8("-359°"), true},
      {"M(50_10_500)", "9.99", false},  // millimetres against millimetres, whatever the unit shown
      {"M(50_10_500)", "500", true},
      {"P(1_0_1)", "50%", true},
      {"P(1_0_1)", "150%", false},
      {"S(b_b_d)", "c", true},
      {"S(b_b_d)", "e", false},
      {"S(b_b_d_zz)", "zz", true},
      {"S(b_b_d)", "B", false},  // ordinal, case-sensitive
      {"L(0_a_b)", "anything", true},
      {"B(1_0_1)", "7", true},
      {"X(1;2_0_1)", "9 ; 9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.descr) + " " + c.value.toStdString());
    EXPECT_EQ(TOptionsHandler::ValueValid(c.value, QString::fromUtf8(c.descr)), c.valid);
  }
}

TEST(OptionsHandler, InvalidValuesAreReportedKeptOrCorrected) {
  TOptionsHandler h;
  TErrorLog log;
  QStringList changes;
  // The default of a lies outside its own limits. Declaring still stores it, and the error log is
  // bound afterwards, so it starts empty.
  h.ProcessKeyString("[a:F(5_0)][r:F(1_1_10000)][l:L(0_x:0_y:1_z:2)]", true, true);
  log.Bind(h);
  h.OnChange = [&](const QString& k, const QString& o, const QString& n) {
    changes << k + ':' + o + '>' + n;
  };
  h.SetOption("a", "5");
  EXPECT_EQ(h.GetOption("a"), "5");  // kept
  // The key is matched in any case. The descriptor "S" passed here does not replace the declared
  // one, as the reported limits 1 and 10000 show. The last argument asks for the default instead
  // of the bad value.
  h.SetOption("R", "0", "S", true);
  EXPECT_EQ(h.GetOption("r"), "1");  // corrected to the default
  EXPECT_EQ(log.Lines, QStringList({"a=5 [0,0]", "r=0 [1,10000]"}));
  EXPECT_TRUE(changes.isEmpty());  // the default equals the old value
  h.SetOption("r", "20");
  EXPECT_EQ(changes, QStringList({"r:1>20"}));
  EXPECT_EQ(h.GetLimits("l"), QStringList({"x:0", "y:1", "z:2"}));
  EXPECT_EQ(h.GetLimit1("r"), "1");
  EXPECT_EQ(h.GetLimit2("r"), "10000");
  // Without checking nothing is reported.
  h.CheckValues = false;
  h.SetOption("r", "0");
  EXPECT_EQ(log.Lines.size(), 2);
  // Errors since BeginUpdate end in one OnErrorsEnd.
  int ends = 0;
  h.OnErrorsEnd = [&] { ++ends; };
  h.CheckValues = true;
  // Both values are out of range, 0 below 1 and 3 outside 0 to 0, yet the bracket gives a single
  // OnErrorsEnd. The second bracket contains no error and adds none, which leaves the count at 1.
  h.BeginUpdate();
  h.SetOption("r", "0");
  h.SetOption("a", "3");
  h.EndUpdate();
  h.BeginUpdate();
  h.EndUpdate();
  EXPECT_EQ(ends, 1);
}

TEST(OptionsHandler, Rules) {
  // MaxShockCompr defaults to 50, so the table can create a tie by setting changepos to 50: LT and
  // GT then fail, while LTEQ and GTEQ hold.
  const QString decl =
      "[MaxShockCompr:M(50_10_500)][ChangePos:M(25_1_500)][Name:S(x)][Other:S(y)][Note:C(n)][f:F(1)]";
  struct Case {
    const char* rules;
    const char* changePos;
    bool result;
    const char* error;  // error line, or the start of the raised message
    bool raises;
  };
  // There are two kinds of failure. A rule that is well formed but not met makes CheckRules return
  // false and logs the comparison with lower-case keys and a symbol. A rule that cannot be
  // evaluated raises an exception: an unknown key or operator, a missing operand, or types that
  // differ or cannot be compared.
  const Case cases[] = {
      {"", "25", true, "", false},
      {"[ChangePos LT MaxShockCompr]", "25", true, "", false},
      {"[ChangePos LT MaxShockCompr]", "50", false, "changepos < maxshockcompr", false},
      {"[ChangePos LTEQ MaxShockCompr]", "50", true, "", false},
      {"[ChangePos GT MaxShockCompr]", "50", false, "changepos > maxshockcompr", false},
      {"[ChangePos GTEQ MaxShockCompr]", "50", true, "", false},
      {"[Name LT Other]", "25", true, "", false},  // texts compare as texts
      {"[Other LTEQ Name]", "25", false, "other <= name", false},
      {"[f LT Name]", "25", false,
       "Invalid rule @TOptionsHandler.CheckRules : f LT Name(Can't compare data types F and S)", true},
      {"[ChangePos LT Nothing]", "25", false,
       "Invalid rule @TOptionsHandler.CheckRules : ChangePos LT Nothing(Key not found :nothing)", true},
      {"[Note LT Name]", "25", false,
       "Invalid rule @TOptionsHandler.CheckRules : Note LT Name(Data type not comparable for \"note\": C)",
       true},
      {"[ChangePos LESS MaxShockCompr]", "25", false,
       "Invalid rule @TOptionsHandler.CheckRules : ChangePos LESS", true},
      {"[ChangePos lt MaxShockCompr]", "25", false, "Invalid rule", true},  // operators are upper case
      {"[ChangePos LT]", "25", false, "Invalid rule", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    TOptionsHandler h;
    TErrorLog log;
    h.ProcessKeyString(decl, true, true);
    log.Bind(h);
    h.SetOption("changepos", c.changePos);
    h.SetValidRules(c.rules);
    // Only the start of the message is compared, so a row may give a prefix. Without the failure
    // entry after CheckRules, a rule that raised nothing would pass unnoticed.
    if (c.raises) {
      try {
        h.CheckRules();
        ADD_FAILURE() << "no exception";
      } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.error))) << e.Message().toStdString();
      }
      continue;
    }
    EXPECT_EQ(h.CheckRules(), c.result);
    EXPECT_EQ(log.Lines.join('|'), QString::fromUtf8(c.error));
  }
}

TEST(OptionsHandler, FailedRulesAreAllReported) {
  TOptionsHandler h;
  TErrorLog log;
  h.ProcessKeyString("[a:F(3)][b:F(2)][c:F(1)]", true, true);
  log.Bind(h);
  // With a=3, b=2 and c=1 the first two rules fail and the third holds. The check goes on after
  // the first failure, so both are logged. Text between the brackets is ignored and the rules are
  // trimmed.
  h.SetValidRules("x[a LT b] y [ b LT c ][a GT c]");
  EXPECT_EQ(h.ValidRules(), QStringList({"a LT b", "b LT c", "a GT c"}));
  EXPECT_FALSE(h.CheckRules());
  EXPECT_EQ(log.Lines, QStringList({"a < b", "b < c"}));
}

TEST(OptionsHandler, StringListRoundTrip) {
  TOptionsHandler h;
  // A value may contain an equals sign, since loading takes the key up to the first one.
  h.SetOption("b", "x=y");
  h.SetOption("A", " v ");
  EXPECT_EQ(h.SaveToStringList(), QStringList({"b=x=y", "a= v "}));
  TOptionsHandler back;
  // Saving keeps the spaces of a value, but loading trims both key and value. The second equals
  // sign in " A == v " is dropped as well, and the line without one is skipped.
  back.LoadFromStringList({"b=x=y", " A == v ", "no equals sign"}, false, false, false);
  EXPECT_EQ(back.Keys(), QStringList({"b", "a"}));
  EXPECT_EQ(back.GetOption("b"), "x=y");
  EXPECT_EQ(back.GetOption("a"), "v");
  // Only declared keys, with their descriptors and correction.
  TOptionsHandler decl;
  decl.ProcessKeyString("[r:F(5_1_10)]", true, true);
  // The undeclared z is left out, and 0 lies below the limit of 1, so r falls back to its default
  // of 5.
  decl.LoadFromStringList({"r=0", "z=1"}, true, true, true);
  EXPECT_EQ(decl.Keys(), QStringList({"r"}));
  EXPECT_EQ(decl.GetOption("r"), "5");
}

TEST(OptionsHandler, RegistryRoundTrip) {
  QTemporaryDir dir;
  TRegistryIniFile reg("Software\\OptionsTest", dir.filePath("reg.ini"));
  TOptionsHandler h;
  // Nothing happens for a section that does not exist.
  h.ProcessKeyString("[SpringRate:F(100_1_10000)][ChangePos:M(25_1_500)]", true, true);
  h.LoadFromRegistry(reg, "SSBiLinear", true, true, false);
  EXPECT_EQ(h.GetOption("springrate"), "100");
  h.SetOption("springrate", "250");
  h.SaveToRegistry(reg, "SSBiLinear");
  // Put there directly, so that the section holds a value no handler has declared.
  reg.WriteString("SSBiLinear", "stranger", "1");
  TOptionsHandler d;
  d.ProcessKeyString("[SpringRate:F(100_1_10000)][ChangePos:M(25_1_500)][New:F(7)]", true, true);
  d.LoadFromRegistry(reg, "SSBiLinear", true, true, false);
  EXPECT_EQ(d.Keys(), QStringList({"springrate", "changepos", "new"}));
  EXPECT_EQ(d.GetOption("springrate"), "250");
  EXPECT_EQ(d.GetOption("new"), "7");  // missing values fall back to their defaults
  TOptionsHandler all;
  // With nothing declared and the first flag off, every value in the section becomes an option:
  // the two saved ones and the stranger.
  all.LoadFromRegistry(reg, "SSBiLinear", false, false, false);
  EXPECT_EQ(all.Keys().size(), 3);
  EXPECT_EQ(all.GetOption("stranger"), "1");
}

// The forms on a registry key of their own: the same values as the section forms, under a plain
// registry path; a value missing there reads as the option's default, a missing key changes nothing.
TEST(OptionsHandler, RegistryKeyRoundTrip) {
  QTemporaryDir dir;
  TRegistry reg(dir.filePath("reg.ini"));
  const QString key = "Software\\OptionsTest\\Shock";
  TOptionsHandler h;
  h.ProcessKeyString("[SpringRate:F(100_1_10000)][Linear:B(1)]", true, true);
  h.SetOption("springrate", "250");
  h.SetOption("linear", "0");
  // The options differ from their defaults at this point, so a load that treated the missing key
  // as a set of missing values would show up as 100.
  h.LoadFromRegistry(reg, key, true, true, false);
  EXPECT_EQ(h.GetOption("springrate"), "250") << "no key, nothing read";
  h.SaveToRegistry(reg, key);
  QStringList written = reg.GetValueNames(key);
  // Sorted because the order in which the registry lists its values does not matter here.
  written.sort();
  EXPECT_EQ(written, QStringList({"linear", "springrate"}));
  EXPECT_EQ(reg.ReadString(key, "springrate", ""), "250");
  // The section form reads what the key form wrote: the same place.
  TRegistryIniFile ini("Software\\OptionsTest", dir.filePath("reg.ini"));
  TOptionsHandler fromSection;
  fromSection.ProcessKeyString("[SpringRate:F(100_1_10000)][Linear:B(1)]", true, true);
  fromSection.LoadFromRegistry(ini, "Shock", true, true, false);
  EXPECT_EQ(fromSection.GetOption("springrate"), "250");
  EXPECT_EQ(fromSection.GetOption("linear"), "0");

  reg.WriteString(key, "stranger", "1");
  // The value was saved as "springrate"; names match in any case, so this overwrites it.
  reg.WriteString(key, "SpringRate", "0");  // out of its limits
  reg.DeleteValue(key, "linear");
  // onlyExisting limits the load to declared options, append keeps the options already in the
  // handler, and correct replaces a bad value by its default, here 0 by 100.
  struct Case {
    bool onlyExisting, append, correct;
    QStringList keys;
    const char* rate;
    const char* linear;
  };
  // The value linear is missing in the key and was set to 0 before the load. With onlyExisting the
  // declared options are walked and it goes back to its default of 1. Without it the values in the
  // key are walked, so it keeps its 0, or is gone when append is off.
  for (const Case& c : {Case{true, true, false, {"springrate", "linear", "extra"}, "0", "1"},
                        Case{true, true, true, {"springrate", "linear", "extra"}, "100", "1"},
                        Case{false, true, false, {"springrate", "linear", "extra", "stranger"}, "0", "0"},
                        Case{false, false, false, {"springrate", "stranger"}, "0", ""}}) {
    SCOPED_TRACE(testing::Message() << c.onlyExisting << c.append << c.correct);
    TOptionsHandler d;
    d.ProcessKeyString("[SpringRate:F(100_1_10000)][Linear:B(1)][Extra:F(7)]", true, true);
    d.SetOption("linear", "0");
    QStringList changes;
    d.OnChange = [&](const QString& k, const QString& o, const QString& n) { changes << k + ':' + o + '>' + n; };
    d.LoadFromRegistry(reg, key, c.onlyExisting, c.append, c.correct);
    EXPECT_EQ(d.Keys(), c.keys);
    EXPECT_EQ(d.GetOption("springrate"), c.rate);
    EXPECT_EQ(d.GetOption("linear"), c.linear) << "a value missing in the key reads as its default";
    EXPECT_EQ(d.GetOption("extra"), c.keys.contains("extra") ? "7" : "");
    // In the correcting row the rate ends at the 100 it started with, so the change from 0 to 1 in
    // linear is what gets announced.
    EXPECT_FALSE(changes.isEmpty()) << "the values read are announced";
  }
}

// RefreshValues tells every option to the one who shows them, in declaration order, without
// announcing a change; a declaration does the same, or, with UseDefaultValues, announces each
// default as a change from nothing.
TEST(OptionsHandler, DeclarationAndRefreshTellTheirValues) {
  TOptionsHandler h;
  QStringList told, changes;
  // The callback notes the value first and then appends a 0, so each round of telling leaves its
  // trace: the declaration tells a=1 and leaves 10, the refresh tells 10 and leaves 100. That is
  // why the later change reads "a:100>5".
  h.OnSetValue = [&](const QString& k) {
    told << k + '=' + h.GetOption(k);
    // Setting a value while being told announces no change.
    h.SetOption(k, h.GetOption(k) + "0");
  };
  h.OnChange = [&](const QString& k, const QString& o, const QString& n) { changes << k + ':' + o + '>' + n; };
  h.ProcessKeyString("[b:F(2)][A:I(1_0_100)]", true, false);
  EXPECT_EQ(told, QStringList({"b=2", "a=1"}));
  EXPECT_TRUE(changes.isEmpty());
  told.clear();
  h.RefreshValues();
  EXPECT_EQ(told, QStringList({"b=20", "a=10"}));
  EXPECT_TRUE(changes.isEmpty());
  // Outside the refresh a set is announced again.
  h.SetOption("a", "5");
  EXPECT_EQ(changes, QStringList({"a:100>5"}));
  changes.clear();
  told.clear();
  // Replaced by a callback that sets nothing, so that just the declaration itself can cause
  // changes.
  h.OnSetValue = [&](const QString& k) { told << k; };
  // Because the first flag is off, b and a stay and only the new options are announced, each from
  // an empty old value.
  h.ProcessKeyString("[c:F(3)][d:s(x)]", false, true);
  EXPECT_TRUE(told.isEmpty()) << "with UseDefaultValues the declaration announces changes instead";
  EXPECT_EQ(changes, QStringList({"c:>3", "d:>x"}));
  // Without a listener nothing is told and nothing fails.
  TOptionsHandler quiet;
  quiet.ProcessKeyString("[e:F(1)]", true, true);
  quiet.RefreshValues();
  EXPECT_EQ(quiet.GetOption("e"), "1");
}

}  // namespace
