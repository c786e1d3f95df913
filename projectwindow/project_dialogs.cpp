/*
 * Keeps one process-wide pointer to the dialogs and never deletes it.
 */
#include "projectwindow/project_dialogs.h"

namespace {
TProjectDialogs* gDialogs = nullptr;
}

TProjectDialogs* GetProjectDialogs() { return gDialogs; }

void SetProjectDialogs(TProjectDialogs* Dialogs) { gDialogs = Dialogs; }
