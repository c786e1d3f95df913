/*
 * Turns clicks on two stacked, auto-repeating arrow buttons into a position kept within a range.
 * Both buttons go through Step, which stores the new position before it emits Clicked, so a slot
 * can already read it; SetPosition and SetRange change it silently.
 */
#include "dialogs/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "appframe/dpi_aware_form.h"

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), fUp(new QToolButton(this)), fDown(new QToolButton(this)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  for (auto [b, name, arrow] :
       {std::tuple{fUp, "Up", Qt::UpArrow}, std::tuple{fDown, "Down", Qt::DownArrow}}) {
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    SetDesignFixedSize(b, QSize(16, 11));
    b->setFocusPolicy(Qt::NoFocus);
    box->addWidget(b);
  }
  connect(fUp, &QToolButton::clicked, this, [this] { Step(1); });
  connect(fDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::SetRange(int Min, int Max) {
  fMin = Min;
  fMax = std::max(Min, Max);
  fPosition = std::clamp(fPosition, fMin, fMax);
}

void TUpDown::SetPosition(int P) {
  fPosition = std::clamp(P, fMin, fMax);
}

void TUpDown::Step(int d) {
  const int p = std::clamp(fPosition + d, fMin, fMax);
  // At either end the clamp gives the old position back and no signal goes out: Up at 100 in 0 to
  // 100 does nothing.
  if (p == fPosition) return;
  fPosition = p;
  emit Clicked(d);
}
