#pragma once
// The generation of the operating system, as the program's look and behaviour choices know them.
// Linux is a current desktop: it answers as the newest known generation.

enum TWinVersion { wvOld, wvWinXP, wvWinVista_7, wvWin8_x, wvWin10, wvLaterUnknown };

// The generation for a system version major.minor.
TWinVersion WinVersionOf(int major, int minor);
TWinVersion GetWinVersion();
// major * 100 + minor of the version GetWinVersion() stands for.
int GetWinVersionNumber();
// The load-time lines of the version unit ("winver init start", the generation's name, "winver init
// end"); run by RegisterFoundationUnits, so that they are the first lines after the log's header.
void LogWinVersion();
