/*
 * Builds the table that ties the dialog's controls to the program settings, each row pairing a
 * reader with a store where there is one. Small helpers make the common kinds of row or adjust a
 * finished one, and SettingRows joins them. The lambdas touch the settings only when called, so a
 * row gives the value of that moment, not of the table's making. The cancel code keeps the values
 * read and stores them back by position in a newly built table, so the order of rows must be the
 * same on each call.
 */
#include "mainwindow/settings_table.h"

#include <algorithm>
#include <type_traits>

#include "appframe/multi_mon_form.h"
#include "appframe/skin.h"
#include "foundation/globals.h"
#include "foundation/length_text.h"
#include "geometry/display_units.h"
#include "mainwindow/http_get.h"
#include "mainwindow/proxy_settings.h"
#include "platform/secret_store.h"

namespace {

TRenderMode& RenderModeSetting() {
  return GlobalSettings().RenderModeSetting;
}

// The member pointer is captured rather than a reference to the field, so both lambdas go through
// GlobalSettings() anew at each call.
TSettingRow Tick(const char* control, bool TGlobals::*member) {
  return {control, scCheck, [member] { return QVariant(GlobalSettings().*member); },
          [member](const QVariant& v) { GlobalSettings().*member = v.toBool(); }};
}

// The value passes through unchanged in millimetres and the store does not check it; a range has
// to be added with Ranged.
TSettingRow Length(const char* control, double TGlobals::*member) {
  return {control, scLength, [member] { return QVariant(GlobalSettings().*member); },
          [member](const QVariant& v) { GlobalSettings().*member = v.toDouble(); }};
}

// The entry is clamped before the cast: a list with nothing chosen gives -1, which would become
// 255 as a byte, but is stored as 0.
TSettingRow Unit(const char* control, std::uint8_t (*get)(), void (*set)(std::uint8_t)) {
  return {control, scList, [get] { return QVariant(int(get())); },
          [set](const QVariant& v) { set(static_cast<std::uint8_t>(std::clamp(v.toInt(), 0, 1))); }};
}

// Only records the range for whoever reads the control. The row's own Store is not wrapped, so a
// store that must hold its limits clamps by itself, as those of the whole-number rows do.
TSettingRow Ranged(TSettingRow Row, const char* Label, double Lo, double Hi, bool Limit) {
  Row.Label = Label;
  Row.Lo = Lo;
  Row.Hi = Hi;
  Row.Limit = Limit;
  return Row;
}

TSettingRow WhenVisible(TSettingRow Row) {
  Row.When = srWhenVisible;
  return Row;
}

// The field function returns a reference to one member of the proxy settings and is generic
// because the reader calls it on a const copy and the store on a changeable one. The store fetches
// the whole structure, replaces that one member and sets the structure again, so rows stored one
// after another keep each other's values.
template <typename F>
TSettingRow Proxy(const char* control, TSettingControl kind, F field) {
  return {control, kind,
          [field] {
            const THTTPProxy p = THTTPGet::ProxySettings();
            return QVariant(field(p));
          },
          [field](const QVariant& v) {
            THTTPProxy p = THTTPGet::ProxySettings();
            // The decltype is a reference type; it is stripped to the plain type that QVariant can
            // convert to.
            field(p) = v.value<std::remove_cvref_t<decltype(field(p))>>();
            THTTPGet::SetProxySettings(p);
          }};
}

}  // namespace

// Not an exact inverse of RenderModeOfEntry: a mode other than rmOGL and rmSKIA gives 0, and 0
// comes back as rmGR32. Cancel still restores the exact mode, because it assigns the whole of the
// global settings after storing the rows.
int RenderModeEntry(TRenderMode m) {
  return m == rmOGL ? 1 : m == rmSKIA ? 2 : 0;
}

TRenderMode RenderModeOfEntry(int Entry) {
  return Entry == 1 ? rmOGL : Entry == 2 ? rmSKIA : rmGR32;
}

// For "Topaz (internal)" the mark is found at 6, the left part is "Topaz " and trimming gives
// "Topaz". A name without the mark is only trimmed.
QString ListedSkinName(const QString& SkinName) {
  const qsizetype at = SkinName.indexOf(QStringLiteral("(internal)"));
  return (at >= 0 ? SkinName.left(at) : SkinName).trimmed();
}

