#pragma once
// A test that must run in a fresh process (state the program sets up once per run, a display of its
// own): this test program again, with only the current test, and GoogleTest failures when that run
// does not pass.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace testsupport {

struct TOwnRun {
  bool Finished = false;  // ended normally (not killed, not crashed)
  int ExitCode = -1;
  std::string Output;
  bool Passed() const {
    return Finished && ExitCode == 0 && Output.find("[  PASSED  ] 1 test") != std::string::npos;
  }
};

// Runs the current test again in a process of its own, started through Launcher (a program and its
// arguments before this one, or none), with Env added to this process's environment.
inline TOwnRun RunInOwnProcess(const QProcessEnvironment& Env, const QStringList& Launcher = {}) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QStringList args = Launcher;
  args << QCoreApplication::applicationFilePath()
       << QStringLiteral("--gtest_filter=%1.%2")
              .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))
       << QStringLiteral("--gtest_also_run_disabled_tests");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(Env);
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The test program's folder: the working folder of this process may be a test's temporary one.
  p.setWorkingDirectory(QCoreApplication::applicationDirPath());
  p.start(args.takeFirst(), args);
  TOwnRun run;
  if (!p.waitForStarted()) {
    run.Output = "could not start " + p.program().toStdString();
    return run;
  }
  if (!p.waitForFinished(240000)) {
    p.kill();
    p.waitForFinished();
  }
  run.Finished = p.exitStatus() == QProcess::NormalExit;
  run.ExitCode = p.exitCode();
  run.Output = QString::fromLocal8Bit(p.readAll()).toStdString();
  return run;
}

inline void ExpectPassed(const TOwnRun& Run) {
  EXPECT_TRUE(Run.Finished) << Run.Output;
  EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
  EXPECT_NE(Run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << Run.Output;
}

inline void ExpectPassesInOwnProcess(const QProcessEnvironment& Env, const QStringList& Launcher = {}) {
  ExpectPassed(RunInOwnProcess(Env, Launcher));
}

}  // namespace testsupport
