#pragma once
// Registration of the start-up steps of the foundation and geometry libraries (one unit at link
// time). The main block calls it once, before the other libraries' registration functions and
// before UnitInitStartup().

void RegisterFoundationUnits();
