/*
 * Runs one drawing pass over a bike and gathers the messages, point tables and force points the
 * window needs afterwards. DrawQuivertC builds a TBikePass, whose Run checks that the bike can be
 * drawn, saves the bike fields it will change, prepares geometry and view, and then lets Layers
 * paint from back to front. Ghost bikes are nested passes on the same canvas; they take switches
 * and viewport from the window's own view but write into a scratch result. The point tables are
 * filled after the view is set up, because they are computed with its viewport.
 */
#include "bikepicture/bike_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/bike_view_setup.h"
#include "bikepicture/project_image_drawing.h"
#include "drawing/drawing.h"
#include "drawing/recording_drawing.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/misc_util.h"

namespace {

// Red is in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. A sixth ghost starts again
// with the first colour.
constexpr std::array<TColor, 5> kGhostColors{0xFFFF00, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF};
constexpr TColor kRed = 0x0000FF;

// lrint follows the current rounding mode, by default halves to the even number: 2.5 gives 2 and
// 3.5 gives 4.
int RoundI(double v) {
  return static_cast<int>(std::lrint(v));
}

// Bike fields that the pass sets for its duration, or that the bike model's queries write on the
// way (the instant-centre table); put back when the pass ends.
class TBikeStateScope {
 public:
  explicit TBikeStateScope(TFrameCalculator& Bike)
      : fBike(Bike), fAbsVertical(Bike.AbsVertical), fGuideDragging(Bike.CHGuideDragging), fICs(Bike.ICs) {}
  ~TBikeStateScope() {
    fBike.AbsVertical = fAbsVertical;
    fBike.CHGuideDragging = fGuideDragging;
    fBike.ICs = std::move(fICs);
  }
  // A copy would write the saved fields back a second time, so copying is ruled out.
  TBikeStateScope(const TBikeStateScope&) = delete;
  TBikeStateScope& operator=(const TBikeStateScope&) = delete;

 private:
  TFrameCalculator& fBike;
  bool fAbsVertical;
  bool fGuideDragging;
  TaaQvPoint fICs;
};

// Own is the view state of the bike being drawn and Sw the one whose switches apply; they are the
// same object unless Ghost is set. In a ghost pass VP refers to the pass's own copy of the master
// viewport, so zoom or centre changes made there do not reach the window. In the own pass VP is
// the window's viewport itself, and changes stay in it.
class TBikePass {
 public:
  // Master: the window whose canvas and switches a ghost pass draws with; nil for the own bike.
  TBikePass(TDrawing& aCN, TFrameCalculator& aBike, TBikeViewState& aOwn, const TBikeViewState* Master,
            const TViewport2D* MasterVP, TBikeDrawResult& aResult, TBikePictureHandles& aPictures)
      : CN(aCN),
        Bike(aBike),
        Own(aOwn),
        Sw(Master ? *Master : aOwn),
        Ghost(Master != nullptr),
        fGhostVP(MasterVP ? *MasterVP : TViewport2D{}),
        VP(Master ? fGhostVP : aOwn.VP),
        Result(aResult),
        Pictures(aPictures) {}

  // False when nothing was drawn.
  bool Run(bool ZoomExtents, bool FitWheels, const TGhostBikes& Ghosts);

 private:
  void SetUpBike();
  void AnimationMessages();
  void Layers(TBikeDrawContext& C, const TGhostBikes& Ghosts);
  // False when the own bike was drawn as a black ghost and the pass ends.
  bool DrawGhosts(const TGhostBikes& Ghosts);
  void DrawPictures(TBikeDrawContext& C, bool SelectedOne);
  void Messages(TBikeDrawContext& C);
  bool WheelDragged() const { return Own.WheelMoving; }

