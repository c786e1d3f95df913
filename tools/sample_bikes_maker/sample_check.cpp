/*
 * Reads a finished bike back, calculates it and returns what is wrong with it as lines of text.
 * CheckSampleFile and CheckBikeText load a project by different routes into a fresh calculator,
 * then share CheckOpened, which runs the calculation, has SampleFigures gather the figures and
 * holds them against the limits in the header. A failed calculation ends the checks early, since
 * the later ones read its results. The message recorder has to be installed before loading, so
 * that messages raised then become faults too. The spring is checked for sample files alone, after
 * the figures are filled.
 */
#include "tools/sample_bikes_maker/sample_check.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/elem_poly.h"
#include "foundation/message_box.h"
#include "foundation/pt_index.h"

namespace {

// Takes every message box while it lives, instead of the handler that was installed.
class TMessageRecorder : public TMessageBoxHandler {
 public:
  // The old handler is fetched in the initialiser, before the body installs this one. Recorders
  // may therefore nest, as long as they are destroyed in the reverse order.
  TMessageRecorder() : fPrevious(GetMessageBoxHandler()) { SetMessageBoxHandler(this); }
  ~TMessageRecorder() override { SetMessageBoxHandler(fPrevious); }
  // A copy would put the old handler back when it died, while the first recorder was still meant
  // to be listening.
  TMessageRecorder(const TMessageRecorder&) = delete;
  TMessageRecorder& operator=(const TMessageRecorder&) = delete;

  void ShowMessageBox(const QString&, const QString& text, TMsgBoxKind) override { Messages << text; }
  // Returns a fixed answer at once, so that a check does not wait for a user.
  int ShowMessageHideAgain(const QString&, const QString& text, TMsgBoxKind, const QString&) override {
    Messages << text;
    return 1;
  }

  QStringList Messages;

