/*
 * Moves the program's settings between the settings store and memory. Reading fills TGlobals, the
 * unit settings and a TMainSettings that is handed back for writing, so a value changed at run
 * time reaches the store with the next write. ApplyRenderStartupTry adjusts the render mode that
 * ReadProgramSettings has set, so it belongs after that call and before the first
 * WriteProgramSettings, which stores the Skia version it tests. Recent files and session windows
 * are lists under numbered keys; their writers erase the section first, and their readers depend
 * on that numbering.
 */
#include "mainwindow/program_settings.h"

#include <QDir>
#include <algorithm>
#include <map>

#include "appframe/multi_mon_form.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/drawing_skia.h"
#include "foundation/display_limits.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/length_text.h"
#include "foundation/logger.h"
#include "geometry/display_units.h"
#include "mainwindow/font_value.h"
#include "platform/registry_ini_file.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kFiles = QStringLiteral("Files");
const QString kOpenFiles = QStringLiteral("OpenFiles");
constexpr int kMaxRecentFiles = 10;

// Clamps before narrowing to a byte: with a maxValue of 1 a stored 256 gives 1 and -1 gives 0,
// while the cast alone would turn 256 into 0 and -1 into 255.
std::uint8_t UnitValue(int v, int maxValue) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, maxValue));
}

}  // namespace