  TDrawing& CN;
  TFrameCalculator& Bike;
  TBikeViewState& Own;
  const TBikeViewState& Sw;
  const bool Ghost;
  TViewport2D fGhostVP;
  TViewport2D& VP;
  TBikeDrawResult& Result;
  TBikePictureHandles& Pictures;
  TCockpitGeometryRec fCockpit;
};

// The checks come before the first change, so a refused pass leaves bike, view and result as they
// were.
bool TBikePass::Run(bool ZoomExtents, bool FitWheels, const TGhostBikes& Ghosts) {
  if (!Bike.Loaded || !Bike.Calculated) return false;
  // A bike with errors is still drawn in its own window, where Messages reports them; as a ghost
  // it is left out.
  if (Ghost && (Bike.Error() || Bike.ShockError)) return false;
  if (VP.DrawWidth == 0 || VP.DrawHeight == 0) return false;
  Result.Msg.clear();
  // Must come before the fill mode is read from Sw below, which in the own pass is this same
  // object.
  if (Own.PolyFillMode == fmSimple3D && GlobalSettings().RenderMode == rmOGL &&
      GlobalSettings().GLShaderDisabled)
    Own.PolyFillMode = fmFilled;

  // Created before the point guard, so that on leaving the guard is undone first and the bike
  // fields are put back last.
  const TBikeStateScope state(Bike);
  // A ghost takes the master's setting, so both bikes are shown by the same rule. In an edit mode
  // the own bike keeps the value it has.
  if (Ghost || !Own.IsEditMode()) Bike.AbsVertical = Sw.GetAbsVertical();
  if (!Ghost) {
    VP.dx = VP.DrawWidth / 2;
    VP.dy = VP.DrawHeight / 2;
  }
  const TPointsStackGuard points = SelectDrawPoints(Bike, Own);
  Bike.CHGuideDragging = Own.MouseMode == mmMove;
  CN.SetLineEndStyle(lesButt);
  CN.SetFont(GlobalSettings().DrawingFont.family(), 10, {});
  Result.PointMarkSize = Sw.ScaleToCurrentMonitorDPI(6);
  // With hidden values the zoom is capped at 0.4, so a view at 2 is drawn at 0.4. SetUpView gets
  // the same limit for fitting.
  Result.ZoomMax = Bike.Protection == plHideValues ? 0.4 : 10;
  VP.Zoom = std::min(VP.Zoom, Result.ZoomMax);
  // Follows SelectDrawPoints, so that it refreshes the points chosen for this pass, and precedes
  // SetUpView, which fits the view to the bike.
  SetUpBike();
  if (!Ghost) AnimationMessages();
  SetUpView(Bike, CN, VP, {Own, Sw, Ghost, ZoomExtents, FitWheels, Result.ZoomMax}, Own.ZoomRearOnly);

  // Outlines in the shown position; in an edit mode the window's own, which it may be editing.
  TElemPolyCollection polys(50, 0, true);
  // Without outlines in the bike, polys stays empty and the outline layers have nothing to draw.
  // It is declared before C because C keeps a pointer to it.
  if (!Own.IsEditMode() && Bike.ElemPolys) Bike.CalcPolygons1(*Bike.ElemPolys, polys, -1, -1);
  if (!Ghost) FillDrawPoints(Bike, VP, *Result.DrawPointsScreen, *Result.DrawPointsRealCoord);

  TBikeDrawContext C(CN, Bike, Sw, Own, VP, Ghost, Result, Pictures);
  C.Polys = Own.IsEditMode() ? Bike.CurrentPolys.get() : &polys;
  C.Cockpit = fCockpit;
  CN.SetLineWidth(C.ScaledLineWidth(1, 0));
  CN.SetLineStyle(psSolid);
  C.FillMode = Sw.EffectivePolyFillMode();
  C.Filled = C.FillMode == fmFilled || C.FillMode == fmSimple3D;
  C.Shade = C.FillMode == fmSimple3D;
  if (!Ghost) {
    // Layers sets parameter 1 to 1 while shaded parts are drawn and back to 0 before the
    // drivetrain.
    CN.SetParameter(1, QStringLiteral("0"));
    CN.SetParameter(3, QStringLiteral("0"));
  }
  Layers(C, Ghosts);
  // Taken only after the layers, because DrawCrank and the end of Layers still ask the context for
  // these points.
  if (!Ghost) Result.ForcePoints = C.TakeForcePoints();
  return true;
}

void TBikePass::SetUpBike() {
  Bike.RefreshGeometryPoints(true);
  Bike.CalcCurrentWCPs(nullptr);
  Bike.CalcSteeringPoints(false);
  Bike.GetCockpitGeometry(fCockpit);
  // The angle is not used here; DrawKickback asks for it again with the last argument false.
  if (Sw.GetOption(cbPdKb)) Bike.GetCurrentPedalKickbackDeg(false, false, true);
}

// Adds the time, and the speed if one is set, in the two animation modes tested here. A speed of
// 50 reads "50.0 km/h", or "31.1 mph" with inches. These lines head the message column, as the
// layers and Messages append later.
void TBikePass::AnimationMessages() {
  if (!Own.Animating || (Own.AnimMode != amDataRealTimeBYB && Own.AnimMode != amDataEachPosBYB)) return;
  Result.Msg.append(QLatin1Char('W') + SecondsToTimeStr(Own.AnimTimeSec));
  if (std::abs(Own.AnimSpeed - UnsetValue()) < 1e-5) return;
  if (GetMetricType() != mtInch)
    Result.Msg.append(QLatin1Char('W') + Format(u"%.1f km/h", Own.AnimSpeed));
  else
    Result.Msg.append(QLatin1Char('W') + Format(u"%.1f mph", Own.AnimSpeed * 0.62137));
}

// The order of the calls is the stacking order: what is drawn later covers what came before. A
// ghost pass goes through the same sequence but skips the grid, pictures, labels and messages.
void TBikePass::Layers(TBikeDrawContext& C, const TGhostBikes& Ghosts) {
  const bool calculated = Bike.Calculated;
  const TDrawingEngineType engine = CN.DrawingEngine();
  // Vector drawings keep one layer per part of the picture.
  const auto layer = [&](const char* Name) {
    if (engine == dtDXF || engine == dtSVG)
      CN.SetParameter(kDrawingLayerParameter, QString::fromLatin1(Name));
  };
  layer("Grid");
  if (Own.GridVisible && !Own.HideGrid && engine != dtDXF && engine != dtSVG && !Ghost) DrawGrid(C);
  if (CN.CanDrawImages() && !Ghost && Own.ImagesDisplay) DrawPictures(C, false);
  if (!Own.Exporting) {
    C.SetScaledLineWidth(1, 1);
    C.DrawNamedPointMark(Sw.RefPointIndex, -1, 0xA0A0A0, 0, 100 * GridUnitFactor() / 2, QString(), false);
  }
  // On false the own bike has already been drawn by a nested pass, so the remaining layers are
  // skipped; Run still reports success. Nested passes have Ghost set and therefore never draw
  // ghosts themselves.
  if (engine != dtDXF && Own.ShowGhostBikes && !Ghost && !DrawGhosts(Ghosts)) return;
  // The grid, the pictures below the bike and the ghosts stay while the bike moves.
  if (!Ghost) CN.EndBackgroundLayers();
  if (C.Shade) {
    CN.SetParameter(1, QStringLiteral("1"));
    CN.SetParameter(2, QString::number(RoundI(VP.Zoom * 20)));
  }
  layer("Wheels");
  if (C.Option(cbSteeringSaddle)) DrawSaddle(C);
  C.SetShadeParameter();
  DrawWheels(C);
  C.ClearShadeParameter();
  C.SetAlpha(C.FillMode == fmNone ? 0.34 : 0.67);
  C.SetShadeParameter();
  DrawSliderGuides(C);
  C.ClearShadeParameter();
  layer("Shock");
  const bool shockSelected = Sw.DrawingElements() && Sw.SelectedElements.Contains(108);
  DrawShock(C, piSHK1, piSHK2, shockSelected ? kRed : Bike.GetElemColor(108), false);
  C.SetAlpha(1);
  layer("Frame");
  // Outlines other than the selected one; that one follows near the end, so that it lies above the
  // other parts.
  DrawElemPolys(C, false);
  if (!C.Option(cbHideWheel) && !C.Option(cbHideDriveTrain)) {
    C.SetAlpha(0.5);
    DrawBrakeRotors(C);
  }
  layer("Front");
  const bool front = !C.Option(cbHideFrontSuspension);
  if (front) DrawHeadsetSpacers(C);
  if (front && C.Option(cbSteeringSaddle)) DrawCockpit(C);
  if (front) DrawFork(C);
  DrawFloatingBrakeArms(C);
  C.SetAlpha(C.FillMode != fmNone ? 0.9 : 0.5);
  layer("Links");
  DrawLinkBars(C);
  C.SetAlpha(1);
  CN.SetParameter(1, QStringLiteral("0"));
  layer("Drivetrain");
  if (!C.Option(cbHideDriveTrain)) DrawDrivetrain(C);
  DrawCrank(C);
  layer("Geometry");
  if (C.Option(cbFrameGeometry) && !Ghost) DrawGeometryLabels(C);
  if (C.Option(cbAxlePerp) && !Ghost) DrawAxlePerpendiculars(C);
  layer("Points");
  DrawPointMarks(C);
  if (!Ghost) {
    if (C.Option(cbCPs)) DrawContactPoints(C);
    if (C.Option(cbFrameGeometry) && !C.Option(cbHideWheel)) DrawWheelBase(C);
  }
  layer("Analysis");
  if (C.Option(cbIC)) DrawInstantCentres(C);
  // While a wheel is being dragged, the anti-squat construction, the travel paths and the force
  // points are left out; the instant centres are still drawn.
  if (!Ghost && calculated && !WheelDragged()) DrawAntiSquat(C);
  if (!WheelDragged() && calculated && Bike.ResultPoints() && Bike.ResultPoints()->Count() > 0 &&
      Sw.PathsVisible)
    DrawTravelPaths(C);
  // Ready for the window's value displays.
  if (!WheelDragged() && calculated && !Ghost) C.GetForcePoints();
  layer("Frame");
  DrawElemPolys(C, true);
  layer("Messages");
  if (!Ghost) Messages(C);
  if (CN.CanDrawImages() && !Ghost && Own.ImagesDisplay) DrawPictures(C, true);
  // Frame and Geometry are each entered twice, so that late strokes still land on the vector layer
  // of their part.
  layer("Geometry");
  C.DrawDimLines();
  layer("0");
}

bool TBikePass::DrawGhosts(const TGhostBikes& Ghosts) {
  int drawn = 0;
  for (const TGhostBike& ghost : Ghosts) {
    if (ghost.Bike == nullptr) continue;
    // A copy, so the scaling below does not reach the caller's list. A rear position of 50 out of
    // 200 becomes 40 for a ghost with a travel of 160. If either travel is zero, the ghost keeps
    // its own window's position.
    TBikeViewState view = ghost.View;
    // The same fraction of each bike's travel.
    if (ghost.Bike->MaxRTravel > 0 && Bike.MaxRTravel > 0)
      view.RearPos = RoundI(double(Own.RearPos) / Bike.MaxRTravel * ghost.Bike->MaxRTravel);
    if (ghost.Bike->MaxFTravel > 0 && Bike.MaxFTravel > 0)
      view.FrontPos = RoundI(double(Own.FrontPos) / Bike.MaxFTravel * ghost.Bike->MaxFTravel);
    // Counts ghosts that were really drawn, so a skipped bike does not use up a colour.
    const TColor colour = kGhostColors[size_t(drawn) % kGhostColors.size()];
    CN.SetColorKeepAlpha(TColor32(Own.BWGhost ? ColorToGray(colour) : AdjustColor(colour, 1, 1, 1, 0.33f)));
    CN.SetAlpha(0.5f);
    // Messages and point tables of a ghost are dropped with this object, so the window's result
    // describes the own bike alone.
    TBikeDrawResult scratch;
    if (TBikePass(CN, *ghost.Bike, view, &Own, &VP, scratch, Pictures).Run(false, false, {})) ++drawn;
  }
  if (drawn == 0 || !Own.BWGhost) return true;
  // In black and white the own bike is a black ghost too, and nothing more is drawn.
  CN.SetColorKeepAlpha(0);
  TBikeViewState self = Own;
  TBikeDrawResult scratch;
  TBikePass(CN, Bike, self, &Own, &VP, scratch, Pictures).Run(false, false, {});
  return false;
}

// Called twice: early for the unselected pictures below the bike, and late for the selected one
// above it. The late call stops after the first selected picture it finds.
void TBikePass::DrawPictures(TBikeDrawContext& C, bool SelectedOne) {
  TImageScreenGeometry g;
  if (SelectedOne) {
    for (int i = 0; i < static_cast<int>(Bike.Images.size()); ++i) {
      if (!Bike.Images[size_t(i)].Selected) continue;
      DrawProjectImage(C, i, 0, g, 192);
      DrawProjectImage(C, i, 1, g, 255);
      return;
    }
    return;
  }
  // Indices are sorted, not the pictures, because DrawProjectImage takes the position in the
  // bike's list. The stable sort keeps list order among equal DrawOrder values.
  std::vector<int> order(Bike.Images.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return Bike.Images[size_t(a)].DrawOrder < Bike.Images[size_t(b)].DrawOrder;
  });
  for (const int i : order)
    if (!Bike.Images[size_t(i)].Selected) DrawProjectImage(C, i, 0, g, 255);
}