 private:
  // Not owned; it must outlive the recorder, which reinstalls it.
  TMessageBoxHandler* fPrevious;
};

// A missing or empty result gives NaN, for which every ordered comparison is false. That is why
// the checks are written as !(a < b) and not as a >= b: a missing figure then counts as a fault
// instead of slipping through. The caller keeps p within the calculated travel.
double Value(const TFrameCalculator& fc, TCalcResult c, int p) {
  const TRealCollection* r = fc.Res[c].get();
  return r && r->Count() > 0 ? r->At(p) : std::numeric_limits<double>::quiet_NaN();
}

QString Num(double v, int decimals) {
  return QString::number(v, 'f', decimals);
}

void CheckCompression(const TFrameCalculator& fc, const TSampleFigures& f, QStringList& faults) {
  const double start = Value(fc, ShockCompression, 0);
  if (!(std::abs(start) < 0.05))
    faults << QStringLiteral("shock compression starts at %1 mm").arg(Num(start, 2));
  // Each millimetre is compared with the one before it, so equal neighbours are a fault as well as
  // falling ones.
  for (int p = 1; p <= f.Travel; ++p) {
    const double a = Value(fc, ShockCompression, p - 1), b = Value(fc, ShockCompression, p);
    if (!(b > a)) {
      faults << QStringLiteral("shock compression falls or stands at %1 mm of travel (%2 mm)")
                    .arg(p)
                    .arg(Num(b, 2));
      // One report is enough, and the stroke test below would say little about a curve that turns
      // back.
      return;
    }
  }
  // The last whole millimetre of travel may take the shock past its stroke by less than one step.
  const double step = f.Compression - Value(fc, ShockCompression, f.Travel - 1);
  // With 54.8 mm used at 139 mm of travel and 55.2 mm at 140 mm, the step is 0.4 mm: a stroke of
  // 55 mm allows up to 55.4 mm, and the bike passes.
  if (!(f.Compression <= f.Stroke + step))
    faults << QStringLiteral("shock compression %1 mm beyond the stroke of %2 mm")
                  .arg(Num(f.Compression, 1), Num(f.Stroke, 1));
}

void CheckOutlines(const TFrameCalculator& fc, QStringList& faults) {
  for (int e = 0; e < ElementCountByMode(fc.LinkMode()); ++e) {
    // Element numbers start at 0 and are matched against the polygon's type. The list may hold
    // null entries, and fewer than three points enclose no area.
    const bool has = std::any_of(fc.ElemPolys->begin(), fc.ElemPolys->end(), [e](const auto& poly) {
      return poly && poly->GetType() == e && poly->Count() >= 3;
    });
    if (!has) faults << QStringLiteral("no outline of element %1").arg(e);
  }
}

QString SpringName(TShockType t) {
  switch (t) {
    case stCoil:
      return QStringLiteral("coil");
    case stDualAir:
      return QStringLiteral("air");
    case stCustom:
      return QStringLiteral("custom curve");
    case stCoilAir:
      return QStringLiteral("coil-air");
  }
  // Reached by a value outside the four kinds above, which a damaged file could hold.
  return QStringLiteral("unknown");
}

// Needs a calculated bike and the figures taken from it, because the load at sag is worked out
// from the leverage at f.SagPosition.
void CheckSpring(TFrameCalculator& fc, TShockType spring, const TSampleFigures& f, QStringList& faults) {
  const TShockDataRecord& shock = fc.Shock;
  if (shock.ShockType != spring)
    faults
        << QStringLiteral("%1 spring instead of a %2").arg(SpringName(shock.ShockType), SpringName(spring));
  const double stroke = shock.MaxStroke;
  // The small allowance keeps rounding in the stored curve from counting as a curve that is too
  // short.
  if (spring == stCustom && !(fc.ShockCurve.Count() > 1 && fc.ShockCurve.XMax() >= stroke - 1e-6))
    faults << QStringLiteral("the shock curve ends before the stroke of %1 mm").arg(Num(stroke, 1));
  if (spring == stCoilAir && !(AirChamberForce(shock.AirPos, 0, stroke) > 0 && shock.SpringData.Rate > 0))
    faults << QStringLiteral("the coil-air shock lacks its coil or its air");
  // Steps through whole millimetres: for a stroke of 65.5 mm the last pair compared is 64 and 65.
  for (int x = 1; x <= static_cast<int>(stroke); ++x) {
    if (!(fc.GetShockForce(x, true) > fc.GetShockForce(x - 1, true))) {
      faults << QStringLiteral("spring force falls or stands at %1 mm of the stroke").arg(x);
      break;
    }
  }
  // The shock carries the wheel load times the leverage ratio. At a ratio of 2.8, 600 N at the
  // wheel asks for 1680 N at the shock, and the 2 % tolerance lets the spring miss that by 33.6 N.
  const double want = kRearWheelLoad * Value(fc, LevRatio, f.SagPosition);
  if (!(std::abs(f.SpringForceAtSag - want) <= kSagForceTolerance * want))
    faults << QStringLiteral("spring force %1 N at sag instead of %2 N")
                  .arg(Num(f.SpringForceAtSag, 0), Num(want, 0));
}

}  // namespace

// Call it after a successful calculation: the results are indexed by millimetres of rear wheel
// travel, from 0 to CalcRTravel.
TSampleFigures SampleFigures(TFrameCalculator& fc) {
  TSampleFigures f;
  f.Travel = fc.CalcRTravel;
  f.EyeToEye = fc.GetShockLength();
  f.Stroke = fc.Shock.MaxStroke;
  f.Compression = Value(fc, ShockCompression, f.Travel);
  // Starting at the opposite extremes lets the first real leverage value replace both.
  f.LeverageMin = std::numeric_limits<double>::max();
  f.LeverageMax = std::numeric_limits<double>::lowest();
  for (int p = 0; p <= f.Travel; ++p) {
    const double l = Value(fc, LevRatio, p);
    f.LeverageMin = std::min(f.LeverageMin, l);
    f.LeverageMax = std::max(f.LeverageMax, l);
  }
  f.LeverageStart = Value(fc, LevRatio, 0);
  f.LeverageEnd = Value(fc, LevRatio, f.Travel);
  f.Progression = 100 * fc.GetTotalLeverageProgressivity(false);
  // Sag is a position of the wheel here, used as an index into the results; the spring force below
  // takes the same sag as a length of shock stroke, 16.5 mm for a stroke of 55 mm.
  f.SagPosition = fc.CalcRSagPosition(kSag);
  f.AntiSquatAtSag = 100 * Value(fc, AntiSquat, f.SagPosition);
  f.AntiSquatAtTopOut = 100 * Value(fc, AntiSquat, 0);
  const TPointsCollection* top = fc.GetResultPoints(0);
  const TPointsCollection* bottom = fc.GetResultPoints(f.Travel);
  // Without both sets of points the flag stays false, and the anti-squat limits apply. A shift of
  // up to half a millimetre between top-out and full travel counts as standing still.
  if (top && bottom && top->HasPoint(piBB) && bottom->HasPoint(piBB)) {
    const TQvPoint a = top->Get3(piBB), b = bottom->Get3(piBB);
    f.BottomBracketMoves = std::hypot(a.X - b.X, a.Y - b.Y) > 0.5;
  }
  f.Wheel = fc.RWSize1;
  f.Spring = fc.Shock.ShockType;
  f.SpringForceAtSag = fc.GetShockForce(kSag * f.Stroke, true);
  return f;
}