// Fills the globals as it goes, so a second call replaces run-time changes with the stored values.
// BackupDir, NumBackupPerFile and RenderQuality fall back to what TGlobals already holds, so a
// missing key leaves them as they were.
TMainSettings ReadProgramSettings(const TRegistryIniFile& ini) {
  TGlobals& g = GlobalSettings();
  TMainSettings s;
  const QString& S = kSettings;
  g.PerpStep = ini.ReadFloat(S, "PerpStep", 20.0);
  g.PerpLen = ini.ReadFloat(S, "PerpLen", 500.0);
  g.CrossSize = ini.ReadFloat(S, "CrossSize", 250.0);
  g.MouseRotateBy = ini.ReadFloat(S, "ElemRotBy", 0.1);
  if (ini.ValueExists(S, "CDeg")) SetDegreeSign(ini.ReadString(S, "CDeg", DegreeSign()));
  s.Monitor = ini.ReadInteger(S, "Monitor", 0);
  g.ReloadOpenedFiles = ini.ReadBool(S, "ReloadOpenedFiles", true);
  g.DistortPolysOnMove = ini.ReadBool(S, "DistortPolysOnMove", true);
  SetLengthDecimals(std::clamp(ini.ReadInteger(S, "CoordDecimalDigits", 1), 0, 1));
  g.MultiLineTabs = ini.ReadBool(S, "MultiLineTabs", true);
  g.ScrollBarExactJump = ini.ReadBool(S, "ExactScrollbars", true);
  g.AnimRate = static_cast<float>(ini.ReadFloat(S, "AnimRate", 0.0));
  ini.ReadInteger(S, "ToolbarPos", 2);  // read, but the tool bar is on top in any case
  s.ToolbarPos = 2;
  g.CommonMouseTravel = ini.ReadBool(S, "CommonMouseTravel", false);
  g.CheckForNewVersion = ini.ReadBool(S, "CheckForNewVersion", true);
  g.OpenDir = ini.ReadString(S, "OpenDir", QString());
  // Noted while OpenDir still is what the store gave; once a folder is filled in, the global no
  // longer tells a first run.
  s.OpenDirWasEmpty = g.OpenDir.isEmpty();
  g.OpenDirTelemetry = ini.ReadString(S, "OpenDirTelemetry", QString());
  g.ExportDir = ini.ReadString(S, "ExportDir", QString());
  g.ImageDir = ini.ReadString(S, "ImageDir", QString());
  g.BackupDir = ini.ReadString(S, "BackupDir", g.BackupDir);
  g.LangExt = ini.ReadString(S, "Lang", QStringLiteral("eng"));
  g.NumBackupPerFile = ini.ReadInteger(S, "BackupsPerFile", g.NumBackupPerFile);
  // Graph options of an earlier read would outlive the settings they came with.
  g.GraphsXOrigoAtSag = false;
  g.GraphOptions.clear();
  g.GraphShowGradients = ini.ReadBool(S, "GraphGradients", true);
  // FontScale serves only as the fallback of the two scales below and is not written by
  // WriteProgramSettings. When it is the only one stored, graph and bike both take its clamped
  // value; a stored FontScaleGraph overrides it for the graph alone.
  const double fontScale = ClampFontScale(ini.ReadFloat(S, "FontScale", 1.0));
  g.FontScaleGraph = static_cast<float>(ClampFontScale(ini.ReadFloat(S, "FontScaleGraph", fontScale)));
  g.FontScaleBike = static_cast<float>(ClampFontScale(ini.ReadFloat(S, "FontScaleBike", fontScale)));
  TMultiMonForm::SetDPIScale(static_cast<float>(ini.ReadFloat(S, "DPIScale", 1.0)));
  g.SyncCogs = ini.ReadBool(S, "SyncCogs", false);
  g.SyncRearTravel = ini.ReadBool(S, "SyncRear", false);
  g.SyncFrontTravel = ini.ReadBool(S, "SyncFront", false);
  g.GraphCrosshairEnabled = ini.ReadBool(S, "GraphCrosshair", false);
  // The clamp comes before the cast, so a stored 7 is cut to 3 instead of becoming a TRenderMode
  // out of range. rmGDI is replaced by rmGR32, and the next write stores the replacement.
  int mode = std::clamp(ini.ReadInteger(S, "RenderMode", static_cast<int>(g.RenderMode)), 0, 3);
  if (mode == rmGDI) mode = rmGR32;
  g.RenderMode = static_cast<TRenderMode>(mode);
  g.GLFailedLastTime = ini.ReadBool(S, "GLFailedLastTime", false);
  g.GLShaderDisabled = ini.ReadBool(S, "GLShaderDisabled", false);
  g.RenderQuality = ini.ReadInteger(S, "RenderQuality", g.RenderQuality);
  // WriteProgramSettings stores RenderModeSetting, not RenderMode, so a later change to RenderMode
  // alone lasts for this run only.
  g.RenderModeSetting = g.RenderMode;
  g.HTTPProxySettings = ini.ReadString(S, "HTTPProxy", QString());
  s.Skin = ini.ReadString(S, "Skin", QString());
  s.LastValuePanelPos = std::clamp(ini.ReadInteger(S, "LastValuePanelPos", 1), 0, 3);
  SetMetricType(static_cast<TMetricType>(UnitValue(ini.ReadInteger(S, "Unit", mtMM), mtM)));
  SetSpringRateUnit(UnitValue(ini.ReadInteger(S, "SpringUnit", 0), 1));
  SetPressureUnit(UnitValue(ini.ReadInteger(S, "PressureUnit", 0), 1));
  SetWeightUnit(UnitValue(ini.ReadInteger(S, "MassUnit", 0), 1));
  SetForceUnit(UnitValue(ini.ReadInteger(S, "ForceUnit", 0), 1));
  s.ActiveWnd = ini.ReadString(S, "ActiveWnd", QString());
  // Without a stored value the default of TMainSettings stands, 15 degrees; a stored 60 becomes
  // 45.
  if (ini.ValueExists(S, "RDAngle"))
    s.RDAngle = std::clamp(ini.ReadFloat(S, "RDAngle", s.RDAngle), -10.0, 45.0);
  if (ini.ValueExists(S, "RDXOffs0"))
    s.RDXOffs0 = std::clamp(ini.ReadFloat(S, "RDXOffs0", s.RDXOffs0), 0.0, 100.0);
  // New bikes and lines without a derailleur take these.
  TFrameCalculator::DefaultRDChainSlope = s.RDAngle;
  TFrameCalculator::DefaultRDCogsXOffs = s.RDXOffs0;
  // A missing value gives 6, which the clamp cuts to 4, the same as the default in TMainSettings;
  // a stored 1 becomes 2.
  s.MaxCurves = std::clamp(ini.ReadInteger(S, "MaxCurves", 6), 2, 4);
  // The binary form is tried first; the text form is looked at only when the value exists but
  // could not be read as bytes.
  if (!FontFromValueBytes(ini.ReadBinaryStream(S, "DrawingFont"), g.DrawingFont) &&
      ini.ValueExists(S, "DrawingFont")) {
    // An older build kept the font as Qt's font text.
    QFont font;
    // Only the family is taken over; size and style stay as g.DrawingFont has them.
    if (font.fromString(ini.ReadString(S, "DrawingFont", QString()))) g.DrawingFont.setFamily(font.family());
  }
  return s;
}

