/*
 * Runs AskForSoftwareRenderer against a scripted dialog. Answers are button indexes: 0 software
 * mode, 1 ignore, 2 bug report. Answering turns them into callbacks that log into a TAsked, while
 * the error code and the ignore flag are passed by reference and carry the outcome back.
 */
#include "projectwindow/renderer_question.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace {

struct TAsked {
  std::vector<QString> Buttons;
  int Restarts = 0;
  int Reports = 0;
};

TRendererQuestion Answering(TAsked& A, std::vector<int> Answers) {
  TRendererQuestion q;
  // The lambda keeps its own copy of the answers and its position in them; once they run out it
  // returns -1, which is no button's index.
  q.Ask = [&A, Answers, n = size_t(0)](const QString&, const QString& Buttons) mutable {
    A.Buttons.push_back(Buttons);
    return n < Answers.size() ? Answers[n++] : -1;
  };
  q.UseSoftwareAndRestart = [&A] { ++A.Restarts; };
  q.SendReport = [&A] { ++A.Reports; };
  return q;
}

TEST(RendererQuestionTest, IgnoreStopsTheQuestionForTheWindow) {
  TAsked a;
  int error = 3;
  bool ignore = false;
  AskForSoftwareRenderer(error, ignore, Answering(a, {1}));
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(ignore);
  // With the error set again, only the ignore flag can hold back a second question.
  error = 3;
  AskForSoftwareRenderer(error, ignore, Answering(a, {0}));
  EXPECT_EQ(a.Buttons.size(), 1u);
  EXPECT_EQ(a.Restarts, 0);
}

TEST(RendererQuestionTest, ABugReportAsksAgainWithoutThatButton) {
  TAsked a;
  int error = 3;
  bool ignore = false;
  AskForSoftwareRenderer(error, ignore, Answering(a, {2, 0}));
  EXPECT_EQ(a.Reports, 1);
  EXPECT_EQ(a.Restarts, 1);
  ASSERT_EQ(a.Buttons.size(), 2u);
  EXPECT_EQ(a.Buttons[0], "Try Software drawing mode,Ignore,Send bugreport");
  EXPECT_EQ(a.Buttons[1], "Try Software drawing mode,Ignore");
  EXPECT_EQ(error, 4);
}

TEST(RendererQuestionTest, NothingIsAskedWithoutAnOpenGLError) {
  TAsked a;
  int error = 2;
  bool ignore = false;
  AskForSoftwareRenderer(error, ignore, Answering(a, {0}));
  EXPECT_TRUE(a.Buttons.empty());
}

TEST(RendererQuestionTest, ADialogThatNeverAnswersDoesNotHangTheProgram) {
  TAsked a;
  int error = 3;
  bool ignore = false;
  AskForSoftwareRenderer(error, ignore, Answering(a, {}));
  // An invalid answer is asked again, but not for ever; giving up leaves error and ignore as they
  // were.
  EXPECT_GT(a.Buttons.size(), 1u);
  EXPECT_EQ(error, 3);
  EXPECT_FALSE(ignore);
}

}  // namespace
