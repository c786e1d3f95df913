// Cancel and Escape leave the program as the dialog found it: the settings that acted at once while
// it was open (language, skin, length unit with everything it stored, proxy tick, font, backup
// folder) are put back, so that nothing of a cancelled showing is used or saved later.

#include <vector>

#include "appframe/skin.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "mainwindow/http_get.h"
#include "mainwindow/settings_form.h"

struct TSettingsForm::TShownState {
  TGlobals Globals;
  std::vector<QVariant> Rows;  // each row's setting, in the order of the table
  bool SkinActive = false;
  QString SkinName;
  THTTPProxy Proxy;
};

void TSettingsForm::TakeShownState() {
  auto s = std::make_shared<TShownState>();
  s->Globals = GlobalSettings();
  for (const TSettingRow& r : SettingRows(fTarget)) s->Rows.push_back(r.Read());
  s->SkinActive = IsSkinActive();
  s->SkinName = GetActiveSkinName();
  s->Proxy = THTTPGet::ProxySettings();
  fShown = std::move(s);
}

void TSettingsForm::RestoreShownState() {
  if (!fShown) return;
  const TShownState& s = *fShown;
  const std::vector<TSettingRow> rows = SettingRows(fTarget);
  const float scale = TMultiMonForm::GetDPIScale();
  const TMetricType unit = GetMetricType();
  for (size_t i = 0; i < rows.size() && i < s.Rows.size(); ++i)
    if (rows[i].Store) rows[i].Store(s.Rows[i]);
  GlobalSettings() = s.Globals;
  THTTPGet::SetProxySettings(s.Proxy);
  if (!GetLanguageHandler()->SameLangID(s.Globals.LangExt)) InitLanguage(s.Globals.LangExt);
  if (IsSkinActive() != s.SkinActive || (s.SkinActive && GetActiveSkinName() != s.SkinName))
    SetSkin(s.SkinActive, s.SkinName);
  if (TMultiMonForm::GetDPIScale() != scale) RefreshDPIForAllForms();
  fShown.reset();
  if (GetMetricType() != unit && UnitsChanged) UnitsChanged();
}

void TSettingsForm::done(int Result) {
  if (Result == Rejected) RestoreShownState();
  fShown.reset();
  TBaseForm::done(Result);
}