// Pass the TMainSettings that was read at the start: a newly built one would overwrite Skin,
// Monitor and LastValuePanelPos with their defaults. There is no Sync here, unlike in
// ApplyRenderStartupTry.
void WriteProgramSettings(TRegistryIniFile& ini, const TMainSettings& s) {
  const TGlobals& g = GlobalSettings();
  const QString& S = kSettings;
  ini.WriteFloat(S, "PerpStep", g.PerpStep);
  ini.WriteFloat(S, "PerpLen", g.PerpLen);
  ini.WriteFloat(S, "CrossSize", g.CrossSize);
  ini.WriteFloat(S, "ElemRotBy", g.MouseRotateBy);
  ini.WriteBool(S, "ReloadOpenedFiles", g.ReloadOpenedFiles);
  ini.WriteBool(S, "DistortPolysOnMove", g.DistortPolysOnMove);
  ini.WriteInteger(S, "Monitor", s.Monitor);
  ini.WriteInteger(S, "CoordDecimalDigits", LengthDecimals());
  ini.WriteInteger(S, "MaxCurves", s.MaxCurves);
  ini.WriteBool(S, "MultiLineTabs", g.MultiLineTabs);
  ini.WriteBool(S, "ExactScrollbars", g.ScrollBarExactJump);
  ini.WriteFloat(S, "AnimRate", g.AnimRate);
  ini.WriteInteger(S, "ToolbarPos", s.ToolbarPos);
  ini.WriteBool(S, "CommonMouseTravel", g.CommonMouseTravel);
  ini.WriteBool(S, "CheckForNewVersion", g.CheckForNewVersion);
  ini.WriteString(S, "ExportDir", g.ExportDir);
  ini.WriteString(S, "BackupDir", g.BackupDir);
  ini.WriteString(S, "ImageDir", g.ImageDir);
  ini.WriteString(S, "OpenDir", g.OpenDir);
  ini.WriteString(S, "OpenDirTelemetry", g.OpenDirTelemetry);
  ini.WriteString(S, "Lang", g.LangExt);
  ini.WriteInteger(S, "Unit", GetMetricType());
  ini.WriteString(S, "ExeFile", GetExecutablePath());
  ini.WriteString(S, "Version", QStringLiteral("Ombrel"));
  ini.WriteString(S, "HTTPProxy", g.HTTPProxySettings);
  ini.WriteInteger(S, "LastValuePanelPos", s.LastValuePanelPos);
  ini.WriteInteger(S, "SpringUnit", GetSpringRateUnit());
  ini.WriteInteger(S, "PressureUnit", GetPressureUnit());
  ini.WriteInteger(S, "MassUnit", GetWeightUnit());
  ini.WriteInteger(S, "ForceUnit", GetForceUnit());
  ini.WriteBool(S, "GraphGradients", g.GraphShowGradients);
  ini.WriteFloat(S, "FontScaleGraph", g.FontScaleGraph);
  ini.WriteFloat(S, "FontScaleBike", g.FontScaleBike);
  ini.WriteFloat(S, "DPIScale", TMultiMonForm::GetDPIScale());
  ini.WriteString(S, "CDeg", DegreeSign());
  ini.WriteBool(S, "SyncCogs", g.SyncCogs);
  ini.WriteBool(S, "SyncRear", g.SyncRearTravel);
  ini.WriteBool(S, "SyncFront", g.SyncFrontTravel);
  ini.WriteBool(S, "GraphCrosshair", g.GraphCrosshairEnabled);
  ini.WriteInteger(S, "RenderMode", g.RenderModeSetting);
  ini.WriteBool(S, "GLFailedLastTime", g.GLFailedLastTime);
  ini.WriteBool(S, "GLShaderDisabled", g.GLShaderDisabled);
  // Once a version of 1 or more is stored, ApplyRenderStartupTry leaves rmGR32 alone, so a
  // software renderer chosen later is kept.
  ini.WriteInteger(S, "RenderSKIAVersion", TDrawingSKIA::Version());
  ini.WriteInteger(S, "RenderQuality", g.RenderQuality);
  ini.WriteInteger(S, "BackupsPerFile", g.NumBackupPerFile);
  WriteFontValue(ini, S, "DrawingFont", g.DrawingFont);
  ini.WriteString(S, "Skin", s.Skin);
}

