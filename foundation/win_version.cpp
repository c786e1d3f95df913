#include "foundation/win_version.h"

#include "foundation/enum_helper.h"
#include "foundation/logger.h"

namespace {
// The version the program behaves as on Linux: a current desktop with every newer look and size.
constexpr int kMajor = 10;
constexpr int kMinor = 0;
}  // namespace

TWinVersion WinVersionOf(int major, int minor) {
  if (major < 5) return wvOld;
  if (major == 5) return wvWinXP;
  if (major == 6) return minor <= 1 ? wvWinVista_7 : wvWin8_x;
  if (major <= 9) return wvWinVista_7;
  if (major == 10) return wvWin10;
  return wvLaterUnknown;
}

TWinVersion GetWinVersion() {
  return WinVersionOf(kMajor, kMinor);
}

int GetWinVersionNumber() {
  return kMajor * 100 + kMinor;
}

void LogWinVersion() {
  GetLogger()->Log(llDebug, QStringLiteral("winver init start"));
  GetLogger()->Log(llInfo, TEnum::NameOf(GetWinVersion(), true));
  GetLogger()->Log(llDebug, QStringLiteral("winver init end"));
}
