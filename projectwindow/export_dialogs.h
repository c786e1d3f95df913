#pragma once
// The export kinds of the project window's export menu and the way to the export dialog, which
// lives above the project window: the main window sets it while it lives. Without it (tools, the
// project window's own tests) an export says so and does nothing.

class TFrameCalculator;
class TProjectWindow;

// The kinds of the export dialog, numbered as the menu hands them over.
enum TDataExportFormat { sfNone, sfImage, sfMovie, sfText, sfDXF, sfSVG };

class TExportDialogs {
 public:
  virtual ~TExportDialogs() = default;
  // Opens the export dialog for the window's bike with the page of Format.
  virtual void ShowExport(TProjectWindow& Wnd, TDataExportFormat Format) = 0;
};

TExportDialogs* GetExportDialogs();
void SetExportDialogs(TExportDialogs* Dialogs);
// Warns and gives true when Bike may not be exported as Format: values of a bike whose author hid
// them (the author may), or a bike whose calculation failed.
bool ExportRefused(const TFrameCalculator& Bike, TDataExportFormat Format);
// Opens the export dialog of Format for W, or says why not.
void bExportClick(TProjectWindow& W, TDataExportFormat Format);