void ApplyRenderStartupTry(TRegistryIniFile& ini) {
  TGlobals& g = GlobalSettings();
  // Only the mark is stored, not the mode. If the run ends before the next WriteProgramSettings,
  // the following start finds the mark and keeps the mode that the store holds. Setting rmOGL also
  // makes the Skia test below fail in this run.
  if (ini.ReadInteger(kSettings, "GL_VERSION_FORCE_TRY", 0) < 1) {
    g.RenderMode = rmOGL;
    g.RenderModeSetting = rmOGL;
    ini.WriteInteger(kSettings, "GL_VERSION_FORCE_TRY", 1);
    ini.Sync();
  }
  // A stored software renderer moves to Skia once, when Skia first comes with the program.
  if (g.RenderMode == rmGR32 && ini.ReadInteger(kSettings, "RenderSKIAVersion", 0) < 1) {
    GetLogger()->Log(QStringLiteral("Trying SKIA over software renderer."));
    ini.WriteInteger(kSettings, "RenderSKIAVersion", TDrawingSKIA::Version());
    ini.Sync();
    g.RenderMode = rmSKIA;
    g.RenderModeSetting = rmSKIA;
  }
}

QStringList ReadRecentFiles(const TRegistryIniFile& ini) {
  QStringList files;
  for (int i = 1; i <= kMaxRecentFiles; ++i) {
    const QString v = ini.ReadString(kFiles, QString::number(i), QString());
    // A gap ends the list: with "1", "2" and "4" stored, two files come back.
    if (v.isEmpty()) break;
    files << v;
  }
  return files;
}

void WriteRecentFiles(TRegistryIniFile& ini, const QStringList& files) {
  // Without the erase, a list that shrank from 5 files to 3 would leave "4" and "5" behind, and
  // ReadRecentFiles would return them as well.
  ini.EraseSection(kFiles);
  for (int i = 0; i < files.size() && i < kMaxRecentFiles; ++i)
    ini.WriteString(kFiles, QString::number(i + 1), files[i]);
}

void WriteOpenFiles(TRegistryIniFile& ini, const std::vector<TOpenFileEntry>& windows, bool LoadingProject,
                    const QString& ActiveWnd) {
  // This also drops the "ws_" lines of the previous write, so a write during loading leaves the
  // windows without stored settings.
  ini.EraseSection(kOpenFiles);
  int n = 0;
  for (const TOpenFileEntry& w : windows) {
    if (w.FileName.trimmed().isEmpty()) continue;
    const QRect& b = w.Bounds;
    // The file name has to be the last argument: each arg call replaces the lowest marker left, so
    // a "%1" inside a name is not taken for one. Bounds of 10, 20, 800, 600 and the file a.qvk
    // give "[10 20 800 600]a.qvk".
    ini.WriteString(kOpenFiles, QString::number(n),
                    QStringLiteral("[%1 %2 %3 %4]%5")
                        .arg(b.left())
                        .arg(b.top())
                        .arg(b.width())
                        .arg(b.height())
                        .arg(w.FileName));
    if (!LoadingProject) ini.WriteString(kOpenFiles, QStringLiteral("ws_%1").arg(n), w.WindowSettings);
    // Counts only the windows written, so an unnamed one leaves no hole: with the second of three
    // unnamed, the keys are "0" and "1".
    ++n;
  }
  ini.WriteString(kSettings, "ActiveWnd", ActiveWnd);
}

std::vector<TReloadItem> ReadFilesToReload(const TRegistryIniFile& ini, int MaxFiles) {
  // Both kinds of value are gathered first and paired afterwards, so their order in the section
  // does not matter. The map sorts by number and puts 10 after 9, where sorted text would put it
  // before 2.
  std::map<int, TReloadItem> byNumber;
  std::map<int, QString> settings;
  for (const QString& name : ini.ReadSection(kOpenFiles)) {
    const QString value = ini.ReadString(kOpenFiles, name, QString());
    if (name.startsWith(QStringLiteral("ws_"), Qt::CaseInsensitive)) {
      bool ok = false;
      // "ws_7" gives 7; a name without a readable number after the prefix counts as 0.
      const int i = name.mid(3, 2).toInt(&ok);
      settings[ok ? i : 0] = value;
      continue;
    }
    bool ok = false;
    const int i = name.toInt(&ok);
    // Other names and blank values are passed over. The text keeps its bounds prefix, which is not
    // taken apart here.
    if (ok && !value.trimmed().isEmpty()) byNumber[i].Text = value;
  }
  std::vector<TReloadItem> items;
  for (auto& [i, item] : byNumber) {
    // The limit counts files, not key numbers: with 0, 3 and 8 stored and a MaxFiles of 2, the
    // files of 0 and 3 come back. A limit of 0 or less gives an empty list.
    if (static_cast<int>(items.size()) >= MaxFiles) break;
    if (auto it = settings.find(i); it != settings.end()) item.WindowSettings = it->second;
    items.push_back(item);
  }
  return items;
}
