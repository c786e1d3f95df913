/*
 * Fills a TFrameCalculator from the lines of a project text, moving one cursor forward so that the
 * order of the Next calls is the file layout. Read takes the points and outlines apart into locals
 * first, then replaces those of the project and leaves the remaining lines to ReadRest and its
 * helpers. Figures that depend on later lines or on finished points, such as the head angle, guide
 * radii and seat tube figures, wait in members until they can be applied. FinishFork and
 * FinishSeatTube come last and keep the written points wherever a rebuild would give the same
 * place. An unknown link mode makes Read return false, while damage it cannot accept is thrown as
 * EReadError.
 */
#include "bikemodel/project_text_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/project_encoding.h"
#include "bikemodel/project_text_values.h"
#include "foundation/elem_poly.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/str_util.h"
#include "geometry/display_units.h"
#include "geometry/tolerance.h"
#include "geometry/wheel_size.h"

namespace {

// Link modes of files up to version 6, in the order of OldLinkModeNames(): the shock attachments
// those files imply and the points of version-1 files, which hold coordinates only.
struct TOldLinkMode {
  int ShockAttach1;
  int ShockAttach2;
  // The order of the names is the order of the coordinate lines in the file. The names may be old
  // ones, as Read passes them through ConvertOldPointName.
  const char* V1Points;
};
// Indexed by the old mode that FindLinkMode reports, so entries must not be reordered. A version-1
// file of the second entry, for example, has six coordinate lines, from RW to FW.
constexpr std::array<TOldLinkMode, 7> kOldLinkModes{{
    {0, 3, "RW,SWFR,SWL1,L1L2,L2FR,SHK2,SHK1,BB,FW"},
    {0, 1, "RW,SWFR,SHK2,SHK1,BB,FW"},
    {0, 3, "RW,HOFR,HOL1,L1L2,L2FR,SHK2,SHK1,BB,FW"},
    {2, 3, "RW,HOFR,HOL1,L1L2,L2FR,SHK1,SHK2,BB,FW"},
    {0, 1, "RW,SWFR,SHK2,SHK1,BB,DBFR,DBEC,E1,E2,E3,FW"},
    {0, 2, "RW,L1FR,L1SW,L2SW,L2FR,SHK2,SHK1,BB,FW"},
    {0, 3, "RW,L1FR,L1RT,L2RT,L2FR,SHK2,SHK1,BB,FW"},
}};

// Travel numbers beyond any bike; keeps the arithmetic on them far from overflow.
constexpr int kMaxTravel = 1000000;
// Values are written with three decimals.
constexpr double kWrittenPrecision = 0.0005 + 1e-6;

// Design points and outlines lie within this distance of the origin, mm: no bike is 100 m long,
// and the calculation's numbers must stay far from what doubles can carry.
constexpr double kMaxCoordinate = 100000;
// A shock: stroke and the compression of a custom curve within what a shock can travel (mm),
// force within what it can carry (N).
constexpr double kMaxShockCurveX = 1000;
constexpr double kMaxShockCurveForce = 1e7;
constexpr double kMaxRiderMass = 1000;  // kg

// Movement of a rebuilt front-end point that is only numerical noise, mm.
constexpr double kRebuildNoise = 1e-4;

// Limits the magnitude only: a negative travel keeps its sign, and 5000000 becomes 1000000.
int ClampTravel(int t) {
  return std::clamp(t, -kMaxTravel, kMaxTravel);
}

bool SameText(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The link mode of an identifier; for files up to version 6 the old identifiers, and OldMode
// receives the old index.
int FindLinkMode(const QString& id, int version, int& OldMode) {
  // Stays -1 for files from version 7 on; those carry their own shock attachments and never index
  // kOldLinkModes.
  OldMode = -1;
  QString current = id;
  if (version <= 6) {
    const QStringList old = OldLinkModeNames().split(QLatin1Char(','));
    const QStringList now = OldLinkModeNewIDs().split(QLatin1Char(','));
    // Bounded by the shortest of the three lists, so that a found index is valid in each of them.
    for (qsizetype i = 0; i < old.size() && i < qsizetype(kOldLinkModes.size()) && i < now.size(); ++i) {
      if (SameText(old[i], id)) {
        OldMode = static_cast<int>(i);
        current = now[i];
        break;
      }
    }
    // Up to version 6 only old identifiers count. Falling through to the search below could match
    // a current one and leave -1 as the index into kOldLinkModes in Read and ReadRest.
    if (OldMode < 0) return -1;
  }
  for (int n = 0; n < LinkModeCount; ++n)
    if (SameText(GetLinkModeID(n), current)) return n;
  return -1;
}

// Renaming of point names used by older versions: "[ A,B > C ][ ... ]" after the table's version.
QString ConvertOldPointName(const QString& name) {
  struct TRename {
    QStringList Old;
    QString Now;
  };
  // Being static, the table is parsed on the first call only.
  static const std::vector<TRename> table = [] {
    std::vector<TRename> t;
    const QString text = OldPointNameConversion();
    qsizetype pos = 0;
    // A group "[ A,B > C ]" gives Old = {A, B} and Now = C. Text outside brackets, such as the
    // version in front, is passed over, and a bracket that is not closed ends the scan.
    for (;;) {
      const qsizetype open = text.indexOf(QLatin1Char('['), pos);
      const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
      if (close < 0) break;
      const QString group = text.mid(open + 1, close - open - 1);
      pos = close + 1;
      const qsizetype arrow = group.indexOf(QLatin1Char('>'));
      // A group without an arrow is skipped; pos already stands behind it, so the loop still
      // advances.
      if (arrow < 0) continue;
      TRename r;
      for (const QString& o : group.left(arrow).split(QLatin1Char(','))) r.Old << TrimStr(o);
      r.Now = TrimStr(group.mid(arrow + 1));
      t.push_back(r);
    }
    return t;
  }();
  // The first match wins, and a name that is not listed comes back unchanged.
  for (const TRename& r : table)
    for (const QString& o : r.Old)
      if (SameText(o, name)) return r.Now;
  return name;
}

// A point line with its first token renamed from an old name.
QString RenamedPointLine(const QString& line) {
  const QString t = TrimStr(line);
  const qsizetype blank = t.indexOf(QLatin1Char(' '));
  const QString name = blank < 0 ? t : t.left(blank);
  const QString now = ConvertOldPointName(name);
  // Only the name is exchanged; the blank and the numbers behind it stay. With A renamed to C, "A
  // 10 20" becomes "C 10 20".
  return now == name ? t : now + t.mid(name.size());
}

QString BeforeSemicolon(const QString& line) {
  return GetSeparatedField(line, QLatin1Char(';'), 1);
}

// A text value: up to the first ";", trimmed, escapes undone.
QString TextValue(const QString& line) {
  // The field is cut at the semicolon before the escapes are undone, so nothing an escape yields
  // can end it early. The outer trim removes blanks that the escapes produced at either end.
  return TrimStr(UnescapeText(TrimStr(BeforeSemicolon(line))));
}

// Author names are stored with the common words in English; only those are translated back, so
// that a name is never taken for a translation key.
QString AuthorFromField(const QString& line) {
  const QString name = DecodeAuthorField(TrimStr(BeforeSemicolon(line)));
  for (const char* word : {"Unknown", "Undefined", "Untitled"})
    if (name == QLatin1String(word)) return GetLanguageHandler()->GetString(name, name);
  return name;
}

// Both bounds are inclusive. Used to test numbers from the file before they are cast to an
// enumeration.
bool InRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// The pair as written describes the same wheel as the diameters written beside it.
bool SameWheel(double Size, double Width, double OuterD, double RimD) {
  // The helpers give radii and the file holds diameters, hence the doubling. The tolerance of
  // 0.002 leaves room for diameters that were rounded when written.
  return std::abs(2 * WheelOuterRadius(Size, Width) - OuterD) <= 0.002 &&
         std::abs(2 * WheelInnerRadius(Size, Width) - RimD) <= 0.002;
}

// Thrown while Read is still filling its locals, this leaves FC unchanged; thrown from ReadRest or
// later, it comes when FC already holds new values.
[[noreturn]] void Damaged(const QString& what) {
  throw EReadError(QStringLiteral("Damaged project text: ") + what);
}

// The limit itself is still accepted; NaN and infinities are refused.
bool UsableCoordinate(double v) {
  return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}

// Read uses this twice: on the trial copy before anything changes, and on the finished points
// after the front end and seat tube are built.
void CheckCoordinates(const TPointsCollection& pts) {
  for (int i = 0; i < pts.CountPoints(); ++i) {
    const TQvPoint p = pts.Get3(pts.IndexAt(i));
    if (!UsableCoordinate(p.X) || !UsableCoordinate(p.Y))
      Damaged(QStringLiteral("point %1 lies beyond %2 mm")
                  .arg(TFrameCalculator::GetPointShortName(pts.IndexAt(i)))
                  .arg(kMaxCoordinate));
  }
}

// n is the outline's position in the file, counted from 1, and serves the message only.
void CheckCoordinates(const TElemPoly& poly, qint64 n) {
  for (int k = 0; k < poly.Count(); ++k)
    if (!UsableCoordinate(poly.X(k)) || !UsableCoordinate(poly.Y(k)))
      Damaged(QStringLiteral("outline %1 lies beyond %2 mm").arg(n).arg(kMaxCoordinate));
}

}  // namespace

TProjectTextReader::TProjectTextReader(TFrameCalculator& aFC, QStringList& aL, int Version)
    : FC(aFC), L(aL), V(Version) {}

// At the end of the text s is cleared, so a caller that ignores the result cuts its number from an
// empty text and not from what was left of the previous line.
bool TProjectTextReader::Next(QString& s) {
  if (fPos >= L.size()) {
    s.clear();
    return false;
  }
  s = L[fPos++];
  return true;
}

// Works in two phases: everything up to the outlines is parsed and checked in locals, then FC is
// overwritten.
bool TProjectTextReader::Read() {
  if (V < 1 || V > TFrameCalculator::GetSaveFileVersion())
    Damaged(QStringLiteral("unknown version %1").arg(V));
  if (V > 1 && L.size() > 1) {
    QString s = L[1];
    // Only the local copy is cut by the test. With the version line gone, the link mode stands at
    // index 1 and the travel at index 2 in all versions, which value(1), value(2) and the start of
    // fPos at 3 rely on.
    if (CutTokenTrim(s, u" ", true).toLower() == QLatin1String("version")) L.removeAt(1);
  }
  QString s = L.value(1);
  int oldMode = -1;
  const int mode = FindLinkMode(CutTokenTrim(s, u" ;", true), V, oldMode);
  if (mode < 0) return false;
  s = L.value(2);
  const int travel = ClampTravel(CutInt(s, u" ;"));
  fPos = 3;

  // The points and outlines are taken apart before anything changes, so that a damaged block
  // leaves the project as it was.
  struct TV1Point {
    TPointIndex Index;
    double X, Y;
  };
  std::vector<TV1Point> v1Points;
  QStringList pointLines;
  if (V == 1) {
    // oldMode is a valid index here: for a version this low, FindLinkMode gives a mode only
    // together with an old index.
    const QStringList names =
        QString::fromLatin1(kOldLinkModes[size_t(oldMode)].V1Points).split(QLatin1Char(','));
    // Checked once for the whole block, so the Next calls in the loop cannot run past the end.
    if (names.size() > L.size() - fPos) Damaged(QStringLiteral("it ends inside its points"));
    for (const QString& name : names) {
      Next(s);
      const double x = CutFloat(s, u",");
      const double y = CutFloat(s, u",;");
      if (!UsableCoordinate(x) || !UsableCoordinate(y))
        Damaged(QStringLiteral("point %1 lies beyond %2 mm").arg(name).arg(kMaxCoordinate));
      // A name without an index is dropped, but its line has been consumed and the following names
      // still meet their own coordinates.
      const TPointIndex i = TPointsCollection::TranslateShortStringName(ConvertOldPointName(name));
      if (i >= 0) v1Points.push_back({i, x, y});
    }
  } else {
    if (!Next(s)) Damaged(QStringLiteral("it ends before its points"));
    const int count = CutInt(s, u";");
    if (count < 0 || count > kMaxPointLines) Damaged(QStringLiteral("%1 points").arg(count));
    if (count > L.size() - fPos) Damaged(QStringLiteral("it ends inside its points"));
    // A trial collection that serves the coordinate check only. The renamed lines are kept as text
    // and parsed again into the project's own points once the outlines have passed too.
    TPointsCollection parsed;
    for (int i = 0; i < count; ++i) {
      Next(s);
      pointLines << RenamedPointLine(s);
      try {
        parsed.AddFromString(pointLines.last());
      } catch (const std::exception&) {
        // Skipped, and logged, when the points are taken over below.
      }
    }
    CheckCoordinates(parsed);
  }

  std::vector<std::unique_ptr<TElemPoly>> polys;
  if (!Next(s)) Damaged(QStringLiteral("it ends before its outlines"));
  // The sign selects the form: -3 announces three outlines of one line each, 8 announces eight
  // lines that make two outlines. Held in 64 bits so that negating the smallest int cannot
  // overflow.
  const qint64 v = CutInt(s, u";");
  if (v < 0) {
    // Current form: one outline per line.
    const qint64 n = -v;
    if (n > kMaxOutlines) Damaged(QStringLiteral("%1 outlines").arg(n));
    if (n > L.size() - fPos) Damaged(QStringLiteral("it ends inside its outlines"));
    qint64 all = 0;
    for (qint64 i = 0; i < n; ++i) {
      Next(s);
      // Opening brackets are counted as points before the line is parsed, so an oversized outline
      // is refused before it is built. The running total limits all outlines together.
      const qint64 groups = s.count(QLatin1Char('('));
      all += groups;
      if (groups > kMaxOutlinePoints || all > kMaxAllOutlinePoints)
        Damaged(QStringLiteral("outline %1 has too many points").arg(i + 1));
      // The second argument is the place the outline will take among those kept; it does not count
      // dropped ones.
      std::unique_ptr<TElemPoly> p = TElemPoly::CreateFromString(s, static_cast<int>(polys.size()));
      const int type = p->GetType();
      // A negative type drops the outline before its coordinates are checked, so it cannot make
      // the load fail.
      if (type < 0) continue;
      CheckCoordinates(*p, i + 1);
      // Older files of the twin-link mode numbered its two links the other way round.
      if (V <= 7 && mode == 4 && (type == 1 || type == 2)) p->SetType(3 - type);
      polys.push_back(std::move(p));
    }
  } else {
    // Old form: four lines of x,y per frame outline.
    const qint64 n = v / 4;
    if (n > kMaxOutlines) Damaged(QStringLiteral("%1 outlines").arg(n));
    if (4 * n > L.size() - fPos) Damaged(QStringLiteral("it ends inside its outlines"));
    for (qint64 i = 0; i < n; ++i) {
      // The old form carries no type; its outlines get type 0.
      auto p = std::make_unique<TElemPoly>(0, static_cast<int>(polys.size()));
      for (int j = 0; j < 4; ++j) {
        Next(s);
        const double x = CutFloat(s, u",");
        const double y = CutFloat(s, u";");
        p->Add(x, y);
      }
      CheckCoordinates(*p, i + 1);
      polys.push_back(std::move(p));
    }
  }

  // Up to here FC is untouched. From this line on the previous project is being replaced.
  FC.MaxRTravel = travel;
  // Files before version 4 have no fork travel line, so the value already in FC stays in use and
  // is brought into a plausible range here. Later versions overwrite it in ReadRest.
  FC.MaxFTravel = std::clamp(FC.MaxFTravel, 10, 1000);
  FC._LinkMode = mode;
  TPointsCollection& pts = *FC.FOPoints;
  pts.FreeAll();
  FC.AddBasicPoints();
  // The basic points may bring a head tube with them. It is removed so that HasHeadTubePoints
  // below answers for what the file contained.
  pts.Delete(piHTTP);
  pts.Delete(piHTBT);
  // At most one of the two sources is filled: v1Points for version 1, pointLines for later
  // versions.
  for (const TV1Point& p : v1Points) pts.Modify(p.Index, p.X, p.Y);
  for (const QString& line : pointLines) {
    // Each line has its own handler, so one unreadable point is logged and the others are still
    // loaded.
    try {
      pts.AddFromString(line);
    } catch (const std::exception& e) {
      GetLogger()->Log(llWarning, QStringLiteral("Except LoadPoints (") + FC.FileName + QStringLiteral(") ") +
                                      ExceptionClassName(e));
    }
  }
  // A snapshot of the points as the file gave them. It must be taken before ReadRest, SetHeadAngle
  // and the fork rebuild can move any; FinishFork compares with it and restores from it.
  fWritten = pts.Clone();
  const bool hadHeadTube = FC.HasHeadTubePoints(true);
  FC.CurrentPolys->FreeAll();
  FC.ElemPolys->FreeAll();
  for (std::unique_ptr<TElemPoly>& p : polys) FC.ElemPolys->Add(std::move(p));

  ReadRest(oldMode);

  // Without head tube points the tube is built from the written head angle, and an angle of zero
  // counts as not given. This has to follow ReadRest, which supplies both the angle and the fork
  // travel the default depends on.
  if (!hadHeadTube) {
    double a = fHeadAngle;
    if (std::abs(a) <= 1e-5) a = TFrameCalculator::DefaultHeadAngleForTravel(FC.MaxFTravel);
    FC.SetHeadAngle(a, false, true);
  }
  FinishFork();
  FinishSeatTube();
  // The front end and the seat tube are built from the numbers of their lines: those points are
  // held to the same bounds as the written ones.
  CheckCoordinates(*FC.FOPoints);
  return true;
}

// Each Next call stands for one line of the file, so adding, removing or moving one shifts every
// field behind it. When the text ends early, the remaining fields take a default or keep their
// present value. For versions below 7, oldMode must be a valid index.
void TProjectTextReader::ReadRest(int oldMode) {
  TFrameCalculator& F = FC;
  QString s;

  if (Next(s)) {
    // The file holds the rate in pounds per inch, FC in newtons per millimetre: 400 becomes about
    // 70.
    F.Shock.SpringData.Rate = LbsInToNmm(CutFloat(s, u" ;"));
    Next(s);
    F.Shock.SpringData.Exponent = CutFloat(s, u" ;");
  }
  ReadWheels();
  if (V >= 3 && Next(s)) ReadShockData(s);
  // A guess from the travel, 130 itself still counting as single crown. From version 4 on the
  // crown line replaces it.
  F.ForkDoubleCrown = F.MaxFTravel > 130;
  if (V >= 4) {
    if (Next(s)) {
      F.FCogs = CutInt(s, u" ");
      F.RCogs = CutInt(s, u" ;");
    }
    if (Next(s)) F.MaxFTravel = ClampTravel(CutInt(s, u" ;"));
    if (Next(s)) {
      fHeadAngle = CutFloat(s, u" (;");
      F.HeadAngleOffset = CutFloat(s, u" );");
    }
    if (Next(s)) F.ForkOffsetAtAxle = CutFloat(s, u" ;");
    if (Next(s)) F.ForkOffsetAtCrown = CutFloat(s, u" ;");
    if (Next(s)) F.ForkAngleOffset = CutFloat(s, u" ;");
    if (Next(s)) {
      F.ForkDoubleCrown = CutTokenTrim(s, u" ;", true).toUpper() == QLatin1String("DOUBLE");
      F.ForkUsD = CutTokenTrim(s, u" ;", true).toUpper() == QLatin1String("USD");
    }
  }
  // Estimated after the travel line has been read: a travel of 160 gives 530. The line of version
  // 5 and later overrides it.
  F.ForkAxleToCrown = F.MaxFTravel + 370.0;
  if (V >= 5) {
    if (Next(s)) F.SetHeadTubeLength(CutFloat(s, u" ;"), true);
    if (Next(s)) F.ForkAxleToCrown = CutFloat(s, u" ;");
  }
  if (V >= 7) {
    if (Next(s)) F.ShockAttach1 = CutInt(s, u" ;");
    if (Next(s)) F.ShockAttach2 = CutInt(s, u" ;");
  } else {
    F.ShockAttach1 = kOldLinkModes[size_t(oldMode)].ShockAttach1;
    F.ShockAttach2 = kOldLinkModes[size_t(oldMode)].ShockAttach2;
  }
  // The version is tested before Next, so an older file does not lose a line to a field it never
  // had. The next statement relies on the same order.
  F.BBAttach = V >= 9 && Next(s) ? CutInt(s, u" ;") : 0;
  F.ShockLinkAttach1 = V >= 10 && Next(s) ? CutInt(s, u" ;") : 3;
  // Kept as the raw number because it decides further down whether a shock curve line follows; it
  // is checked and stored in FC only after that.
  const int shockType = Next(s) ? CutInt(s, u" ;") : stCoil;
  // A line holding nothing but this remark means that no settings were stored.
  if (!Next(s) || TrimStr(s) == QLatin1String(";Window settings"))
    F.WndSettings.clear();
  else
    F.WndSettings = UnescapeText(s);
  const int precision = Next(s) ? CutInt(s, u" ;") : ppUnknown;
  F.Precision =
      static_cast<TProjectPrecision>(InRange(precision, ppUnknown, ppManufacturer) ? precision : ppUnknown);
  const int country = Next(s) ? CutInt(s, u" ;") : ccUnknown;
  F.CountryCode = static_cast<TCountryCode>(InRange(country, ccUnknown, ccOther) ? country : ccUnknown);
  F.BrandName = Next(s) ? TextValue(s) : QString();
  F.ModelName = Next(s) ? TextValue(s) : QString();
  F.Author = Next(s) ? AuthorFromField(s) : GetLanguageHandler()->GetString(QStringLiteral("Unknown"));
  if (Next(s)) F.Year = CutInt(s, u";");
  if (Next(s)) F.Comment = TextValue(s);
  // A number out of range is clamped and not reset: anything above plHideValues becomes
  // plHideValues.
  if (Next(s))
    F.Protection = static_cast<TProtectionLevel>(std::clamp(CutInt(s, u";"), 0, int(plHideValues)));
  F.Author2 = Next(s) ? AuthorFromField(s) : QStringLiteral("-");
  F.AuthorEMail = Next(s) ? DecodeAuthorField(TrimStr(BeforeSemicolon(s))) : QStringLiteral("-");
  {
    const bool present = Next(s);
    ReadChainGuides(present, s);
  }
  if (Next(s))
    ReadAirShock(s);
  else
    F.SetDefaultAirShockDatas();
  if (Next(s)) F.ShockLinkAttach2 = CutInt(s, u" ;");
  // The curve line exists for custom shocks only. Reading it for another type would take the
  // preload line and put all later fields out of step.
  if (shockType == stCustom) {
    const bool present = Next(s);
    ReadShockCurve(present, s);
  }
  F.Shock.ShockType = static_cast<TShockType>(InRange(shockType, stCoil, stCoilAir) ? shockType : stCoil);
  F.Shock.Preload = Next(s) ? CutFloat(s, u" ;") : 0.0;
  // Lines whose value is no longer used are still consumed, here and further down, to keep the
  // cursor in step.
  Next(s);  // the force case shown, no longer kept
  F._RZeroPosition = 0;
  if (Next(s)) {
    // Capped at nine tenths of the travel: with a travel of 200 the highest position is 180.
    F._RZeroPosition = std::min(CutInt(s, u" ;"), static_cast<int>(RoundEven(0.9 * F.MaxRTravel)));
    // The rate is optional. If the line ends here or goes on with a remark, the rate already in FC
    // is kept instead of being read from nothing.
    const QString rest = TrimStr(s);
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(';'))) F.RZeroPosRate = CutFloat(s, u" ;");
  }
  F._FZeroPosition = 0;
  if (Next(s)) {
    // The outer max decides last, so a negative fork travel gives 0 and not a negative position.
    F._FZeroPosition =
        std::max(0, std::min(CutInt(s, u" ;"), static_cast<int>(RoundEven(0.9 * F.MaxFTravel))));
    const QString rest = TrimStr(s);
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(';'))) F.FZeroPosRate = CutFloat(s, u" ;");
  }
  // The three seat tube figures wait in members until FinishSeatTube, which runs after the fork is
  // finished.
  fSeatTubeAngle =
      Next(s) ? CutFloat(s, u" ;") : TFrameCalculator::DefaultSeatTubeAngleForTravel(F.MaxRTravel);
  fSeatTubeLength = Next(s) ? CutFloat(s, u" ;") : 0.0;
  fSeatTubeOffset = Next(s) ? CutFloat(s, u" ;") : 0.0;
  if (Next(s)) F.FCogDef = TextValue(s);
  if (Next(s)) {
    F.RCogDef = TextValue(s);
    F.SortCogs();
  }
  // Tested whether or not the text had cog lines, so lists already in FC are covered as well.
  const QString cogProblem = TFrameCalculator::CogListsProblem(F.FCogDef, F.RCogDef);
  if (!cogProblem.isEmpty()) Damaged(cogProblem);
  if (Next(s)) F.Shock.SpringData.Diameter = CutFloat(s, u" ;");
  if (Next(s)) {
    TShockPiggyBack& pb = F.Shock.PiggyBack;
    pb.Enabled = CutInt(s, u" ") > 0;
    pb.Height = CutFloat(s, u" ");
    pb.Length = CutFloat(s, u" ");
    pb.Mirror = CutInt(s, u" ");
    pb.XOffset = CutFloat(s, u" ;");
  }
  F.Rider.Mass = Next(s) ? std::clamp(CutFloat(s, u" ;"), 0.0, kMaxRiderMass) : 80.0;
  F.Rider.StrengthPct = Next(s) ? std::clamp(CutFloat(s, u" ;"), 0.01, 4.0) : 1.0;
  {
    const bool present = Next(s);
    ReadDerailleur(present, s);
  }
  if (Next(s)) {
    // The lower bound also keeps the pitch away from zero, as the guide radii below are divided by
    // it.
    F.ChainEyeLength = std::clamp(CutFloat(s, u" ;"), 6.35, 50.8);
    F.ChainEyes = std::clamp(CutInt(s, u" ;"), 10, 1000);
  } else {
    F.ChainEyeLength = 12.7;
    F.ChainEyes = 110;
  }
  if (fHaveGuideRadii) {
    // The radii were written for the project's chain pitch; GetCogNumber counts teeth of a 12.7 mm
    // chain.
    const double toStdPitch = 12.7 / F.ChainEyeLength;
    // ReadChainGuides met the radii long before the pitch line, so they are converted only here.
    // At a pitch of 25.4 mm the factor is 0.5, and a radius of 80 is looked up as 40.
    F.ChainGuideCogs = TFrameCalculator::GetCogNumber(fGuideRadius1 * toStdPitch, true);
    F.ChainGuideCogs2 = TFrameCalculator::GetCogNumber(fGuideRadius2 * toStdPitch, true);
    F.LowerChainGuideCogs = std::abs(fLowerGuideRadius) <= 1e-5
                                ? 11
                                : TFrameCalculator::GetCogNumber(fLowerGuideRadius * toStdPitch, true);
  }
  if (Next(s)) {
    double fd = CutFloat(s, u" ");
    double rd = CutFloat(s, u" ");
    // Zero means not given and becomes 160. Other values are clamped, so 50 becomes 100.
    if (std::abs(fd) <= 1e-5) fd = 160;
    if (std::abs(rd) <= 1e-5) rd = 160;
    F.FDiscBrakeDiam = std::clamp(fd, 100.0, 400.0);
    F.RDiscBrakeDiam = std::clamp(rd, 100.0, 400.0);
    const qint64 style = CutInt(s, u" ");
    // The file counts styles from 1 and FC from 0: 1, 2 and 3 become 0, 1 and 2. Zero selects the
    // default style 1, and the 64-bit type keeps the subtraction from overflowing.
    F.DiscStyle = style == 0 ? 1 : static_cast<int>(std::clamp<qint64>(style - 1, 0, 2));
    F.DiscBrakes = CutInt(s, u" ;") > 0;
  } else {
    F.FDiscBrakeDiam = 160;
    F.RDiscBrakeDiam = 160;
    F.DiscStyle = 1;
    F.DiscBrakes = true;
  }
  // Not allowed below 0, because std::clamp needs its upper bound to be no less than the lower
  // one.
  const int lastElem = std::max(0, F.ElemCount() - 1);
  if (Next(s)) {
    F.FloaterBrake = CutInt(s, u" ") > 0;
    F.FloaterBrakeAttach1 = std::clamp(CutInt(s, u" "), 0, lastElem);
    F.FloaterBrakeAttach2 = std::clamp(CutInt(s, u" ;"), 0, lastElem);
  } else {
    F.FloaterBrake = false;
    F.FloaterBrakeAttach1 = F.GetRWAttach();
    F.FloaterBrakeAttach2 = 0;
  }
  if (Next(s)) {
    F.HSStackHeightDown = std::clamp(CutFloat(s, u" "), 0.0, 30.0);
    // A single value serves both ends: a line with only 5 sets the stack height to 5 down and up.
    const QString rest = TrimStr(s);
    F.HSStackHeightUp = rest.isEmpty() || rest.startsWith(QLatin1Char(';'))
                            ? F.HSStackHeightDown
                            : std::clamp(CutFloat(s, u" ;"), 0.0, 30.0);
  } else {
    F.HSStackHeightDown = 2;
    F.HSStackHeightUp = 2;
  }
  Next(s);  // the rider weight rate is not used for the forces any more
  F.Rider.UseWeightForcePct = 0;
  if (Next(s)) {
    F.Shock.Yoke.Length = std::clamp(CutFloat(s, u" ;"), 0.0, 500.0);
    F.Shock.Yoke.EndAttach = std::clamp(CutInt(s, u" ;"), 0, 1);
  } else {
    F.Shock.Yoke.Length = 0;
    F.Shock.Yoke.EndAttach = 0;
  }
  F.SagCalcVersion = Next(s) ? CutInt(s, u" ;") : 0;
  F.FrameSize = Next(s) ? TextValue(s) : QStringLiteral("undefined");
  F.Shock.CustomDrawAsAirSpring = false;
  // The line belongs to custom shocks only; for other types the test fails before Next and the
  // cursor stays. The strut line below follows the same rule with the link mode.
  if (F.Shock.ShockType == stCustom && Next(s))
    F.Shock.CustomDrawAsAirSpring = CutTokenTrim(s, u" ;", true) == QLatin1String("DRAWASAIR");
  F.MacPhersonShockFixedToFrame = false;
  if (IsStrutMode(F.LinkMode()) && Next(s)) F.MacPhersonShockFixedToFrame = CutInt(s, u" ;") > 0;
  F.CrankLength = Next(s) ? std::clamp(CutFloat(s, u" ;"), 50.0, 500.0) : 175.0;
  {
    const bool present = Next(s);
    ReadColors(present, s);
  }
  F.SprungMass = Next(s) ? std::clamp(CutFloat(s, u" ;"), 0.0, 10000.0) : 10.0;
  F.SetHeadtubeType(Next(s) ? CutInt(s, u" ;") : htDefault);
  if (Next(s)) {
    // Consumed without being stored; otherwise the stem height would take this number and the rest
    // would shift by one.
    CutFloat(s, u" ;");  // a version number of the line
    TSteeringRec& st = F.Steering;
    st.StemHeight = CutFloat(s, u" ;");
    st.StemLength = CutFloat(s, u" ;");
    st.StemAngleDeg = CutFloat(s, u" ;");
    st.BarRise = CutFloat(s, u" ;");
    st.BarBacksweep = CutFloat(s, u" ;");
    st.StemSpacerHeight = CutFloat(s, u" ;");
  } else {
    F.SetDefaultSteering();
  }
  F.Rider.Inseam = Next(s) ? std::clamp(CutFloat(s, u" ;"), 150.0, 1500.0) : 850.0;
  F.Seat.HOffset = Next(s) ? std::clamp(CutFloat(s, u" ;"), -500.0, 500.0) : 0.0;
  Next(s);  // the separate anti-rise centre of gravity is not kept
  F.UseARCG = false;
  F.Rider.BrakingStrength = Next(s) ? std::clamp(CutFloat(s, u" ;"), 0.01, 4.0) : 0.15;
}

