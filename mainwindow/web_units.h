#pragma once
// The start-up steps of the web library: "WebFuncs" makes the library's request component and its
// release frees it; "WebLibMgr" makes the program's page manager and its release frees it.

class TWebLibManager;

void RegisterWebUnits();
// The program's page manager. Outside the program's start-up (a test, a tool) it is made on first use.
TWebLibManager& WebLibManager();
