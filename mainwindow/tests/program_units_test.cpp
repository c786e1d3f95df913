// The program's own start-up registrations, as RunQuivert makes them: every step of the table of
// start-up steps with its dependencies, release step and place, run in an order that meets every
// dependency. The steps are not run here (they would open the program's channels); a registry of
// recorders made from the real one is run instead.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <vector>

#include "foundation/unit_init.h"
#include "mainwindow/program_main.h"

namespace {

struct TTableStep {
  const char* name;
  const char* depends;
  bool release;
};

// The table of the program's start-up steps.
const TTableStep kTable[] = {
    {"Config", "", false},
    {"Globals", "", false},
    {"qvmath", "", true},
    {"PtIndex", "CollPoints", false},
    {"CollPoints", "", false},
    {"bitmaplib", "", false},
    {"idlemgr", "", true},
    {"dpiawareform", "", true},
    {"Torvex", "", false},
    {"FrameCalc", "CollPoints,PtIndex", true},
    {"QvConst", "PtIndex", true},
    {"Log", "", false},
    {"madExc", "Config", false},
    {"widecombo", "", false},
    {"qvxyedit", "bitmaplib", false},
    {"GTranslate", "", true},
    {"Balloons", "", true},
    {"PrjManager", "", true},
    {"ProjectW", "", false},
    {"launchercomm", "", true},
    {"WebFuncs", "", true},
    {"WebLibMgr", "", true},
    {"Main", "", true},
    {"ping", "", true},
};

bool InTable(const QString& name) {
  return std::any_of(std::begin(kTable), std::end(kTable),
                     [&](const TTableStep& s) { return name == s.name; });
}

class ProgramUnits : public ::testing::Test {
 protected:
  void SetUp() override { ClearUnitInits(); }
  void TearDown() override { ClearUnitInits(); }
};

TEST_F(ProgramUnits, EveryStepOfTheTableIsRegisteredAsTheTableGivesIt) {
  RegisterProgramUnits();
  const std::vector<TUnitInitRec> real = UnitInits();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.front().name, "Log");  // the only step put at the front
  for (const TTableStep& t : kTable) {
    SCOPED_TRACE(t.name);
    const auto count =
        std::count_if(real.begin(), real.end(), [&](const TUnitInitRec& r) { return r.name == t.name; });
    ASSERT_EQ(count, 1);
    const TUnitInitRec& r =
        *std::find_if(real.begin(), real.end(), [&](const TUnitInitRec& e) { return e.name == t.name; });
    EXPECT_EQ(r.depends, QString::fromLatin1(t.depends));
    EXPECT_TRUE(static_cast<bool>(r.Init));
    EXPECT_EQ(static_cast<bool>(r.Release), t.release);
  }
}

// The real registry run with recorders in place of its steps: the run ends, each step after the
// steps it depends on, the table's steps in the table's order; the shut-down calls the release
// steps of the table in the same order.
TEST_F(ProgramUnits, TheRealRegistryRunsEveryStepAfterItsDependencies) {
  RegisterProgramUnits();
  const std::vector<TUnitInitRec> real = UnitInits();
  ClearUnitInits();
  QStringList ran;
  for (const TUnitInitRec& r : real) {
    const QString name = r.name;
    RegisterUnitInit(
        name, [&ran, name] { ran << name; },
        r.Release ? TProcref([&ran, name] { ran << "~" + name; }) : TProcref(), r.depends);
  }
  ASSERT_TRUE(UnitInitStartup());
  ASSERT_EQ(ran.size(), qsizetype(real.size()));
  for (const TUnitInitRec& r : real) {
    QString depends = r.depends;
    for (const QString& d : depends.replace(',', ' ').split(' ', Qt::SkipEmptyParts)) {
      if (ran.contains(d)) {
        EXPECT_LT(ran.indexOf(d), ran.indexOf(r.name)) << r.name.toStdString();
      }
    }
  }
  // The table's steps run in the table's order: the registration order, the steps that wait for
  // the point names in a second pass.
  QStringList table;
  for (const QString& name : ran)
    if (InTable(name)) table << name;
  EXPECT_EQ(table.join(' '),
            "Log Config Globals qvmath CollPoints bitmaplib idlemgr dpiawareform Torvex madExc widecombo "
            "qvxyedit GTranslate Balloons PrjManager ProjectW launchercomm WebFuncs WebLibMgr Main ping "
            "PtIndex FrameCalc QvConst");

  ran.clear();
  ASSERT_TRUE(UnitInitShutdown());
  QStringList released;
  for (const QString& name : ran)
    if (InTable(name.mid(1))) released << name.mid(1);
  EXPECT_EQ(released.join(' '),
            "qvmath idlemgr dpiawareform GTranslate Balloons PrjManager launchercomm WebFuncs WebLibMgr Main "
            "ping FrameCalc QvConst");
}

}  // namespace
