#pragma once
// Which control of the program settings dialog shows which setting, in one table: how the setting
// reads into the control and how the control's value is stored back. Rows without a store act at
// once in the dialog (language, skin, font, proxy tick) and are only shown from here.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/qv_const.h"

enum TSettingControl : std::uint8_t {
  scCheck,        // a tick; bool
  scList,         // a drop-down list; the entry index
  scPercentList,  // a list of percentages; the factor (1.25 for "125%")
  scLength,       // a length edit in the user's unit; mm
  scWhole,        // a whole-number edit; int
  scText,         // a text edit; QString
  scFontButton    // a button showing a font name; QString
};

// What the rows need beyond the program-wide settings.
struct TSettingsTarget {
  QStringList LanguageCodes;  // in the order of the language list
  QStringList SkinNames;      // the skin list's entries after "None"
  int* MaxCurves = nullptr;   // curves per diagram, kept by the main window
};

// When Close stores a row: a hidden or disabled control still holds its setting (a hidden tick
// shows its setting's fixed value), except where the row says otherwise.
enum TStoreRule : std::uint8_t { srAlways, srWhenVisible, srWhenEnabled };

struct TSettingRow {
  const char* Control;  // object name of the control
  TSettingControl Kind;
  std::function<QVariant()> Read;
  std::function<void(const QVariant&)> Store;  // empty: the control acts at once
  TStoreRule When = srAlways;
  // A typed number's range (mm for lengths; none when Hi is not above Lo) and the label that names
  // it. Limit: a number outside is taken at the nearest end with a note; else it is refused.
  const char* Label = nullptr;
  double Lo = 0;
  double Hi = 0;
  bool Limit = false;
};

std::vector<TSettingRow> SettingRows(const TSettingsTarget& Target);

// The entry of the render list for a mode: 0 for the raster modes, 1 OpenGL, 2 Skia; and back.
int RenderModeEntry(TRenderMode m);
TRenderMode RenderModeOfEntry(int Entry);
// The skin name as listed: the text from "(internal)" on cut off, trimmed.
QString ListedSkinName(const QString& SkinName);
