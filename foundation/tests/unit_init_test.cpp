/*
 * Tests the registry that starts and stops the parts of a program in dependency order, and after
 * it the array helpers Insert and MovePart. A step has a name, a start procedure, an optional
 * release procedure and a list of names it depends on; UnitInitStartup and UnitInitShutdown walk
 * the list until every step is done or none can go on. The fixture registers steps that write
 * their names to a list, so an order can be compared as one text. Error boxes end up in a
 * recording message box.
 */
#include "foundation/unit_init.h"

#include "foundation/array_ex.h"
#include "foundation/exceptions.h"
#include "foundation/foundation_units.h"
#include "foundation/logger.h"
#include "foundation/tests/recording_message_box.h"
#include "foundation/tests/section_recorder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <utility>

namespace {

// Each test starts from an empty registry and records the steps that ran.
class UnitInitTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearUnitInits(); }
  // The registered procedures hold a pointer to this fixture, so they must leave the registry
  // before the fixture dies.
  void TearDown() override { ClearUnitInits(); }

  TProcref Recorder(const QString& what) {
    // The name is captured by copy because the argument may be a temporary, as "~" + name is in
    // Register.
    return [this, what] { ran << what; };
  }
  // Without a release the step gets an empty procedure, so it leaves no trace in the shut-down
  // list but still takes part in the ordering.
  void Register(const QString& name, const QString& depends, bool withRelease = false, bool front = false) {
    RegisterUnitInit(name, Recorder(name), withRelease ? Recorder("~" + name) : TProcref(), depends, front);
  }

  QStringList ran;
  RecordingMessageBox box;
};

TEST_F(UnitInitTest, ProgramStepsStartAndStopInDependencyOrder) {
  struct Row {
    const char* name;
    const char* depends;
    bool release;
    bool front;
  };
  // The runner on the table of the program's steps in their load order (the program's own
  // registrations are tested with the main window).
  const Row rows[] = {
      {"Config", "", false, false},
      {"Globals", "", false, false},
      {"qvmath", "", true, false},
      {"PtIndex", "CollPoints", false, false},
      {"CollPoints", "", false, false},
      {"bitmaplib", "", false, false},
      {"idlemgr", "", true, false},
      {"dpiawareform", "", true, false},
      {"Torvex", "", false, false},
      {"FrameCalc", "CollPoints,PtIndex", true, false},
      {"QvConst", "PtIndex", true, false},
      {"Log", "", false, true},
      {"madExc", "Config", false, false},
      {"widecombo", "", false, false},
      {"qvxyedit", "bitmaplib", false, false},
      {"GTranslate", "", true, false},
      {"Balloons", "", true, false},
      {"PrjManager", "", true, false},
      {"ProjectW", "", false, false},
      {"launchercomm", "", true, false},
      {"WebFuncs", "", true, false},
      {"WebLibMgr", "", true, false},
      {"Main", "", true, false},
      {"ping", "", true, false},
  };
  for (const Row& r : rows) Register(r.name, r.depends, r.release, r.front);

  ASSERT_EQ(UnitInits().size(), 24u);
  // Log is the twelfth row but asks for the front. The others keep their order behind it, so
  // Config is second.
  EXPECT_EQ(UnitInits().front().name, "Log");
  EXPECT_EQ(UnitInits()[1].name, "Config");

  // PtIndex needs CollPoints, which is registered after it, so the first pass skips PtIndex and
  // with it FrameCalc and QvConst. These three run in the second pass, at the end of the list. The
  // steps madExc and qvxyedit find what they need already done and run in the first.
  ASSERT_TRUE(UnitInitStartup());
  EXPECT_EQ(
      ran.join(' '),
      "Log Config Globals qvmath CollPoints bitmaplib idlemgr dpiawareform Torvex madExc widecombo qvxyedit "
      "GTranslate Balloons PrjManager ProjectW launchercomm WebFuncs WebLibMgr Main ping PtIndex FrameCalc "
      "QvConst");

  ran.clear();
  // The shut-down follows the dependencies in the same direction as the start, not in reverse.
  // PtIndex and CollPoints have no release but still hold others back, which is why ~FrameCalc and
  // ~QvConst come last.
  ASSERT_TRUE(UnitInitShutdown());
  EXPECT_EQ(
      ran.join(' '),
      "~qvmath ~idlemgr ~dpiawareform ~GTranslate ~Balloons ~PrjManager ~launchercomm ~WebFuncs ~WebLibMgr "
      "~Main ~ping ~FrameCalc ~QvConst");
  EXPECT_TRUE(box.shown.empty());
}

