#pragma once
// Registration of the start-up steps of the foundation and geometry libraries (one unit at link
// time). The main block calls it once, before the other libraries' registration functions and
// before UnitInitStartup().

void RegisterFoundationUnits();
// The very end of the process, after the release steps: the registry is emptied and the log's
// file name cleared, so that nothing made afterwards starts a log file afresh.
void FinalizeFoundationUnits();
