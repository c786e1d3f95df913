// Stepping and snapping a gear along the bike's list, the preset catalogues and the typed list of
// tooth counts.

#include "projectwindow/cog_selection.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Skipping empty parts lets a list be written with any spacing, and an empty text gives an empty
// list instead of one blank entry.
QStringList L(const char* s) {
  return QString::fromLatin1(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Cur is the count before the step and Up its direction. Free makes the step ignore List and move
// one tooth, so 32 in "32 34" goes down to 31.
struct TStepCase {
  const char* Name;
  int Cur;
  bool Up;
  const char* List;
  bool Free;
  int Expected;
};

// An unlisted count spends its step on snapping to the nearest entry, and the direction only
// settles a tie. 18 is one tooth from both 17 and 19, so up gives 19 and down gives 17; 12 is one
// from 11 but two from 14, so even going up gives 11.
TEST(CogSelection, StepsAndSnapsAlongTheList) {
  const TStepCase cases[] = {
      {"unlisted 18 between 17 and 19 goes up to 19", 18, true, "11 13 15 17 19 21", false, 19},
      {"unlisted 18 between 17 and 19 goes down to 17", 18, false, "11 13 15 17 19 21", false, 17},
      {"12 snaps to the nearer 11 going up", 12, true, "11 14 17", false, 11},
      {"12 snaps to the nearer 11 going down", 12, false, "11 14 17", false, 11},
      {"40 above the list takes the last going up", 40, true, "11 13 15 17 19 21", false, 21},
      {"40 above the list takes the last going down", 40, false, "11 13 15 17 19 21", false, 21},
      {"the last entry stays going up", 21, true, "11 13 15 17 19 21", false, 21},
      {"the first entry stays going down", 11, false, "11 13 15 17 19 21", false, 11},
      {"a listed count moves one entry", 17, true, "11 13 15 17 19 21", false, 19},
      {"below the list takes the first", 8, true, "11 13 15", false, 11},
      {"a single cog steps one tooth", 16, true, "16", false, 17},
      {"a single cog stops at 99", 99, true, "99", false, 99},
      {"a single cog stops at 4", 4, false, "4", false, 4},
      {"a gearbox front steps freely", 32, false, "32 34", true, 31},
  };
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(StepCog(c.Cur, c.Up, L(c.List), c.Free), c.Expected);
  }
}

// Current is the count in use, from which the nearest entry is chosen. Cleaned and Selected count
// only when Ok is true; a Selected of 0 means that no entry was chosen.
struct TParseCase {
  const char* Text;
  int Current;
  bool Ok;
  const char* Cleaned;
  int Selected;
};

// Words that are not numbers are dropped, but one number out of range refuses the whole list: "32
// 28 x 36" reads, "11 13 200 -5 0" does not.
TEST(CogSelection, ReadsTypedListsAndRefusesWhatIsNoGear) {
  const TParseCase cases[] = {
      {"32  28 x 36", 30, true, "28 32 36", 28},  // 28 and 32 equally near: the first
      {"36 32 36 28", 33, true, "28 32 36", 32},  // a repeated count counts once
      {"3", 20, false, "", 0},
      {"120", 20, false, "", 0},
      {"40 50", 20, true, "40 50", 0},  // none nearer than the current count: kept
      {"120 130", 20, false, "", 0},    // a list of counts no cog has
      {"11 13 200 -5 0", 13, false, "", 0},
      {"99 4 11", 13, true, "4 11 99", 11},
      {"x y", 20, false, "", 0},
      {"17", 30, true, "17", 17},
      {"11 13 15", 13, true, "11 13 15", 13},
  };
  for (const TParseCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // The parser rewrites its text in place, sorted and without repeats, so each case needs its
    // own copy.
    QString text = QString::fromLatin1(c.Text);
    int selected = 0;
    EXPECT_EQ(ParseCogList(text, selected, c.Current), c.Ok);
    if (!c.Ok) continue;
    EXPECT_EQ(text, QString::fromLatin1(c.Cleaned));
    EXPECT_EQ(selected, c.Selected);
  }
}

TEST(CogSelection, CataloguesHoldEveryPresetInItsTextForm) {
  // These sizes must hold before first(), last() and at(4) below can be used.
  ASSERT_EQ(RearCogPresets().size(), 19);
  ASSERT_EQ(FrontCogPresets().size(), 16);
  EXPECT_EQ(RearCogPresets().first(), QStringLiteral("9|34-11|11 13 15 17 20 23 26 30 34      "));
  EXPECT_EQ(RearCogPresets().last(), QStringLiteral("12|51-10|10 12 14 16 18 21 24 28 33 39 45 51      "));
  EXPECT_EQ(FrontCogPresets().first(), QStringLiteral("3|22 32 44      "));
  EXPECT_EQ(FrontCogPresets().last(), QStringLiteral("1|32      "));
  // Every entry gives back its list.
  for (const QString& e : RearCogPresets()) {
    // An entry starts with its number of cogs, and a rear one also has a range field before the
    // list; the flag says which form is read.
    QString list = CogPresetList(e, true);
    int sel = 0;
    EXPECT_TRUE(ParseCogList(list, sel, 20)) << e.toStdString();
    // Splitting at every single space works because the parser has already rewritten the list with
    // single spaces. The first entry gives 9 parts for its leading 9.
    EXPECT_EQ(list.split(' ').size(), e.section('|', 0, 0).toInt()) << e.toStdString();
  }
  // The list comes back without the blanks that pad catalogue entries.
  EXPECT_EQ(CogPresetList(FrontCogPresets().at(4), false), QStringLiteral("30 44"));
}

TEST(CogSelection, TheTypedListIsAskedAgainUntilItReadsOrIsCancelled) {
  std::deque<QString> answers = {QStringLiteral("3"), QStringLiteral("120"), QStringLiteral("32  28 x 36")};
  QStringList errors;
  QStringList prompts;
  // Returning false stands for a cancel, which is also what an emptied queue gives, so the asking
  // cannot go on forever.
  auto ask = [&](const QString&, const QString& prompt, QString& value) {
    prompts << prompt;
    if (answers.empty()) return false;
    value = answers.front();
    answers.pop_front();
    return true;
  };
  auto error = [&](const QString& m) { errors << m; };
  int selected = 0;
  QString text = QStringLiteral("11 13");
  ASSERT_TRUE(AskCogList(QStringLiteral("RearCogs"), selected, text, 30, ask, error));
  EXPECT_EQ(text, QStringLiteral("28 32 36"));
  EXPECT_EQ(selected, 28);
  ASSERT_EQ(errors.size(), 2);
  // The message is the prompt followed by the accepted limits; the refused 3 and 120 lie outside
  // them.
  EXPECT_EQ(errors.first(), prompts.first() + QStringLiteral(" : 4 .. 99"));

  // Cancelled, or answered with nothing: nothing changes.
  text = QStringLiteral("11 13");
  selected = 13;
  // The three answers are used up by now, so this call is cancelled at its first question.
  EXPECT_FALSE(AskCogList(QStringLiteral("RearCogs"), selected, text, 30, ask, error));
  EXPECT_EQ(text, QStringLiteral("11 13"));
  // The lambda holds the queue by reference, so it sees this new answer.
  answers = {QStringLiteral("   ")};
  EXPECT_FALSE(AskCogList(QStringLiteral("RearCogs"), selected, text, 30, ask, error));
  EXPECT_EQ(selected, 13);
}

}  // namespace