// The time of the program starts when its units load; at their very end the registry is empty and
// the log's file name cleared.
TEST_F(UnitInitTest, TheFoundationsUnitsStartTheApplicationSectionAndEndWithoutAFileName) {
  {
    // Has to exist before the units are registered, or it would miss the start of the application
    // section.
    const TSectionRecorder sections;
    RegisterFoundationUnits();
    ASSERT_FALSE(sections.Sections().empty());
    EXPECT_EQ(sections.Sections().front(), std::make_pair(tApplication, true));
  }
  EXPECT_FALSE(UnitInits().empty());

  // A copy, because LogFileName() gives access to the variable itself, which
  // FinalizeFoundationUnits clears. The last line of the test puts the name back for whatever runs
  // later in the process.
  const QString name = LogFileName();
  ASSERT_FALSE(name.isEmpty());
  FinalizeFoundationUnits();
  EXPECT_TRUE(LogFileName().isEmpty());
  EXPECT_TRUE(UnitInits().empty());
  LogFileName() = name;
}

TEST_F(UnitInitTest, DependencyListsAcceptCommasBlanksOrBoth) {
  for (const char* depends : {"A,B", "A, B", "A B", " A ,, B ", "B,A"}) {
    ClearUnitInits();
    ran.clear();
    // Registered first, so it can only come last if both names were recognised. A list taken as
    // one unknown name would not hold it back at all.
    Register("late", depends);
    Register("A", "");
    Register("B", "");
    ASSERT_TRUE(UnitInitStartup()) << depends;
    EXPECT_EQ(ran.join(' '), "A B late") << depends;
  }
}

TEST_F(UnitInitTest, LaterEntryMayRelyOnAnEarlierOneInTheSamePass) {
  Register("first", "");
  Register("second", "first");
  // Names that nobody registered are not waited for; otherwise this step could never run and the
  // start would fail.
  Register("unknown deps", "nobody, registered");
  ASSERT_TRUE(UnitInitStartup());
  EXPECT_EQ(ran.join(','), "first,second,unknown deps");
}

TEST_F(UnitInitTest, StepsWithoutProceduresAreMarkedDone) {
  // A step with nothing to do must still be marked done, or "after" would wait for it in vain.
  RegisterUnitInit("empty", TProcref(), "");
  Register("after", "empty");
  ASSERT_TRUE(UnitInitStartup());
  EXPECT_EQ(ran, QStringList{"after"});
  for (const TUnitInitRec& e : UnitInits()) EXPECT_TRUE(e.done) << e.name.toStdString();
}

TEST_F(UnitInitTest, NamesCompareExactly) {
  // If case were ignored, user would wait for Log and the order would be turned round.
  Register("user", "log");
  Register("Log", "");
  ASSERT_TRUE(UnitInitStartup());
  EXPECT_EQ(ran.join(','), "user,Log");  // "log" is nobody's name
}

TEST_F(UnitInitTest, CycleIsReportedAndTheRestIsNotRun) {
  Register("A", "B", true);
  Register("free", "", true);
  Register("B", "A", true);
  Register("needsA", "A", true);

  // A and B wait for each other and needsA waits for A, so after free has run no step can go on.
  // The box gives the steps done out of all: 1 of 4.
  EXPECT_FALSE(UnitInitStartup());
  EXPECT_EQ(ran, QStringList{"free"});
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Error");
  EXPECT_EQ(box.shown[0].text, "Startup error - circular dependency (1/4)");

  ran.clear();
  // The shut-down counts from zero again and meets the same cycle, so only free is released. The
  // two blanks after "Exit" belong to the expected text.
  EXPECT_FALSE(UnitInitShutdown());
  EXPECT_EQ(ran, QStringList{"~free"});
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[1].text, "Exit  error - circular dependency (1/4)");
}

TEST_F(UnitInitTest, FailingStepStopsTheRunWithAnErrorBox) {
  Register("Config", "", true);
  RegisterUnitInit(
      "Broken", [] { throw EReadError("bad file"); }, [] { throw EWriteError("cannot save"); }, "");
  Register("Later", "", true);

  // The exception does not leave the runner: its class name and message go into the box, the
  // result is false and Later is not reached.
  EXPECT_FALSE(UnitInitStartup());
  EXPECT_EQ(ran, QStringList{"Config"});
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Quivert - ERROR");
  EXPECT_EQ(box.shown[0].text, "Startup error at Broken\nEReadError\n\"bad file\"");
  EXPECT_EQ(box.shown[0].kind, mbError);
  // A step that threw is not marked done.
  EXPECT_FALSE(UnitInits()[1].done);

  // The shut-down starts afresh and meets the same step; its text keeps the word "Startup".
  ran.clear();
  EXPECT_FALSE(UnitInitShutdown());
  EXPECT_EQ(ran, QStringList{"~Config"});
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[1].text, "Startup error at Broken\nEWriteError\n\"cannot save\"");
}