// Reads four lines: size and width of the rear wheel, then the same for the front. A number whose
// line is absent keeps its value in FC.
void TProjectTextReader::ReadWheels() {
  TFrameCalculator& F = FC;
  for (const bool front : {false, true}) {
    double& size = front ? F.FWSize1 : F.RWSize1;
    double& width = front ? F.FWSize2 : F.RWSize2;
    QString a, b;
    const bool haveA = Next(a);
    const bool haveB = Next(b);
    // Declarators are evaluated from left to right, so the first receives the written number and
    // the second the diameter beside it.
    const double a1 = CutFloat(a, u" ;"), a2 = CutFloat(a, u" ;");
    const double b1 = CutFloat(b, u" ;"), b2 = CutFloat(b, u" ;");
    // Each line holds the size number and the diameter it gives; older versions took the larger
    // number, which turns an inch size into millimetres. A pair that gives the written diameters
    // is kept as the user entered it.
    if (haveA && haveB && SameWheel(a1, b1, a2, b2)) {
      size = a1;
      width = b1;
      continue;
    }
    // With 26 and 660.4 on a size line whose pair does not match, 660.4 is taken.
    if (haveA) size = std::max(a1, a2);
    if (haveB) width = std::max(b1, b2);
  }
}

// The words are recognised by position, and each cut consumes one whether it matches or not. A
// place whose option is off therefore needs some other word, or the following options are misread.
// Case matters.
void TProjectTextReader::ReadShockData(const QString& line) {
  TFrameCalculator& F = FC;
  QString s = line;
  F.Shock.PullShock = CutTokenTrim(s, u" ;", true) == QLatin1String("PULL");
  F.ReverseShock = CutTokenTrim(s, u" ;", true) == QLatin1String("REV");
  F.FixShockLen = CutTokenTrim(s, u" ;", true) == QLatin1String("FIX");
  F.FixShockStroke = false;
  if (CutTokenTrim(s, u" :;", true) == QLatin1String("STROKE")) {
    // The shock curves are tabled per millimetre of the stroke.
    F.Shock.MaxStroke = std::clamp(CutFloat(s, u" ;"), -kMaxShockCurveX, kMaxShockCurveX);
    // A stroke of zero is stored but does not count as fixed.
    F.FixShockStroke = std::abs(F.Shock.MaxStroke) > 1e-9;
  }
  if (F.Shock.PullShock)
    F.Shock.PullShockInside = CutTokenTrim(s, u" ;", true) == QLatin1String("PULLSHOCK-INSIDE");
}

