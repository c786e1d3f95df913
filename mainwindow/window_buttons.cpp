#include "mainwindow/window_buttons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QMetaObject>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

#include "appframe/caption_glyph.h"

namespace {

struct TWindowButton {
  const char* Name;
  int Glyph;  // kind of MakeCaptionButtonGlyph
};
constexpr TWindowButton kButtons[] = {{"sbMinimize1", 2}, {"sbRestore1", 1}, {"sbExit1", 0}};

}  // namespace

QWidget* MakeWindowButtons(QWidget* Parent, QWidget* Window) {
  auto* panel = new QWidget(Parent);
  panel->setObjectName(QStringLiteral("pnExit1"));
  auto* row = new QHBoxLayout(panel);
  row->setSpacing(0);
  for (const TWindowButton& b : kButtons) {
    auto* button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(b.Name));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, Window, [Window, glyph = b.Glyph] {
      if (glyph == 2)
        Window->showMinimized();
      else if (glyph == 1)
        Window->isMaximized() ? Window->showNormal() : Window->showMaximized();
      else  // a posted close, so that the button's click has ended when the window asks its questions
        QMetaObject::invokeMethod(Window, "close", Qt::QueuedConnection);
    });
  }
  panel->hide();
  return panel;
}

void LayoutWindowButtons(QWidget* Panel, int CaptionHeight) {
  const int h = std::max(CaptionHeight * 8 / 10, 8);
  const int margin = std::max(CaptionHeight - h, 0) / 2;
  // The sides grow with the caption, as the buttons do: 2 at the usual 24.
  const int side = std::max(CaptionHeight / 12, 2);
  Panel->layout()->setContentsMargins(side, margin, side, CaptionHeight - h - margin);
  // The panel holds its buttons and margins, whatever their rounding at this caption height.
  Panel->layout()->setSizeConstraint(QLayout::SetFixedSize);
  const int glyph = std::max(h * 7 / 10, 4);
  for (const TWindowButton& b : kButtons) {
    auto* button = Panel->findChild<QToolButton*>(QString::fromLatin1(b.Name));
    button->setText(QString());
    button->setFixedSize(2 * h, h);
    button->setIcon(QIcon(QPixmap::fromImage(MakeCaptionButtonGlyph(b.Glyph, glyph))));
    button->setIconSize(QSize(glyph, glyph));
  }
}