// The lists are captured by value, so the rows may outlive Target. MaxCurves is captured as a
// pointer, so the number it points to must live as long as the rows are used.
std::vector<TSettingRow> SettingRows(const TSettingsTarget& Target) {
  const QStringList codes = Target.LanguageCodes;
  const QStringList skins = Target.SkinNames;
  int* maxCurves = Target.MaxCurves;
  return {
      {"cbLang", scList,
       [codes] {
         // The first entry when the code is not listed.
         for (qsizetype k = 0; k < codes.size(); ++k)
           if (codes[k].compare(GlobalSettings().LangExt, Qt::CaseInsensitive) == 0) return QVariant(int(k));
         return QVariant(0);
       },
       nullptr},
      {"cbSkins", scList,
       [skins] {
         if (!IsSkinActive()) return QVariant(0);
         // indexOf counts from 0 and gives -1 for a missing name, so adding 1 puts the first skin
         // at entry 1, after "None", and shows an unlisted skin as "None".
         return QVariant(int(skins.indexOf(ListedSkinName(GetActiveSkinName())) + 1));
       },
       nullptr},
      {"cbRenderMode", scList, [] { return QVariant(RenderModeEntry(RenderModeSetting())); },
       [](const QVariant& v) { RenderModeSetting() = RenderModeOfEntry(v.toInt()); }},
      {"cbGLQuality", scList, [] { return QVariant(std::clamp(GlobalSettings().RenderQuality, 0, 2)); },
       [](const QVariant& v) { GlobalSettings().RenderQuality = std::clamp(v.toInt(), 0, 2); },
       srWhenEnabled},
      {"sbFont", scFontButton, [] { return QVariant(GlobalSettings().DrawingFont.family()); }, nullptr},
      {"cbFontSizeGraph", scPercentList, [] { return QVariant(double(GlobalSettings().FontScaleGraph)); },
       [](const QVariant& v) { GlobalSettings().FontScaleGraph = v.toFloat(); }},
      {"cbFontSizeBike", scPercentList, [] { return QVariant(double(GlobalSettings().FontScaleBike)); },
       [](const QVariant& v) { GlobalSettings().FontScaleBike = v.toFloat(); }},
      {"cbScreenDPI", scPercentList, [] { return QVariant(double(TMultiMonForm::GetDPIScale())); },
       [](const QVariant& v) { TMultiMonForm::SetDPIScale(v.toFloat()); }},
      // Marks at every travel millimetre up to a step beyond any bike's travel; marks and crosses
      // from a millimetre up to several bike lengths.
      Ranged(Length("InchEdit1", &TGlobals::PerpStep), "lbPerpStep", 1, 200, false),
      Ranged(Length("InchEdit2", &TGlobals::PerpLen), "lbPerpLen", 1, 5000, false),
      Ranged(Length("InchEdit3", &TGlobals::CrossSize), "lbCrossSize", 1, 1000, false),
      {"cbUnit", scList, [] { return QVariant(int(GetMetricType())); },
       [](const QVariant& v) {
         // Clamped before the cast so that the enum gets a value from 0 to mtM; -1 from an empty
         // choice becomes 0.
         SetMetricType(static_cast<TMetricType>(std::clamp(v.toInt(), 0, int(mtM))));
       }},
      Unit("cbMassUnit", GetWeightUnit, SetWeightUnit),
      Unit("cbForceUnit", GetForceUnit, SetForceUnit),
      Unit("cbPressUnit", GetPressureUnit, SetPressureUnit),
      Unit("cbShockUnit", GetSpringRateUnit, SetSpringRateUnit),
      {"eDegChar", scText, [] { return QVariant(DegreeSign()); },
       [](const QVariant& v) { SetDegreeSign(v.toString().isEmpty() ? QStringLiteral(" ") : v.toString()); }},
      Ranged({"EditWithButtons1", scWhole, [] { return QVariant(LengthDecimals()); },
              [](const QVariant& v) { SetLengthDecimals(std::clamp(v.toInt(), 0, 1)); }},
             "lbCoordDecimals", 0, 1, true),
      Ranged({"EditWithButtons2", scWhole, [maxCurves] { return QVariant(maxCurves ? *maxCurves : 4); },
              [maxCurves](const QVariant& v) {
                // Without a target the row reads as 4 and stores nothing. Otherwise 1 is stored as
                // 2 and 9 as 4, whatever the edit let through.
                if (maxCurves) *maxCurves = std::clamp(v.toInt(), 2, 4);
              }},
             "lbMaxCurves", 2, 4, true),
      Tick("cbReloadFiles", &TGlobals::ReloadOpenedFiles),
      Tick("cbTravelOneBtn", &TGlobals::CommonMouseTravel),
      Tick("cbCheckUpdate", &TGlobals::CheckForNewVersion),
      Tick("cbShowGradients", &TGlobals::GraphShowGradients),
      Tick("cbGraphOrigoSag", &TGlobals::GraphsXOrigoAtSag),
      Tick("cbScrollbarsExact", &TGlobals::ScrollBarExactJump),
      Tick("cbMultiline", &TGlobals::MultiLineTabs),
      WhenVisible(Tick("cbGraphCrossHair", &TGlobals::GraphCrosshairEnabled)),
      {"cbProxy", scCheck, [] { return QVariant(THTTPGet::ProxySettings().Enabled); }, nullptr},
      Proxy(
          "eProxyServer", scText, [](auto& p) -> auto& { return p.Server; }),
      Proxy(
          "eProxyPort", scWhole, [](auto& p) -> auto& { return p.Port; }),
      Proxy(
          "eProxyUser", scText, [](auto& p) -> auto& { return p.User; }),
      // The password is read from the keyring only while the proxy is on.
      {"eProxyPswd", scText,
       [] {
         return QVariant(THTTPGet::ProxySettings().Enabled ? ProxyPassword(GetSecretStore())
                                                           : THTTPGet::ProxySettings().Password);
       },
       [](const QVariant& v) {
         THTTPProxy p = THTTPGet::ProxySettings();
         p.Password = v.toString();
         THTTPGet::SetProxySettings(p);
       }},
  };
}