// Adds the protection and error lines, then prints everything gathered during the pass. A shock
// error is reported only when the bike itself has no error.
void TBikePass::Messages(TBikeDrawContext& C) {
  TLanguageHandler* lng = GetLanguageHandler();
  if (Bike.Protection != plNone)
    Result.Msg.append(QLatin1Char('W') + TFrameCalculator::GetProtectionString(Bike.Protection));
  if (Bike.Error())
    Result.Msg.append(QLatin1Char('E') + lng->GetString(QStringLiteral("BikeErroneous")) + QLatin1Char(' ') +
                      QString::number(Bike.ErrorPos));
  else if (Bike.ShockError)
    Result.Msg.append(QLatin1Char('E') + lng->GetString(QStringLiteral("ShockErroneous")));
  CN.SetFontSize(Own.ScaleToCurrentMonitorDPI(12));
  int y = 10;
  for (const QString& line : Result.Msg) {
    // front() needs a non-empty string, hence the test. The kind character only picks the colour
    // and is cut from the printed text.
    const QChar kind = line.isEmpty() ? QChar() : line.front();
    const QString text = line.mid(1);
    if (kind == QLatin1Char('E'))
      CN.SetColorSolid(0x0000FF);
    else if (kind == QLatin1Char('M'))
      CN.SetColorSolid(0x000080);
    else if (kind == QLatin1Char('W'))
      CN.SetColorSolid(0x808080);
    C.DrawTextAt(10, y, text);
    // The next line starts below the height of this one: with text 16 high, the lines stand at 10,
    // 30 and 50.
    y += CN.TextHeight(text) + 4;
  }
}

}  // namespace

TBikeDrawResult DrawQuivertC(TDrawing& CN, TFrameCalculator& Bike, TBikeViewState& View, bool ZoomExtents,
                             bool FitWheels, const TGhostBikes& Ghosts, TBikePictureHandles* Pictures) {
  TBikeDrawResult result;
  TBikePictureHandles passPictures;
  TBikePictureHandles& pictures = Pictures ? *Pictures : passPictures;
  // Releases the handles also when the pass throws, but only those made for this call; handles
  // passed in by the caller stay registered and are pruned below.
  struct TRelease {
    TBikePictureHandles& Handles;
    bool Own;
    ~TRelease() {
      if (Own) Handles.ReleaseAll();
    }
  } release{pictures, Pictures == nullptr};
  result.DrawSuccess =
      TBikePass(CN, Bike, View, nullptr, nullptr, result, pictures).Run(ZoomExtents, FitWheels, Ghosts);
  if (Pictures) Pictures->Prune(Bike);
  return result;
}
