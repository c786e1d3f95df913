// Data tables of the bike for other programs: one file per content, a header row with units, one
// row for every step-th millimetre of rear travel from top-out to full travel.
#include "bikemodel/frame_calculator_export.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "foundation/length_text.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/whole_file_writer.h"
#include "geometry/display_units.h"

namespace {

// Travel positions 0, step, 2 step ... up to last, last itself included.
std::vector<int> TravelPositions(int step, int last) {
  std::vector<int> result;
  if (last < 0) return result;
  // A step of 0 or less would keep the loop from ending.
  step = std::max(step, 1);
  // Stopping before last avoids listing it twice: step 10 gives 0, 10, 20, 25 for last 25, and 0,
  // 10, 20 for last 20.
  for (int x = 0; x < last; x += step) result.push_back(x);
  result.push_back(last);
  return result;
}

// Three decimals in a form other programs can read: values that are not finite become 0.000, and a
// small negative one such as -0.0004 loses the sign of its rounded zero. The decimal sign is
// exchanged last, since the zero test compares against a full stop. A null sign means a full stop.
QString Number(double v, const TCSVExportSettings& S) {
  if (!std::isfinite(v)) v = 0.0;
  QString s = QString::number(v, 'f', 3);
  if (s == QLatin1String("-0.000")) s.remove(0, 1);
  const QChar dec = S.DecimalSign.isNull() ? QChar(u'.') : S.DecimalSign;
  if (dec != u'.') s.replace(u'.', dec);
  return s;
}

// Column names hold no blank, so that a blank-separated table reads back cell by cell.
QString ColumnName(const QString& name, const QString& unit) {
  QString s = name;
  s.remove(u' ');
  if (!unit.isEmpty()) s += u'[' + unit + u']';
  return s;
}

QString LengthUnit() {
  return GetLengthUnitStr(true).trimmed();
}

// One table line: CSV cells separated by ";", TXT cells padded with blanks to ColWidth (a wider
// cell keeps one blank after it).
QString TableLine(const QStringList& cells, const TCSVExportSettings& S) {
  if (S.FileType == ctCSV) return cells.join(u';');
  QString line;
  for (const QString& c : cells) {
    line += c;
    // With a ColWidth of 10, "12.500" is followed by 4 blanks; the padding after the last cell is
    // trimmed below.
    line += QString(std::max<qsizetype>(S.ColWidth - c.size(), 1), u' ');
  }
  return line.trimmed();
}

// Display name and unit of the curve a content exports, with its scale from stored to shown values.
struct TCurveContent {
  TCalcResult Result;
  const char* Name;
  QString Unit;
  // When set, the values are divided by the metric factor and Factor is not used.
  bool Length;
  double Factor = 1.0;  // anti-squat and anti-rise are kept as fractions and shown in percent
};

// False means that the content is not a plain stored curve, and out is left unchanged.
bool CurveContent(TCSVExportContent C, TCurveContent& out) {
  switch (C) {
    case ccShockCompression:
      out = {ShockCompression, "ShockCompression", LengthUnit(), true};
      return true;
    case ccLevRatio:
      out = {LevRatio, "LeverageRatio", QString(), false};
      return true;
    case ccChainGrowth:
      out = {ChainGrowth, "ChainGrowth", LengthUnit(), true};
      return true;
    case ccPedalKB:
      out = {PedalKB, "PedalKickback", QStringLiteral("deg"), false};
      return true;
    case ccAntiSquat:
      out = {AntiSquat, "AntiSquat", QStringLiteral("%"), false, 100.0};
      return true;
    case ccAntirise:
      out = {AntiRise, "AntiRise", QStringLiteral("%"), false, 100.0};
      return true;
    case ccAPRad:
      out = {APRadius, "AxlePathRadius", LengthUnit(), true};
      return true;
    case ccAPAng:
      out = {APAng, "AxlePathAngle", QStringLiteral("deg"), false};
      return true;
    case ccNatFreq:
      out = {NatFreq, "NaturalFrequency", QStringLiteral("Hz"), false};
      return true;
    default:
      return false;
  }
}

// Works on a copy, so the stored result keeps its own units.
std::unique_ptr<TRealCollection> Scaled(const TRealCollection& C, double factor) {
  auto r = std::make_unique<TRealCollection>(C);
  if (factor != 1.0) r->ScaleY(factor);
  return r;
}

}  // namespace

// Last travel position that has both a place within the travel and a stored point set, or -1
// without results. A CalcRTravel of 160 with 151 sets gives 150.
int TFrameCalculator::LastResultPosition() const {
  if (!FResultPoints) return -1;
  // The positions above top-out are kept apart from the count.
  return std::min(CalcRTravel, FResultPoints->Count() - 1);
}