TEST_F(UnitInitTest, ForeignThrownObjectsPassThrough) {
  RegisterUnitInit(
      "odd", [] { throw 42; }, "");
  // An int is not turned into an error box and a false result. It leaves the runner as thrown, so
  // a caller has to expect that.
  EXPECT_THROW(UnitInitStartup(), int);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(UnitInitTest, FoundationStepsAreRegisteredInLoadOrderWithTheLogFirst) {
  RegisterFoundationUnits();
  RegisterFoundationLateUnits();
  QStringList names;
  // Puts the dependencies in brackets behind the name, so one text checks the order and the links
  // together.
  for (const TUnitInitRec& e : UnitInits())
    names << e.name + (e.depends.isEmpty() ? "" : "(" + e.depends + ")");
  EXPECT_EQ(names.join(' '),
            "Log Config Globals qvmath PtIndex(CollPoints) CollPoints QvConst(PtIndex) madExc(Config)");
  // Here the real procedures run, not recorders, and both directions must finish without an error
  // box.
  EXPECT_TRUE(UnitInitStartup());
  EXPECT_TRUE(UnitInitShutdown());
  EXPECT_TRUE(box.shown.empty());
}

TEST(ArrayExTest, InsertChecksItsIndexAndMovesTheRestUp) {
  std::vector<int> a;
  // An index equal to the size is allowed and appends, here even to an empty array.
  TArrayEx<int>::Insert(a, 0, 7);
  EXPECT_EQ(a, std::vector<int>{7});
  TArrayEx<int>::Insert(a, 0, 5);
  TArrayEx<int>::Insert(a, 2, 9);
  EXPECT_EQ(a, (std::vector<int>{5, 7, 9}));
  TArrayEx<int>::Insert(a, 1, 6);
  EXPECT_EQ(a, (std::vector<int>{5, 6, 7, 9}));

  try {
    // The array has 4 elements, so 4 is the last valid index. The check comes before any change,
    // as the size tested below shows.
    TArrayEx<int>::Insert(a, 6, 1);
    FAIL() << "insert past the end";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "TArrayEx.Insert invalid index.");
  }
  EXPECT_THROW(TArrayEx<int>::Insert(a, -1, 1), ERangeError);
  EXPECT_EQ(a.size(), 4u);

  // The extra argument allows an index past the end: the array grows to 7 elements, places 4 and 5
  // are filled with 0 and the value lands at 6.
  TArrayEx<int>::Insert(a, 6, 1, true);
  EXPECT_EQ(a, (std::vector<int>{5, 6, 7, 9, 0, 0, 1}));
}

TEST(ArrayExTest, MovePartKeepsOverlappingRangesAndClearsWhatItLeaves) {
  struct Case {
    int index, count, delta;
    std::vector<int> expected;
  };
  // In the first row 1, 2, 3 move from places 0 to 2 up to places 2 to 4. Places 0 and 1 are left
  // and become 0, while the 6 at place 5 is not touched. Where source and target overlap, the copy
  // must not overwrite elements it has yet to move.
  const Case cases[] = {
      {0, 3, 2, {0, 0, 1, 2, 3, 6}},   // up, overlapping
      {3, 3, -2, {1, 4, 5, 6, 0, 0}},  // down, overlapping
      {0, 2, 4, {0, 0, 3, 4, 1, 2}},   // up, apart
      {1, 2, 0, {1, 2, 3, 4, 5, 6}},   // nothing to do
      {1, 0, 3, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<int> a{1, 2, 3, 4, 5, 6};
    TArrayEx<int>::MovePart(a, c.index, c.count, c.delta);
    EXPECT_EQ(a, c.expected) << c.index << " " << c.count << " " << c.delta;
  }

  std::vector<int> a{1, 2, 3};
  try {
    // The target would start at 1 - 2 = -1.
    TArrayEx<int>::MovePart(a, 1, 1, -2);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "TArrayEx.MovePart negative index.");
  }
  try {
    // The target would end at 1 + 2 + 1 = 4, one past the 3 elements.
    TArrayEx<int>::MovePart(a, 1, 2, 1);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "TArrayEx.MovePart out of bounds.");
  }
  // Both refused moves left the array as it was.
  EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
}

}  // namespace