// Without a line the tooth counts are set directly. With one, only radii are known at this point;
// they are stored, and fHaveGuideRadii tells ReadRest to convert them once the chain pitch has
// been read.
void TProjectTextReader::ReadChainGuides(bool present, const QString& line) {
  TFrameCalculator& F = FC;
  if (!present) {
    F.SetChainGuideType(ctNone);
    F.ChainGuideRoll = cgrTop;
    F.ChainGuideCogs = 11;
    F.ChainGuideCogs2 = 11;
    F.GearBoxRatio = 1;
    F.SetLowerChainGuide(false);
    F.LowerChainGuideAttach = 0;
    F.LowerChainGuideCogs = 11;
    return;
  }
  QString s = BeforeSemicolon(line);
  const int type = CutInt(s, u",");
  F.SetChainGuideType(static_cast<TChainGuideType>(InRange(type, ctNone, ctGearBox) ? type : ctNone));
  const int roll = CutInt(s, u",");
  F.ChainGuideRoll = roll == cgrBottom ? cgrBottom : cgrTop;
  F.ChainGuideAttach = CutInt(s, u",");
  fGuideRadius1 = CutFloat(s, u",");
  fGuideRadius2 = CutFloat(s, u",");
  F.SetLowerChainGuide(CutInt(s, u",") > 0);
  F.LowerChainGuideAttach = CutInt(s, u",");
  fLowerGuideRadius = CutFloat(s, u",");
  // A line that ends before the ratio means 1.0; a ratio that is present is held to 0.1 to 10.
  F.GearBoxRatio = TrimStr(s).isEmpty() ? 1.0 : std::clamp(CutFloat(s, u","), 0.1, 10.0);
  fHaveGuideRadii = true;
}