// Builds the three columns travel, value and gradient. The values in C must already be in shown
// units, while its x axis and the gradient still count in stored travel; those are converted here.
// An empty curve gives null.
std::unique_ptr<QStringList> TFrameCalculator::ExportResult(int step, const QString& name,
                                                            const TRealCollection* C,
                                                            const TRealCollection* CGrad,
                                                            const TCSVExportSettings& CSVSettings) {
  if (!C || C->Count() == 0) return nullptr;
  std::unique_ptr<TRealCollection> ownGrad;
  // ownGrad owns the gradient made here and must outlive the loop below, which reads it through
  // CGrad.
  if (!CGrad || CGrad->Count() == 0) {
    C->CreateGradient(ownGrad, 1.0, 0.0);
    CGrad = ownGrad.get();
  }
  // The small addition keeps an end such as 149.9999999 from being cut to 149.
  const int last = static_cast<int>(std::floor(C->XMax() + 1e-6));
  const QString unit = LengthUnit();
  const double lengthFactor = GetMetricFactor();
  // The gradient is the change per shown unit of travel.
  const QString valueUnit = name.contains(u'[') ? name.section(u'[', 1).chopped(1) : QStringLiteral("1");
  // The unit is taken out of the column name: with mm as length unit, "Force[N]" leads to
  // "ForceGradient[N/mm]", and "LeverageRatio" to "LeverageRatioGradient[1/mm]".
  const QString gradName =
      ColumnName(name.section(u'[', 0, 0) + QStringLiteral("Gradient"), valueUnit + u'/' + unit);
  auto lines = std::make_unique<QStringList>();
  lines->append(TableLine({ColumnName(QStringLiteral("Travel"), unit), name, gradName}, CSVSettings));
  for (int x : TravelPositions(step, last)) {
    // Travel is divided by the factor and the gradient multiplied by it. At a factor of 25.4,
    // travel 127 reads 5.000 and a gradient of 2 reads 50.800.
    lines->append(TableLine({Number(x / lengthFactor, CSVSettings), Number(C->At(x), CSVSettings),
                             Number(CGrad->At(x) * lengthFactor, CSVSettings)},
                            CSVSettings));
  }
  return lines;
}

std::unique_ptr<QStringList> TFrameCalculator::ExportForces(int step, TForceMode index,
                                                            const TCSVExportSettings& CSVSettings) {
  const TRealCollection* F = ResForce.F[index].get();
  if (!F || F->Count() == 0) return nullptr;
  // The same factor goes to the curve and its gradient, so the two columns agree. Without a stored
  // gradient, ExportResult derives one from the scaled curve.
  const double k = ForceDisplayFactor();
  auto shown = Scaled(*F, k);
  std::unique_ptr<TRealCollection> grad;
  if (const TRealCollection* G = ResForce.Grad[index].get(); G && G->Count() > 0) grad = Scaled(*G, k);
  return ExportResult(step, ColumnName(QStringLiteral("Force"), GetForceUnitText()), shown.get(), grad.get(),
                      CSVSettings);
}

// Without points or results the list comes back empty, not null; ExportCSVTable takes fewer than
// two lines as nothing to export.
std::unique_ptr<QStringList> TFrameCalculator::ExportFrameGeometry(int step, const TQvPoint& RefPoint,
                                                                   const TCSVExportSettings& CSVSettings) {
  auto lines = std::make_unique<QStringList>();
  if (!FOPoints || LastResultPosition() < 0) return lines;
  // The columns are settled once from the design set, so the header and every row have the same
  // layout. Points without a short name are left out.
  std::vector<int> points;
  for (int i = 0; i < kPointSlotCount; ++i) {
    if (!FOPoints->HasPoint(i)) continue;
    const QString shortName = TPointsCollection::PointIndexToShortName(i);
    if (shortName.isEmpty() || IsNoExportPoint(shortName)) continue;
    points.push_back(i);
  }
  const QString unit = LengthUnit();
  const double f = GetMetricFactor();
  QStringList header{ColumnName(QStringLiteral("Travel"), unit)};
  for (int i : points) {
    const QString n = TPointsCollection::PointIndexToShortName(i);
    header << ColumnName(n + QStringLiteral("_X"), unit) << ColumnName(n + QStringLiteral("_Y"), unit);
  }
  lines->append(TableLine(header, CSVSettings));
  for (int x : TravelPositions(step, LastResultPosition())) {
    const TPointsCollection* P = GetResultPoints(x);
    QStringList row{Number(x / f, CSVSettings)};
    for (int i : points) {
      if (P && P->HasPoint(i)) {
        // Coordinates count from RefPoint before the unit is applied: X 450 with a reference of 50
        // and factor 1 reads 400.000.
        const TQvPoint& p = P->PointRef(i);
        row << Number((p.X - RefPoint.X) / f, CSVSettings) << Number((p.Y - RefPoint.Y) / f, CSVSettings);
      } else {
        // Two empty cells keep the following points under their own headers.
        row << QString() << QString();
      }
    }
    lines->append(TableLine(row, CSVSettings));
  }
  return lines;
}

