#pragma once
// The window control that shows a plot: it paints the plot's picture at its own size, forwards the
// mouse to the plot and carries out what the plot answers (hint, cursor, redraw, opening the
// watermark link). All plotting and mouse logic lives in the plot itself.

#include <QImage>
#include <QWidget>

#include "drawing/graph_draw.h"

class TGraphWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TGraphWidget(QWidget* parent = nullptr);

  // The plot shown; not owned: the owner sets none before the plot goes.
  void SetGraph(TGraphDraw* graph);
  TGraphDraw* Graph() const { return fGraph; }
  // The picture is painted anew at the next paint event; requests in between add nothing.
  void Redraw();
  // The last painted picture, in device pixels.
  const QImage& Picture() const { return fPicture; }
  // The plot's area in the last painted picture, in this control's coordinates; empty without a
  // plot or before its first picture.
  QRect PlotArea() const { return fPlotArea; }

 signals:
  // The picture was drawn anew, so the plot's area may have moved.
  void Painted();
  // A drag moved a point of a curve table.
  void PointMoved();
  // A drag, or a click on a point, ended.
  void PointReleased();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  // A mouse position in pixels of the picture.
  QPoint PicturePos(const QMouseEvent* e) const;
  void Apply(const TGraphMouseReply& reply, const QMouseEvent* e);

  TGraphDraw* fGraph = nullptr;
  QImage fPicture;
  QRect fPlotArea;
  bool fDirty = true;
};