namespace {

// The checks of a bike read under recorder, whether it opened.
QStringList CheckOpened(TFrameCalculator& fc, bool opened, const TMessageRecorder& recorder, int travel,
                        TSampleFigures& f) {
  QStringList faults;
  // A failed load does not end the checks, so the messages that explain it are reported as well.
  if (!opened) faults << QStringLiteral("does not open");
  // What the project window does before its first calculation.
  fc.CheckHorstLinkVPP();
  fc.CheckShockAttachments(true);
  fc.CalcAll(0);
  // Read after CalcAll, so messages raised by the attachment checks and the calculation are
  // included with those of loading.
  for (const QString& m : recorder.Messages) faults << QStringLiteral("message on opening: %1").arg(m);
  if (fc.Error() || fc.ShockError) {
    faults << QStringLiteral("calculation fails at %1 mm").arg(fc.ErrorPos);
    // A shock that never uses its stroke fails the calculation; say why.
    if (Value(fc, ShockCompression, 1) < Value(fc, ShockCompression, 0))
      faults << QStringLiteral("the shock extends as the wheel rises");
    // The figures are left as the caller passed them.
    return faults;
  }
  if (fc.CalcRTravel != fc.MaxRTravel)
    faults << QStringLiteral("calculates %1 of %2 mm of travel").arg(fc.CalcRTravel).arg(fc.MaxRTravel);
  // A design of 160 mm passes with 155 to 165 mm.
  if (std::abs(fc.CalcRTravel - travel) > kTravelTolerance)
    faults << QStringLiteral("travel %1 mm instead of %2 mm").arg(fc.CalcRTravel).arg(travel);

  f = SampleFigures(fc);
  CheckCompression(fc, f, faults);
  // The Sag button and Ctrl+Home go where the spring sags the bike.
  if (fc.GetRZeroPosition() != f.SagPosition || fc.GetFZeroPosition() <= 0)
    faults << QStringLiteral("sag positions %1 / %2 mm, not where the spring sags the bike")
                  .arg(fc.GetRZeroPosition())
                  .arg(fc.GetFZeroPosition());
  if (!(f.LeverageMin >= kMinLeverage && f.LeverageMax <= kMaxLeverage))
    faults << QStringLiteral("leverage ratio %1..%2 outside %3..%4")
                  .arg(Num(f.LeverageMin, 2), Num(f.LeverageMax, 2), Num(kMinLeverage, 1),
                       Num(kMaxLeverage, 1));
  // A leverage curve that sags or humps between its ends feels wrong in the middle of the travel.
  const double low = std::min(f.LeverageStart, f.LeverageEnd),
               high = std::max(f.LeverageStart, f.LeverageEnd);
  // With end values of 3.0 and 2.5 the curve may run from 2.4 to 3.1 in between.
  if (!(f.LeverageMin >= low - kLeverageBulge && f.LeverageMax <= high + kLeverageBulge))
    faults << QStringLiteral("leverage ratio leaves its end values %1 and %2 between them")
                  .arg(Num(f.LeverageStart, 2), Num(f.LeverageEnd, 2));
  if (!(f.Progression >= kMinProgression && f.Progression <= kMaxProgression))
    faults << QStringLiteral("progression %1 % outside %2..%3 %")
                  .arg(Num(f.Progression, 1), Num(kMinProgression, 0), Num(kMaxProgression, 0));
  // Anti-squat through the chain is figured for a crank on the main frame only.
  if (!f.BottomBracketMoves && !(f.AntiSquatAtSag >= kMinAntiSquat && f.AntiSquatAtSag <= kMaxAntiSquat))
    faults << QStringLiteral("anti-squat %1 % at sag (%2 mm) outside %3..%4 %")
                  .arg(Num(f.AntiSquatAtSag, 1))
                  .arg(f.SagPosition)
                  .arg(Num(kMinAntiSquat, 0), Num(kMaxAntiSquat, 0));
  // At top-out, where the rider pedals out of a corner or up a step, as much.
  if (!f.BottomBracketMoves &&
      !(f.AntiSquatAtTopOut >= kMinAntiSquatTopOut && f.AntiSquatAtTopOut <= kMaxAntiSquatTopOut))
    faults << QStringLiteral("anti-squat %1 % at top-out outside %2..%3 %")
                  .arg(Num(f.AntiSquatAtTopOut, 1))
                  .arg(Num(kMinAntiSquatTopOut, 0), Num(kMaxAntiSquatTopOut, 0));
  CheckOutlines(fc, faults);
  return faults;
}

}  // namespace

