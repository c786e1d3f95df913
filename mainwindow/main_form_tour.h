#pragma once
// The main window's side of the guided tour and of the web library window: the tour's start from
// the idle passes, the "Show Tips" command, the project window's tour, and the "Web library" entry.

#include <functional>

class QWidget;
class TMainForm1;

// Idle passes after the start-up: the new-tour question once, then the main window's own tour.
void MainFormTourIdle(TMainForm1* Form);
// "Show Tips": the main window's tour, and the active project window's behind it.
void MainFormShowTips(TMainForm1* Form);
// The project window's tour, started when allowed; queued behind a tour that shows. The project
// window's background task calls this for "prjform".
void AutoStartProjectTour(QWidget* ProjectWindow);

// The window that shows the web library; the program sets it (the browser lives in a library of
// its own). Without it, or without a library server, the "Web library" entry does nothing.
using TWebLibraryWindowFunc = std::function<void(QWidget* Parent)>;
void SetWebLibraryWindowFunc(TWebLibraryWindowFunc Func);
bool WebLibraryWindowAvailable();
void MainFormWebLibrary(TMainForm1* Form);