void TProjectTextReader::ReadAirShock(const QString& line) {
  TFrameCalculator& F = FC;
  // Set first, so that a short line keeps the default volumes and areas.
  F.SetDefaultAirShockDatas();
  TAirShockChamberData& P = F.Shock.AirPos;
  TAirShockChamberData& N = F.Shock.AirNeg;
  QString s = BeforeSemicolon(line);
  P.DOuter = CutFloat(s, u",");
  P.DInner = 0;
  // Both chambers share the outer diameter; only the negative one has an inner diameter to read.
  N.DOuter = P.DOuter;
  N.DInner = CutFloat(s, u",");
  P.P0 = CutFloat(s, u",");
  N.P0 = CutFloat(s, u",");
  P.L0 = CutFloat(s, u",");
  N.L0 = CutFloat(s, u" ,");
  // The shorter form of the line ends after the two lengths.
  if (TrimStr(s).isEmpty()) return;
  P.SimpleVolume = CutInt(s, u",") != 0;
  N.SimpleVolume = P.SimpleVolume;
  P.VolStart = std::max(CutFloat(s, u","), 0.1);
  P.VolEnd = std::max(CutFloat(s, u","), 0.1);
  N.VolStart = std::max(CutFloat(s, u","), 0.1);
  N.VolEnd = std::max(CutFloat(s, u","), 0.1);
  // The positive chamber must shrink and the negative one grow, each by at least 1. A positive
  // chamber written as 50 to 80 becomes 81 to 80; a negative one written as 5 to 3 becomes 5 to 6.
  // Done after the floors of 0.1, so the adjusted values stay positive.
  P.VolStart = std::max(P.VolStart, P.VolEnd + 1);
  N.VolEnd = std::max(N.VolEnd, N.VolStart + 1);
  P.Area = std::max(CutFloat(s, u","), 1.0);
  N.Area = std::max(CutFloat(s, u","), 1.0);
}

