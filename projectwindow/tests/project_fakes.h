/*
 * The two fakes register themselves as the program-wide host and dialogs when built and set that
 * pointer to null when destroyed, so a test keeps one of each alive for as long as its window may
 * call them. They show nothing: calls are noted in public fields, and the answers come from other
 * fields that the test sets beforehand. The text helpers turn a project into a string that can be
 * compared before and after a command.
 */
#pragma once
// Stand-ins for the main window's side of a project window and for its dialogs, recording what
// the window asked of them.

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <string>

#include "bikemodel/frame_calculator.h"
#include "foundation/globals.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_window.h"
#include "projectwindow/project_window_host.h"

namespace projectwindowtests {

// A project text as one string without the time it was written at and without the worked-out
// points (instant centre, reach point), which every calculation writes anew from the design.
inline std::string WithoutWriteTime(const QStringList& Text) {
  static const QRegularExpression stamp(QStringLiteral(" FileDateTime=\"[^\"]*\""));
  QStringList lines;
  for (const QString& l : Text) {
    // The name is the text up to the first blank. A line is dropped only if it also holds an empty
    // quoted field, so other lines with such a name still count.
    const QString name = l.section(QLatin1Char(' '), 0, 0);
    if (l.contains(QStringLiteral(" \"\" ")) && TFrameCalculator::IsNoEditPoint(name)) continue;
    lines << l;
  }
  return lines.join(QLatin1Char('\n')).remove(stamp).toStdString();
}

// The first line where two texts differ, for a failure message.
inline std::string FirstDifference(const std::string& A, const std::string& B) {
  const QStringList a = QString::fromStdString(A).split(QLatin1Char('\n'));
  const QStringList b = QString::fromStdString(B).split(QLatin1Char('\n'));
  // Running to the longer list's end also reports extra lines, since value() gives an empty string
  // past the end. Both texts go into one arg() call, so a percent mark in the first is not taken
  // for a place to fill.
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (a.value(i) != b.value(i))
      return QStringLiteral("line %1: \"%2\" against \"%3\"")
          .arg(i + 1)
          .arg(a.value(i), b.value(i))
          .toStdString();
  return "no difference";
}

inline std::string ProjectText(TFrameCalculator& Bike) {
  return WithoutWriteTime(*Bike.SaveToStringList(smLocalFile));
}

// Not copyable, because the registered pointer is the address of this one object.
class TFakeHost : public TProjectWindowHost {
 public:
  TFakeHost() { SetProjectWindowHost(this); }
  ~TFakeHost() override { SetProjectWindowHost(nullptr); }
  TFakeHost(const TFakeHost&) = delete;
  TFakeHost& operator=(const TFakeHost&) = delete;

  void Open() override {
    // The entry tells which open form the settings asked for at the moment of the call.
    Calls << (GlobalSettings().UseSimpleOpenForm ? QStringLiteral("Open simple") : QStringLiteral("Open"));
    // Runs after the call is noted, so a test can act here as the user would in the open form.
    if (OnOpen) OnOpen();
  }
  void New() override { Calls << QStringLiteral("New"); }
  void Settings() override { Calls << QStringLiteral("Settings"); }
  // Leaves no entry in Calls; a test sets MayOpen to false to play a full window list.
  bool CheckWindowCount() override { return MayOpen; }
  void LoadStringList(const QStringList& SL, bool FromTemplate) override {
    Calls << QStringLiteral("LoadStringList");
    Loaded = SL;
    LoadedFromTemplate = FromTemplate;
  }
  // Only notes the request: the window is not deleted and stays the test's to remove.
  void CloseProject(TProjectWindow&) override { Calls << QStringLiteral("CloseProject"); }
  void AddToFileList(const QString& FileName, const QString& BikeName) override {
    Calls << QStringLiteral("AddToFileList ") + FileName + QStringLiteral(" ") + BikeName;
  }
  void IterateCalc() override { Calls << QStringLiteral("IterateCalc"); }
  QSize ClientSize() const override { return Client; }

  QStringList Calls;
  QStringList Loaded;
  bool LoadedFromTemplate = true;
  bool MayOpen = true;
  // Invalid (-1 by -1) until a test sets it.
  QSize Client;
  std::function<void()> OnOpen;
};

class TFakeDialogs : public TProjectDialogs {
 public:
  TFakeDialogs() { SetProjectDialogs(this); }
  ~TFakeDialogs() override { SetProjectDialogs(nullptr); }
  TFakeDialogs(const TFakeDialogs&) = delete;
  TFakeDialogs& operator=(const TFakeDialogs&) = delete;

  bool EditShockCurve(QWidget*, TRealCollection&) override { return false; }
  // This overload answers as cancelled and is not counted; ParameterCalls covers the one below.
  bool ShowParametersForm(TTemplateParams&, TParamGroups) override { return false; }
  bool ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res, bool) override {
    ++ParameterCalls;
    LastAllowed = Allowed;
    // The callback plays the user: it may change the bike and the result, and what it returns is
    // the form's answer. Without one the form counts as cancelled.
    return Parameters ? Parameters(F, Res) : false;
  }
  bool ShowSagCalculator(TProjectWindow&) override {
    ++SagCalls;
    return SagResult;
  }

  int ParameterCalls = 0;
  TParamGroups LastAllowed;
  std::function<bool(TFrameCalculator&, TTemplateParams&)> Parameters;
  int SagCalls = 0;
  bool SagResult = true;
};

}  // namespace projectwindowtests
