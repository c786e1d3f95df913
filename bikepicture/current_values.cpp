/*
 * Turns the state of a bike at given travel positions into two parallel lists of texts, labels and
 * values, where equal indexes form one row. RefreshCurrentValues walks through the row groups in a
 * fixed order, and the Include set decides which optional ones appear. Curve values are read from
 * the bike's stored results at the rear position, while the other figures come from the bike's own
 * getters. Helpers format the numbers, and TRows appends to both lists together so that they stay
 * aligned.
 */
#include "bikepicture/current_values.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/pt_index.h"
#include "geometry/tolerance.h"

namespace {

// Counted in characters. It agrees with ShortenValueLabel, which leaves labels of up to 35
// characters alone, so change the two together.
constexpr int kMaxLineLength = 35;

QString T(const QString& key) {
  return GetLanguageHandler()->GetString(key);
}

// One unit after the number: an inch text has its inch mark already.
QString Length(double x) {
  return WithLengthUnit(LengthToStr(false, false, x));
}

QString RoughLength(double x) {
  return WithLengthUnit(LengthToStr(true, false, x));
}

// Carries no unit, for the first number of a pair whose second number shows it.
QString PlainLength(double x) {
  return LengthToStr(false, false, x);
}

// Looks at v alone and leaves the text as it is, so a minus has to be in the text already. Values
// up to 0.00001 get no plus.
QString Signed(double v, const QString& text) {
  return v > 0.00001 ? QStringLiteral("+") + text : text;
}

QString DegText(double v) {
  return Signed(v, Format(u"%.2f", v) + DegreeSign());
}

// Also guards the divisions below. NaN fails the comparison and so does not count as zero.
bool IsZero(double v) {
  return std::abs(v) <= 1e-9;
}

double AtRear(const TFrameCalculator& b, TCalcResult c, int pos) {
  return TRealCollection::At(b.Res[c].get(), pos);
}

// The label of the bottom-bracket row: "BB height/drop" without the words both keys share.
QString BBHeightDropLabel() {
  const QString h = T(QStringLiteral("BBHeight")), d = T(QStringLiteral("BBDrop"));
  // Counts the characters both texts start with. For "BB height" and "BB drop" n stops at 3, and
  // the label becomes "BB height/drop".
  qsizetype n = 0;
  while (n < h.size() && n < d.size() && h[n] == d[n]) ++n;
  return h + QLatin1Char('/') + d.mid(n);
}

// Keeps references to the caller's lists, so it must not outlive them. fStart is the list size on
// entry: rows the caller already had stay in front of anything added here, including the lines put
// on top.
class TRows {
 public:
  TRows(QStringList& names, QStringList& values) : fNames(names), fValues(values), fStart(names.size()) {}
  void Add(const QString& label, const QString& value) {
    fNames << ShortenValueLabel(label);
    fValues << value;
  }
  void Separator() {
    fNames << QStringLiteral("-");
    fValues << QStringLiteral("-");
  }
  // Lines that stand before every row of this call.
  void AddOnTop(const QStringList& lines) {
    // Inserting at fStart + i keeps the lines in their given order: with fStart 2, three lines
    // land at 2, 3 and 4. The empty values keep the lists equally long.
    for (qsizetype i = 0; i < lines.size(); ++i) {
      fNames.insert(fStart + i, ShortenValueLabel(lines[i]));
      fValues.insert(fStart + i, QString());
    }
  }