// Reads points of the form "(x,y)(x,y)" and ignores text between the brackets. The old curve is
// dropped first, even when the line is absent.
void TProjectTextReader::ReadShockCurve(bool present, const QString& line) {
  TRealCollection& curve = FC.ShockCurve;
  curve.FreeAll();
  if (present) {
    const qsizetype n = line.size();
    qsizetype pos = 0;
    int count = 0;
    while (pos < n) {
      const qsizetype open = line.indexOf(QLatin1Char('('), pos);
      if (open < 0) break;
      const qsizetype close = line.indexOf(QLatin1Char(')'), open + 1);
      QString group = TrimStr(close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1));
      // A last group without its closing bracket is taken up to the end of the line and ends the
      // loop.
      pos = close < 0 ? n : close + 1;
      if (++count > kMaxShockCurvePoints) Damaged(QStringLiteral("the shock curve has too many points"));
      const double x = CutFloat(group, u",");
      const double y = CutFloat(group, u" ");
      // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
      if (!(std::abs(x) <= kMaxShockCurveX) || !(std::abs(y) <= kMaxShockCurveForce))
        Damaged(QStringLiteral("the shock curve point (%1, %2) is beyond what a shock can be").arg(x).arg(y));
      curve.Add(x, y);
    }
  }
  // A curve needs at least two points. Otherwise a straight line takes its place, reaching 1000 N
  // at 100 mm.
  if (curve.Count() < 2) {
    curve.FreeAll();
    curve.Add(0, 0);
    curve.Add(100, 1000);
  }
}

