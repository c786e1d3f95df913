/*
 * Fills the shared size lists and working colour copies at start-up and looks up two program texts
 * on demand. InitQvConst splits the '|'-separated lists and searches the tyre sizes for the
 * default entry. The two text functions read the settings store on each call, trim the value and
 * fall back to the program constant when nothing is left.
 */
#include "foundation/qv_const.h"

#include "foundation/program_constants.h"
#include "foundation/settings_store.h"
#include "geometry/tolerance.h"
#include "geometry/wheel_size.h"

const std::array<const char*, 3> DiscLineDefs{
    "1;15|0|0",
    "6;15|0|7|0;0_1;1|1;1_1.2;1|1.2;1_1.4;1|1.4;1_1.6;1|1.6;1_1.75;1|1.75;1_1.8;0.75|1.8;0.75_1;0.15|",
    "8;15|24|0.3;0.3_0.35;0.8|0.35;0.8_0.42;0.8|0.42;0.8_0.43;0.7|0.43;0.7_0.39;0.2|0.39;0.2_0.31;0.2|"
    "0.31;0.2_0.3;0.3|0.05;0.3_0.1;0.8|0.1;0.8_0.17;0.8|0.17;0.8_0.18;0.7|0.18;0.7_0.14;0.2|"
    "0.14;0.2_0.06;0.2|0.06;0.2_0.05;0.3|0.55;0.3_0.6;0.8|0.6;0.8_0.67;0.8|0.67;0.8_0.68;0.7|"
    "0.68;0.7_0.64;0.2|0.64;0.2_0.56;0.2|0.56;0.2_0.55;0.3|0.8;0.3_0.85;0.8|0.85;0.8_0.92;0.8|"
    "0.92;0.8_0.93;0.7|0.93;0.7_0.89;0.2|0.89;0.2_0.81;0.2|0.81;0.2_0.8;0.3|7|0;0_1;1|1;1_1.2;1|"
    "1.2;1_1.4;1|1.4;1_1.6;1|1.6;1_1.75;1|1.75;1_1.8;0.75|1.8;0.75_1;0.15|"};

namespace {

const QString kTyreSizeList = QStringLiteral(
    "24x2.3|24x2.5|24x2.7|24x3.0|26x1.9|26x2.1|26x2.2|26x2.3|26x2.5|26x2.7|26x3.0|26x4.0|"
    "27x1.9 (650B / 27.5\")|27x2.1 (650B / 27.5\")|27x2.2 (650B / 27.5\")|27x2.3 (650B / 27.5\")|"
    "27x2.5 (650B / 27.5\")|27x2.7 (650B / 27.5\")|27x3.0 (650B / 27.5\")|"
    "29x1.9|29x2.1|29x2.2|29x2.3|29x2.5|29x2.7|29x3.0");

// The '|' is the separator for the split in InitQvConst, so an entry must not contain one, and a
// trailing '|' would add an empty entry.
const QString kShockSizeList = QStringLiteral(
    "152 x 31 (6.0 x 1.25\")|165 x 38 (6.5 x 1.5\")|165 x 40 (metric)|165 x 45 (metric)|185 x 50 (metric)|"
    "190 x 50 (7.5 x 2.0\")|190 x 40 (metric)|190 x 45 (metric)|200 x 50 (7.875 x 2.0\")|"
    "200 x 57 (7.875 x 2.25\")|205 x 60 (metric)|205 x 65 (metric)|210 x 50 (metric)|210 x 55 (metric)|"
    "216 x 63 (8.5 x 2.5\")|222 x 66 (8.75 x 2.6\")|222 x 70 (8.75 x 2.75\")|230 x 60 (metric)|"
    "230 x 65 (metric)|240 x 76 (9.5 x 3.0\")|267 x 89 (10.5 x 3.5\")");

}  // namespace

QString WebLibraryBaseAddress() {
  QString address = SettingsIni()
                        .ReadString(QStringLiteral("WebLibrary"), QStringLiteral("BaseAddress"), QString())
                        .trimmed();
  if (address.isEmpty()) address = ProgramConstant(TProgramConstant::LibraryBaseAddress);
  // Returned before the slash is added; otherwise a missing address would become "/" and no longer
  // test as empty.
  if (address.isEmpty()) return address;
  // Request paths are appended directly.
  if (!address.endsWith(QLatin1Char('/'))) address += QLatin1Char('/');
  return address;
}

QString SupportContact() {
  const QString contact =
      SettingsIni()
          .ReadString(QStringLiteral("Settings"), QStringLiteral("SupportContact"), QString())
          .trimmed();
  return contact.isEmpty() ? ProgramConstant(TProgramConstant::SupportContact) : contact;
}

// Overwrites the working colours, so a later call would drop changes made by the user.
void InitQvConst() {
  GraphColors = StdGraphColors;
  GuestColors = StdGuestColors;
  DecipherProgramConstants();
  TyreSizes = kTyreSizeList.split(QLatin1Char('|'));
  // Index 0 stays in force when no entry matches below.
  DefaultTyreSizeIndex = 0;
  for (qsizetype i = 0; i < TyreSizes.size(); ++i) {
    double size = 0.0;
    double width = 0.0;
    ParseWheelSize(TyreSizes[i], size, width, false);
    // Aims at the entry "27x2.2 (650B / 27.5\")", which stands at index 14. Comparing parsed
    // numbers keeps the search independent of the text in brackets and of the list order.
    if (NearlyEqual(size, 27.0) && NearlyEqual(width, 2.2)) {
      DefaultTyreSizeIndex = static_cast<int>(i);
      break;
    }
  }
  ShockSizes = kShockSizeList.split(QLatin1Char('|'));
  DefaultElemColors = StdElemColors;
}

void ReleaseQvConst() {
  TyreSizes.clear();
}