 private:
  QStringList& fNames;
  QStringList& fValues;
  qsizetype fStart;
};

// "x ; y" of a point in the window's shown coordinates.
QString GridCoordText(const TQvPoint& p, const TCurrentValuesInput& in) {
  // The offset from the grid origin is projected onto the two grid axes, which must have unit
  // length for the results to be lengths. With the origin at (100, 50) and unturned axes, the
  // point (130, 90) gives 30 and 40.
  const Vect3 d{p.X - in.GridOrigin.X, p.Y - in.GridOrigin.Y, 0.0};
  const double x = d[0] * in.GridXV[0] + d[1] * in.GridXV[1];
  const double y = d[0] * in.GridYV[0] + d[1] * in.GridYV[1];
  return Format(u"%s ; %s", PlainLength(x), Length(y));
}

void AddAntiSquatRows(TFrameCalculator& b, TRows& rows) {
  const bool withChain = b.CanCalcAntiSquat(true);
  // The anti-squat is a fraction, so 0.85 is shown as 85.0%. It is computed first because the A(x)
  // row takes it as input. That row exists only when the chain can be included.
  const double a = b.GetCurrentAntiSquat(withChain, 0, true);
  const QString label = withChain ? T(QStringLiteral("CurrAntiSquat")) + QStringLiteral(" (a1)")
                                  : T(QStringLiteral("CurrAntiSquatNoChain")) + QStringLiteral(" (a2)");
  rows.Add(label, b.ASQParallel ? QStringLiteral("0% ||") : Format(u"%.1f%%", a * 100));
  if (withChain)
    rows.Add(GetLanguageHandler()->GetString(QStringLiteral("AS_AX"), QStringLiteral("A(x)")),
             Format(u"%.2f N", b.GetCurrentAS_AX(a, 0)));
  rows.Add(T(QStringLiteral("AntiRise")) + QStringLiteral(" (ar)"),
           Format(u"%.1f%%", b.GetCurrentAntiRise() * 100));
}

}  // namespace

TBikeValues InitialBikeValues() {
  return {bvSystem,     bvRearVertTravel, bvRearPathTravel, bvFrontTravel,
          bvShockCompr, bvMaxShockCompr,  bvProgressivity,  bvCCICPos};
}

// The mode alone decides about the wheel force row, whatever the passed set says about it: modes
// below 2, including -1, switch it on, and the others switch it off. The set is a copy, so the
// caller's own selection is kept.
TBikeValues EffectiveBikeValues(TBikeValues Values, int ForceDrawMode) {
  if (ForceDrawMode >= 2)
    Values.Exclude(bvVertWheelForce);
  else
    Values.Include(bvVertWheelForce);
  return Values;
}

QString ShortenValueLabel(const QString& Label) {
  // A label of 40 characters keeps its first 33, followed by the translated ellipsis text.
  if (Label.size() < 36) return Label;
  return Label.left(33) + T(QStringLiteral("DotDotDot"));
}

// Moves words from the end of the text into carry until the rest fits the limit. A text of 40
// characters ending in a 6-letter word gives a first row of 33 characters and a second row with
// that word. A rest without blanks is not split.
QStringList BreakValueText(const QString& Text) {
  QStringList top;  // rows in the order they are put on top
  QString rest = Text, carry;
  while (rest.size() > kMaxLineLength) {
    const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) break;
    const QString word = rest.mid(blank + 1);
    rest.truncate(blank);
    carry = carry.isEmpty() ? word : word + QLatin1Char(' ') + carry;
    if (carry.size() > kMaxLineLength) {
      top << carry;
      carry.clear();
    }
  }
  if (!carry.isEmpty()) top << carry;
  top << rest;
  // The rows were collected from the last to the first, so they are turned round into reading
  // order.
  std::reverse(top.begin(), top.end());
  return top;
}

int ChainEyeCount(double q) {
  // Works on the magnitude and restores the sign at the end, so a started eye counts as a whole
  // one in both directions: 112.3 gives 113 and -4.5 gives -5. A fraction of up to 0.0001 is taken
  // as rounding noise.
  const double a = std::abs(q);
  int n = TruncEps(a);
  if (FracEps(a) > 0.0001) ++n;
  return q < 0 ? -n : n;
}