void TProjectTextReader::ReadDerailleur(bool present, const QString& line) {
  TFrameCalculator& F = FC;
  if (present) {
    QString s = BeforeSemicolon(line);
    // Clamped before the cast, so a number above 1 becomes type 1 and never an undefined
    // enumerator.
    F.RDType = static_cast<TRDType>(std::clamp(CutInt(s, u" "), 0, 1));
    F.RDCageLen = std::clamp(CutFloat(s, u" "), 50.0, 300.0);
    F.RDCogsUp = std::clamp(CutInt(s, u" "), 4, 16);
    F.RDCogsDown = std::clamp(CutInt(s, u" "), 4, 16);
    F.RDChainSlope = std::clamp(CutFloat(s, u" "), -10.0, 45.0);
    F.RDCogsXOffs = std::clamp(CutFloat(s, u" "), 0.0, 100.0);
    F.RDUpOffsetX = std::clamp(CutFloat(s, u" "), -100.0, 100.0);
    F.RDUpOffsetY = std::clamp(CutFloat(s, u" "), -100.0, 100.0);
  } else {
    F.RDCageLen = 90;
    F.RDCogsUp = 11;
    F.RDCogsDown = 11;
    F.RDChainSlope = TFrameCalculator::DefaultRDChainSlope;
    F.RDCogsXOffs = TFrameCalculator::DefaultRDCogsXOffs;
    F.RDType = rdRD;
  }
  // Runs in both cases, and only after the fields above have been set.
  F.AutoSetupRD();
}

