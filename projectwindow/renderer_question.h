#pragma once
// The question after OpenGL errors: switch to software drawing (stored, then a restart), ignore
// the errors in this window, or send a bug report and be asked again without that choice.

#include <QString>
#include <functional>

struct TRendererQuestion {
  // Shows Text with the comma-separated custom Buttons; the index of the button chosen, -1 for
  // none.
  std::function<int(const QString& Text, const QString& Buttons)> Ask;
  // Stores the raster back-end as the choice for the next start and restarts the program.
  std::function<void()> UseSoftwareAndRestart;
  std::function<void()> SendReport;
};

// The dialog the project windows ask with; none: the message service. For tests.
using TRendererQuestionDialog = std::function<int(const QString& Text, const QString& Buttons)>;
void SetRendererQuestionDialog(TRendererQuestionDialog Dialog);
const TRendererQuestionDialog& RendererQuestionDialog();

// Asks while GLError is 3 and the window does not ignore its errors; GLError is 4 while asking.
void AskForSoftwareRenderer(int& GLError, bool& GLErrorIgnore, const TRendererQuestion& Q);
