/*
 * Checks each handle move with CanResize, then either records the new sizes and reports them
 * through Moved or restores the last accepted ones.
 */
#include "projectwindow/limited_splitter.h"

TLimitedSplitter::TLimitedSplitter(Qt::Orientation Orientation, QWidget* Parent)
    : QSplitter(Orientation, Parent) {
  connect(this, &QSplitter::splitterMoved, this, [this](int, int Handle) { HandleMoved(Handle); });
}

int TLimitedSplitter::PaneSize(int Handle) const {
  const QList<int> s = sizes();
  if (Handle <= 0 || Handle >= s.size()) return 0;
  // The last handle of more than two panes governs the pane after it.
  const int pane = (Handle == s.size() - 1 && s.size() > 2) ? Handle : Handle - 1;
  return s[pane];
}

void TLimitedSplitter::HandleMoved(int Handle) {
  if (CanResize && !CanResize(Handle, PaneSize(Handle))) {
    // Sizes recorded for another number of panes are not restored.
    if (fAccepted.size() == count()) {
      // Keeps the restoring from being handled as another move.
      const QSignalBlocker block(this);
      setSizes(fAccepted);
    }
    return;
  }
  fAccepted = sizes();
  if (Moved) Moved(Handle);
}

void TLimitedSplitter::resizeEvent(QResizeEvent* e) {
  QSplitter::resizeEvent(e);
  Remember();
}
