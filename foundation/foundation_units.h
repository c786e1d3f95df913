#pragma once
// Registration of the start-up steps of the foundation and geometry libraries, in the order in
// which their units load. The main block calls both once, before UnitInitStartup().

// "Config", "Globals", "qvmath", "PtIndex" and "CollPoints": the first units to load.
void RegisterFoundationUnits();
// "QvConst", "Log" (put at the front) and "madExc": they load after the icon library, the idle
// manager, the form scaling, the brand's logos and the bike model's tables.
void RegisterFoundationLateUnits();
// The very end of the process, after the release steps: the registry is emptied and the log's
// file name cleared, so that nothing made afterwards starts a log file afresh.
void FinalizeFoundationUnits();