QStringList CheckSampleFile(const QByteArray& projectFile, int travel, TShockType spring, TSampleFigures& f) {
  // Deletes the directory with its file when the function returns, so it has to live until the
  // project is loaded.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sample.qvk"));
  QSaveFile file(path);
  // QSaveFile puts the data under its final name only on commit, so the load below finds nothing
  // before that. A short write counts as a failure.
  if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(projectFile) != projectFile.size() ||
      !file.commit())
    return {QStringLiteral("cannot write the project file to read it back")};

  // Declared before the recorder and so destroyed after it: the previous handler is back by the
  // time the calculator goes.
  TFrameCalculator fc;
  TMessageRecorder recorder;
  const bool opened = fc.LoadFromFile(path, true, true);
  QStringList faults = CheckOpened(fc, opened, recorder, travel, f);
  // After a failed calculation the figures were not filled and there may be no leverage to compare
  // the spring with.
  if (!fc.Error() && !fc.ShockError) CheckSpring(fc, spring, f, faults);
  return faults;
}

// No kind of spring is passed in, so the spring goes unchecked here.
QStringList CheckBikeText(const QStringList& text, int travel, TSampleFigures& f) {
  TFrameCalculator fc;
  TMessageRecorder recorder;
  // As a new bike is read from its template.
  const bool opened = fc.LoadFromStringList(text, false, true, true);
  return CheckOpened(fc, opened, recorder, travel, f);
}

// Each arg call fills the lowest markers still open, so the calls must follow the numbering. The
// anti-squat text fills its own %1 to %3 before it goes in as %10, which keeps the two sets of
// markers apart.
QString FiguresText(const TSampleFigures& f) {
  return QStringLiteral(
             "travel %1 mm, shock %2 x %3 (%4 used), leverage %5..%6 (%7..%8, %9 %), "
             "%10, %11 in, %12 spring of %13 N at sag")
      .arg(f.Travel)
      .arg(Num(f.EyeToEye, 0), Num(f.Stroke, 1), Num(f.Compression, 1), Num(f.LeverageStart, 2),
           Num(f.LeverageEnd, 2), Num(f.LeverageMin, 2), Num(f.LeverageMax, 2), Num(f.Progression, 1))
      .arg(f.BottomBracketMoves ? QStringLiteral("bottom bracket moves")
                                : QStringLiteral("anti-squat %1 % at top-out, %2 % at sag (%3 mm)")
                                      .arg(Num(f.AntiSquatAtTopOut, 0), Num(f.AntiSquatAtSag, 0))
                                      .arg(f.SagPosition))
      .arg(f.Wheel)
      .arg(SpringName(f.Spring), Num(f.SpringForceAtSag, 0));
}