void TProjectTextReader::ReadColors(bool present, const QString& line) {
  // Comes before the test for the line, so colours of the project loaded before do not survive in
  // one without a colour line.
  FC.ResetDrawColors();
  if (!present) return;
  const QString s = TrimStr(BeforeSemicolon(line));
  const qsizetype n = s.size();
  qsizetype pos = 0;
  while (pos < n) {
    // "G(2=255)" turns grayscale on and gives element 2 the colour 255. The letter counts only
    // where the scan stands, at the start or directly behind a group; elsewhere the search for the
    // next bracket passes over it.
    if (s[pos] == QLatin1Char('G')) {
      FC.fElemColors.Grayscale = true;
      ++pos;
      continue;
    }
    const qsizetype open = s.indexOf(QLatin1Char('('), pos);
    if (open < 0) break;
    const qsizetype close = s.indexOf(QLatin1Char(')'), open + 1);
    const QString group = close < 0 ? s.mid(open + 1) : s.mid(open + 1, close - open - 1);
    pos = close < 0 ? n : close + 1;
    const qsizetype eq = group.indexOf(QLatin1Char('='));
    // A group without an equals sign is skipped; pos is already behind it.
    if (eq < 0) continue;
    FC.SetElemColor(StrToIntDefZero(TrimStr(group.left(eq))), StrToIntDefZero(TrimStr(group.mid(eq + 1))));
  }
}