// Appends to Names and Values without clearing them, so a caller that wants a fresh table must
// empty both beforehand.
void RefreshCurrentValues(TFrameCalculator& Bike, TBikeValues Include, const TCurrentValuesInput& In,
                          QStringList& Names, QStringList& Values) {
  TFrameCalculator& b = Bike;
  TRows rows(Names, Values);
  const int rp = In.RearPos, fp = In.FrontPos;

  // An error adds its own block but does not end the call; the rows below are still filled in.
  if (b.Error()) {
    rows.Separator();
    rows.Add(T(QStringLiteral("BikeErroneous")) + QLatin1Char(' ') + QString::number(b.ErrorPos), QString());
    rows.Separator();
  }
  if (Include.Contains(bvSystem)) {
    // The error block may already be in the lists, yet the system name ends up above it, because
    // these lines go in at the start of this call's rows.
    rows.AddOnTop(
        BreakValueText(b.GetLinkModeName() + Format(u" (%s/%s)", LengthToStr(true, false, b.MaxRTravel),
                                                    RoughLength(b.MaxFTravel))));
    rows.Separator();
  }
  const int rSag = b.GetRZeroPosition(), fSag = b.GetFZeroPosition();
  if (!IsZero(rSag) || !IsZero(fSag))
    rows.Add(T(QStringLiteral("Sag")), Format(u"%.0f%% (%s) / %.0f%% (%s)", b.RZeroPosRate * 100,
                                              RoughLength(rSag), b.FZeroPosRate * 100, RoughLength(fSag)));
  if (Include.Contains(bvRearVertTravel)) {
    QString v = Length(rp);
    // The bracket counts travel from the sag position: at 60 mm with a sag of 30 mm it shows 30,
    // and at full extension -30.
    if (!IsZero(rSag)) v += Format(u" (%s)", RoughLength(rp - rSag));
    rows.Add(T(QStringLiteral("VertRT")), v);
  }
  // A bike without this result curve gets no row.
  if (Include.Contains(bvRearPathTravel) && b.Res[APTravel])
    rows.Add(T(QStringLiteral("APTravel")), Length(AtRear(b, APTravel, rp)));
  if (Include.Contains(bvFrontTravel)) {
    rows.Add(T(QStringLiteral("FTravel")), Length(fp));
    const double ha = b.GetCurrentHeadAngleDeg(true, b.AbsVertical);
    // The sine of the head angle gives the vertical share of the travel along the fork: 100 mm at
    // 65 degrees is about 90.6 mm.
    rows.Add(T(QStringLiteral("Vertical")) + QLatin1Char(' ') + T(QStringLiteral("FTravel")),
             Length(std::sin(ha * std::numbers::pi / 180.0) * fp));
  }
  // Added regardless of Include, like the one after the shock rows, so two separators can follow
  // each other when that group is off.
  rows.Separator();
  if (Include.Contains(bvShockCompr))
    rows.Add(T(QStringLiteral("ShockCompression")), Length(AtRear(b, ShockCompression, rp)));
  if (Include.Contains(bvMaxShockCompr))
    rows.Add(T(QStringLiteral("MaxShockCompr")), Length(b.GetShockStroke()));
  if (Include.Contains(bvProgressivity)) {
    const double p = b.GetTotalLeverageProgressivity(false);
    rows.Add(GetLanguageHandler()->GetSentence(QStringLiteral("Progressivity_(_LevRatio_)")),
             std::isnan(p) ? QStringLiteral("?") : Format(u"%.1f%%", p * 100));
  }
  rows.Separator();
  if (Include.Contains(bvSystem) && !In.HideDriveTrain) {
    const double ratio = b.GetCurrentGearRatio();
    rows.Add(T(QStringLiteral("GearRatio")), Format(u"%.2f", ratio));
    // Wheel circumference times gear ratio: a radius of 350 mm and a ratio of 2 give about 4398
    // mm.
    rows.Add(T(QStringLiteral("Rollout")),
             RoughLength(2 * std::numbers::pi * b.GetRWheelOuterRadius() * ratio));
    rows.Separator();
  }
  if (Include.Contains(bvBBRWDist)) {
    const TQvPoint* bb = b.OPoints() ? b.OPoints()->Get(piBB, false, false) : nullptr;
    const TQvPoint* rw = b.OPoints() ? b.OPoints()->Get(piRW, false, false) : nullptr;
    const double d = bb && rw ? bb->Distance(*rw) : 0.0;
    // The curve's value is added to the distance in the design position: 430 mm and a curve value
    // of 5 show 435.
    rows.Add(T(QStringLiteral("BBRWD")), Length(d + AtRear(b, BBRW, rp)));
  }
  // Both lengths are computed outside the tests because the centre ratio further down needs them
  // even when their own rows are off.
  const double chainStay = b.GetCurrentChainStayLength();
  const double wheelBase = b.CalcWB(false);
  if (Include.Contains(bvChainStayLength)) rows.Add(T(QStringLiteral("ChainStayLength")), Length(chainStay));
  if (Include.Contains(bvTTL))
    rows.Add(T(QStringLiteral("TopTubeLength")), Length(b.GetTopTubeLength(false)));
  if (Include.Contains(bvWheelBase)) rows.Add(T(QStringLiteral("Wheelbase")), Length(wheelBase));
  if (Include.Contains(bvBBHeight))
    rows.Add(BBHeightDropLabel(),
             Length(b.GetCurrentBBHeight()) + QStringLiteral(" / ") + Length(b.GetCurrentBBDrop()));
  if (Include.Contains(bvHeadAngle))
    rows.Add(T(QStringLiteral("CurrHA")),
             AngleToStr(true, false, b.GetCurrentHeadAngleDeg(true, b.AbsVertical)));
  if (Include.Contains(bvReachStack)) {
    double reach = 0, stack = 0;
    b.GetCurrentReachStack(reach, stack);
    rows.Add(T(QStringLiteral("Reach")), Length(reach));
    rows.Add(T(QStringLiteral("Stack")), Length(stack));
  }
  // The wheelbase beyond the chain stay, divided by the chain stay: 1200 and 440 mm give 760 /
  // 440, shown as 1.73.
  if (Include.Contains(bvFrontRearCenter))
    rows.Add(T(QStringLiteral("FrontRearCenterRate")),
             IsZero(chainStay) ? QStringLiteral("-") : Format(u"%.2f", (wheelBase - chainStay) / chainStay));
  if (Include.Contains(bvCCICPos) && b.HasIC() && b.Points() != nullptr) {
    rows.Separator();
    for (const auto& [index, id] : {std::pair{piIC, "IC"}, std::pair{piCC, "CC"}})
      if (const TQvPoint* p = b.Points()->Get(index, false, false))
        rows.Add(GetLanguageHandler()->GetPointName(QString::fromLatin1(id), b.LinkMode()),
                 GridCoordText(*p, In));
  }
  if (Include.Contains(bvChainGrowth)) {
    rows.Separator();
    const double g = AtRear(b, ChainGrowth, rp), t = AtRear(b, TotalChainGrowth, rp);
    const double minLen = AtRear(b, TotalMinChainLength, rp);
    rows.Add(T(QStringLiteral("ChainGrowth")), Signed(g, Length(g)));
    rows.Add(T(QStringLiteral("TotalChainGrowth")), Signed(t, Length(t)));
    rows.Add(T(QStringLiteral("TotalChainLengthMin")), Length(minLen));
    // Without an eye length there is nothing to divide by and the row is left out. A minimum
    // length of 1400 mm with eyes of 12.7 mm is 110.2 eyes, shown as 111. The blank label marks it
    // as a continuation of the row above.
    if (!IsZero(b.ChainEyeLength))
      rows.Add(QStringLiteral(" "),
               Format(u"%d %s", ChainEyeCount(minLen / b.ChainEyeLength), T(QStringLiteral("CEyes"))));
  }
  if (Include.Contains(bvPedalKickback))
    rows.Add(In.PedalKBCaption, DegText(b.GetPedalKickbackDeg(rp, fp, false, false, false)));
  if (Include.Contains(bvRWRotation)) {
    rows.Separator();
    rows.Add(T(QStringLiteral("CurrRWRot")), DegText(b.GetCurrentRWRotationDeg()));
  }
  if (Include.Contains(bvTrail)) {
    rows.Separator();
    // Must come before CalcTrailValues, which takes no travel position of its own.
    b.CalcFrontShockPoints(fp, true, false, nullptr);
    double trail = 0, nTrail = 0, nrTrail = 0;
    b.CalcTrailValues(trail, nTrail, nrTrail);
    rows.Add(T(QStringLiteral("Trail")), Length(trail));
    rows.Add(T(QStringLiteral("NormalTrail")), Length(nTrail));
    rows.Add(T(QStringLiteral("RearNormalTrail")), Length(nrTrail));
    rows.Add(T(QStringLiteral("FrontRearNTRate")),
             IsZero(nrTrail) ? QStringLiteral("-") : Format(u"%.1f%%", nTrail / nrTrail * 100));
  }
  if (Include.Contains(bvVertWheelForce)) {
    rows.Separator();
    const int mode = In.ChosenForceMode;
    // The range test has to come first, since mode indexes the force results and is -1 when none
    // is chosen. The separator above stays even if no row follows.
    if (mode >= 0 && mode < kForceModeCount && b.HasForceResults(static_cast<TForceMode>(mode)))
      rows.Add(T(QStringLiteral("ForceToW")),
               Format(u"%.1f N", TRealCollection::At(b.ResForce.F[mode].get(), rp)));
  }
  if (Include.Contains(bvAntiSquat)) {
    rows.Separator();
    AddAntiSquatRows(b, rows);
  }
}
