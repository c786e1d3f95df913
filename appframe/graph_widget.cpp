/*
 * Keeps the plot as a cached image and draws it anew only when it is marked dirty or its pixel
 * size changed; other repaints just copy the image. Mouse events are turned into picture pixels
 * and handed to the plot, whose reply decides the cursor, hint, link and redraw. A reply with
 * Result set marks the picture dirty before the matching signal goes out, so the new drawing comes
 * with a later paint event.
 */
#include "appframe/graph_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "appframe/hint_window2.h"
#include "foundation/folders.h"
#include "foundation/logger.h"

TGraphWidget::TGraphWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);  // hints follow the mouse without a button held
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphWidget::SetGraph(TGraphDraw* graph) {
  fGraph = graph;
  fPlotArea = QRect();  // known again once the new picture is painted
  // The plot answers the cursor while the mouse moves; an empty area shows the hand at once.
  if (!fGraph) setCursor(Qt::PointingHandCursor);
  Redraw();
}

void TGraphWidget::Redraw() {
  fDirty = true;
  update();
}

void TGraphWidget::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  // Rounded to whole device pixels: 301 x 200 at ratio 1.5 gives 451.5 x 300, so a 452 x 300
  // image.
  const QSize size = (QSizeF(width(), height()) * dpr).toSize();
  const bool anew = fDirty || fPicture.size() != size;
  if (anew) {
    if (fPicture.size() != size) fPicture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // The plot draws in device pixels, its texts as large as the ratio makes the widgets.
    fPicture.setDevicePixelRatio(dpr);
    fPicture.fill(Qt::white);
    fPlotArea = QRect();
    if (fGraph && !size.isEmpty()) {
      try {
        fGraph->Draw(fPicture, false);
        // The plot reports its area in device pixels; dividing by the ratio gives widget
        // coordinates, so x 100 and width 600 at ratio 2 become 50 and 300.
        const QRect a = fGraph->LastDrawAreaRect();
        if (!a.isEmpty())
          fPlotArea = QRectF(a.x() / dpr, a.y() / dpr, a.width() / dpr, a.height() / dpr).toRect();
      } catch (const std::exception& e) {
        GetLogger()->Log(e, QStringLiteral("TGraphWidget.paintEvent"));
        // Wipes whatever was half drawn before the exception; fPlotArea stays empty unless it was
        // already set.
        fPicture.fill(Qt::white);
      }
    }
    fPicture.setDevicePixelRatio(dpr);
    // Cleared after a failed drawing too, so a plot that throws is tried again only on the next
    // Redraw or size change, not at every repaint.
    fDirty = false;
  }
  QPainter(this).drawImage(0, 0, fPicture);
  if (anew) emit Painted();
}

void TGraphWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Redraw();
}

QPoint TGraphWidget::PicturePos(const QMouseEvent* e) const {
  return (e->position() * devicePixelRatioF()).toPoint();
}

void TGraphWidget::Apply(const TGraphMouseReply& reply, const QMouseEvent* e) {
  setCursor(reply.Cursor);
  if (reply.Hint.isEmpty()) {
    THintWindow2::HideText();
  } else {
    // The reply is const and replace works in place, hence the copy.
    QString hint = reply.Hint;
    THintWindow2::ShowText(e->globalPosition().toPoint(), hint.replace(QLatin1Char('\r'), QLatin1Char('\n')),
                           this);
  }
  if (!reply.OpenURL.isEmpty()) ShellOpen(reply.OpenURL);
}

void TGraphWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!fGraph) {
    setCursor(Qt::PointingHandCursor);
    return;
  }
  const QPoint p = PicturePos(e);
  const TGraphMouseReply reply = fGraph->HandleMouseMove(p.x(), p.y(), e->modifiers());
  Apply(reply, e);
  if (!reply.Result) return;
  Redraw();
  emit PointMoved();
}

void TGraphWidget::mousePressEvent(QMouseEvent* e) {
  if (!fGraph) return;
  const QPoint p = PicturePos(e);
  fGraph->HandleMouseDown(p.x(), p.y(), e->button(), e->modifiers());
}

void TGraphWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!fGraph) return;
  const QPoint p = PicturePos(e);
  // Only the link and Result of this reply are used; cursor and hint wait for the next mouse move.
  const TGraphMouseReply reply = fGraph->HandleMouseUp(p.x(), p.y(), e->button(), e->modifiers());
  if (!reply.OpenURL.isEmpty()) ShellOpen(reply.OpenURL);
  if (!reply.Result) return;
  Redraw();
  emit PointReleased();
}

void TGraphWidget::leaveEvent(QEvent* e) {
  THintWindow2::HideText();
  QWidget::leaveEvent(e);
}