// Needs the snapshot fWritten from Read. The front end is restored as a whole or not at all, so
// the first loop compares all its points before the second one writes any.
void TProjectTextReader::FinishFork() {
  TPointsCollection& pts = *FC.FOPoints;
  FC.ForkSetToZero(false);
  // A front end written at zero travel is rebuilt to the same place but for the noise of the
  // rebuild, which would change the saved text on every load; it keeps its points as written.
  const TQvPointFlags frontEnd{fFork, fHeadset};
  // Limited to indexes that both the collection and the table of registered points cover, as
  // PointFlags is asked for each.
  const int n = std::min(pts.Limit(), TPointsCollection::RegPointIndexCount());
  for (int i = 0; i < n; ++i) {
    if (!TPointsCollection::PointFlags(i).HasAny(frontEnd)) continue;
    // A point present on one side only means that the rebuild really changed the front end, so the
    // rebuilt points stay.
    if (pts.HasPoint(i) != fWritten->HasPoint(i)) return;
    if (pts.HasPoint(i) && pts.Get3(i).Distance(fWritten->Get3(i)) > kRebuildNoise) return;
  }
  for (int i = 0; i < n; ++i)
    if (pts.HasPoint(i) && TPointsCollection::PointFlags(i).HasAny(frontEnd)) pts.Add(i, fWritten->Get3(i));
}

// Rebuilding from figures rounded to three decimals would shift the points slightly on each load.
// An angle of 73.12345 written as 73.123 differs by 0.00045, lies within kWrittenPrecision, and
// leaves the points alone.
void TProjectTextReader::FinishSeatTube() {
  TFrameCalculator& F = FC;
  const TPointsCollection& pts = *F.FOPoints;
  // A tube whose points already give the written figures keeps them as written.
  if (pts.HasPoint(piSTBT) && pts.HasPoint(piSTTP) &&
      std::abs(F.SeatTubeAngleO() - fSeatTubeAngle) <= kWrittenPrecision &&
      std::abs(F.SeatTubeLength(true) - fSeatTubeLength) <= kWrittenPrecision &&
      std::abs(F.SeatTubeOffset(true) - fSeatTubeOffset) <= kWrittenPrecision)
    return;
  // Reached when an end point is missing or one of the three figures disagrees; the written
  // figures then decide.
  F._RefreshSeatTubePoints(fSeatTubeAngle, fSeatTubeLength, fSeatTubeOffset, true);
}
