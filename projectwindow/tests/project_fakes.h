#pragma once
// Stand-ins for the main window's side of a project window and for its dialogs, recording what
// the window asked of them.

#include <QStringList>
#include <functional>

#include "foundation/globals.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_window.h"
#include "projectwindow/project_window_host.h"

namespace projectwindowtests {

class TFakeHost : public TProjectWindowHost {
 public:
  TFakeHost() { SetProjectWindowHost(this); }
  ~TFakeHost() override { SetProjectWindowHost(nullptr); }
  TFakeHost(const TFakeHost&) = delete;
  TFakeHost& operator=(const TFakeHost&) = delete;

  void Open() override {
    Calls << (GlobalSettings().UseSimpleOpenForm ? QStringLiteral("Open simple") : QStringLiteral("Open"));
    if (OnOpen) OnOpen();
  }
  void New() override { Calls << QStringLiteral("New"); }
  void Settings() override { Calls << QStringLiteral("Settings"); }
  bool CheckWindowCount() override { return MayOpen; }
  void LoadStringList(const QStringList& SL, bool FromTemplate) override {
    Calls << QStringLiteral("LoadStringList");
    Loaded = SL;
    LoadedFromTemplate = FromTemplate;
  }
  void CloseProject(TProjectWindow&) override { Calls << QStringLiteral("CloseProject"); }

  QStringList Calls;
  QStringList Loaded;
  bool LoadedFromTemplate = true;
  bool MayOpen = true;
  std::function<void()> OnOpen;
};

class TFakeDialogs : public TProjectDialogs {
 public:
  TFakeDialogs() { SetProjectDialogs(this); }
  ~TFakeDialogs() override { SetProjectDialogs(nullptr); }
  TFakeDialogs(const TFakeDialogs&) = delete;
  TFakeDialogs& operator=(const TFakeDialogs&) = delete;

  bool EditShockCurve(QWidget*, TRealCollection&) override { return false; }
  bool ShowParametersForm(TTemplateParams&, TParamGroups) override { return false; }
  bool ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res, bool) override {
    ++ParameterCalls;
    LastAllowed = Allowed;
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
