/*
 * Draws a dotted blue line between the two ends of the ruler, in distance mode only, after turning
 * both from model into screen positions rounded to whole pixels.
 */
#include "projectwindow/mouse_mode_overlay.h"

#include <cmath>

#include "drawing/drawing.h"
#include "foundation/viewport_2d.h"
#include "projectwindow/bike_mouse_tool.h"

void DrawMouseModeOverlay(TDrawing& D, const TViewport2D& VP, const TBikeMouseTool& Tool) {
  if (Tool.Mode() != mmDistance) return;
  D.SetLineStyle(psDot);
  D.SetColorF(0, 0, 1, 1);
  D.SetLineWidth(1);
  const QPointF a = Tool.RulerStart();
  const QPointF b = Tool.RulerEnd();
  const auto px = [&VP](QPointF p) { return std::round(VP.GetX(p.x(), p.y())); };
  const auto py = [&VP](QPointF p) { return std::round(VP.GetY(p.x(), p.y())); };
  D.Line(px(a), py(a), px(b), py(b));
  // Back to solid, so that what is drawn next with the same TDrawing is not dotted.
  D.SetLineStyle(psSolid);
}