// The same export for callers that do not want the error text.
bool TFrameCalculator::ExportCSVData(TCSVExportContent C, int step, const QString& filenamebase,
                                     const TQvPoint& RefPoint, const TCSVExportSettings& CSVSettings,
                                     TForceMode forceMode, QStringList& WrittenFiles) {
  return ExportCSVTable(*this, C, step, filenamebase, RefPoint, CSVSettings, forceMode, WrittenFiles,
                        nullptr);
}

// Builds the lines for the chosen content, then writes them to one file. False with an empty Error
// means that there was nothing to export or that exporting is not allowed. WrittenFiles gains a
// name only after the file has been written.
bool ExportCSVTable(TFrameCalculator& Bike, TCSVExportContent C, int step, const QString& filenamebase,
                    const TQvPoint& RefPoint, const TCSVExportSettings& CSVSettings, TForceMode forceMode,
                    QStringList& WrittenFiles, QString* Error) {
  if (Error) Error->clear();
  // Values of a protected design stay inside the program, except for their author.
  if (!Bike.ValuesExportable()) return false;
  std::unique_ptr<QStringList> lines;
  TCurveContent curve;
  if (C == ccGeometry) {
    lines = Bike.ExportFrameGeometry(step, RefPoint, CSVSettings);
    if (lines && lines->size() < 2) lines.reset();
  } else if (C == ccForces) {
    lines = Bike.ExportForces(step, forceMode, CSVSettings);
  } else if (C == ccShockCurve) {
    // The spring force at every travel position, through the shock's compression there.
    const TRealCollection* comp = Bike.Res[ShockCompression].get();
    if (comp && comp->Count() > 0) {
      TRealCollection force(std::max(comp->Count(), 1));
      // Each force keeps the travel position of the compression it comes from, so the table runs
      // over travel and not over shock stroke.
      for (const TCollDblItem& it : comp->Items())
        force.Add(it.x, ForceToDisplay(Bike.GetShockForce(it.y, true)));
      lines = Bike.ExportResult(step, ColumnName(QStringLiteral("ShockForce"), GetForceUnitText()), &force,
                                nullptr, CSVSettings);
    }
  } else if (C == ccAxlePath) {
    // The rear axle's horizontal move from its top-out place.
    if (Bike.LastResultPosition() >= 0 && Bike.GetResultPoints(0)->HasPoint(piRW)) {
      // Position 0 is top-out, so the curve starts at 0 there.
      const double x0 = Bike.GetResultPoints(0)->PointRef(piRW).X;
      TRealCollection ax(Bike.LastResultPosition() + 1);
      for (int x = 0; x <= Bike.LastResultPosition(); ++x) {
        const TPointsCollection* P = Bike.GetResultPoints(x);
        if (P->HasPoint(piRW)) ax.Add(x, (P->PointRef(piRW).X - x0) / GetMetricFactor());
      }
      lines = Bike.ExportResult(step, ColumnName(QStringLiteral("AxlePathX"), LengthUnit()), &ax, nullptr,
                                CSVSettings);
    }
  } else if (CurveContent(C, curve)) {
    if (const TRealCollection* R = Bike.Res[curve.Result].get(); R && R->Count() > 0) {
      // Lengths go to the shown unit, other values are multiplied by their factor: an anti-squat
      // of 0.85 is written as 85.000.
      auto shown = Scaled(*R, curve.Length ? 1.0 / GetMetricFactor() : curve.Factor);
      lines = Bike.ExportResult(step, ColumnName(QString::fromLatin1(curve.Name), curve.Unit), shown.get(),
                                nullptr, CSVSettings);
    }
  }
  if (!lines) return false;

  const QString fileName = filenamebase + u'_' + QString::fromLatin1(CSVContentNames[C]) +
                           (CSVSettings.FileType == ctCSV ? QStringLiteral(".csv") : QStringLiteral(".txt"));
  // The last line gets its line end too, as join only puts one between lines.
  const QByteArray text = (lines->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  if (!WriteWholeFile(fileName, text, Error)) return false;
  WrittenFiles.append(fileName);
  return true;
}
