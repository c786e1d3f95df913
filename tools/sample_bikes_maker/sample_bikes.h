#pragma once
// The sample bikes that ship as "Bikes.zip": one project per sample design (every link mode, and
// the shock variants) made and checked. Shared by the generator and the test that checks the archive is
// current.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cmath>
#include <memory>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/project_encoding.h"
#include "foundation/exceptions.h"
#include "foundation/zipper.h"
#include "geometry/shocks.h"
#include "tools/sample_bikes_maker/sample_build.h"
#include "tools/sample_bikes_maker/sample_check.h"
#include "tools/sample_bikes_maker/sample_designs.h"

namespace samplebikes {

// The save time written into every sample (2022-09-03 00:00, the build date), so that the archive
// only changes when the bikes do.
inline const QString kSaveTime = QStringLiteral("44807.00000000");
// DOS time and date of every archive member: 2022-09-03 00:00:00.
inline constexpr quint16 kDosTime = 0;
inline constexpr quint16 kDosDate = ((2022 - 1980) << 9) | (9 << 5) | 3;

// "<nn> <title>.qvk": the design's place (the link mode for the first ones), then what the bike
// is, as the bike list shows it; characters that no file name may hold become "-".
inline QString MemberName(int index) {
  QString name = SampleDesigns().at(static_cast<size_t>(index)).Title;
  name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
  return QStringLiteral("%1 %2.qvk").arg(index, 2, 10, QLatin1Char('0')).arg(name.trimmed());
}

// The sample of a link mode as a user opens it: read back from its own text, which completes the
// design (fork, seat and the other derived points), not calculated.
inline std::unique_ptr<TFrameCalculator> MakeSampleBike(const TSampleDesign& design) {
  const auto raw = MakeSampleProject(design);
  auto fc = std::make_unique<TFrameCalculator>();
  if (!fc->LoadFromStringList(*raw->SaveToStringList(smLocalFile), false, true, true))
    throw EInvalidOperation(design.Title + QStringLiteral(": the saved text does not read back"));
  return fc;
}

inline std::unique_ptr<TFrameCalculator> MakeSampleBike(int index) {
  return MakeSampleBike(SampleDesigns().at(static_cast<size_t>(index)));
}

// The spring sizes for kSag under kRearWheelLoad: a coil in whole N/mm; a custom curve scaled in
// whole newtons; the coil of a coil-air shock in whole N/mm beside its air. The bike's sag
// positions (Sag, Ctrl+Home) are set to match, the fork's at a common 20 %.
inline void FitSpring(TFrameCalculator& fc) {
  constexpr double kForkSag = 0.2;
  if (!fc.Res[LevRatio] || fc.Res[LevRatio]->Count() == 0) return;
  const double leverage = fc.Res[LevRatio]->At(fc.CalcRSagPosition(kSag));
  const double sagged = kSag * fc.Shock.MaxStroke;
  const double force = kRearWheelLoad * leverage;
  switch (fc.Shock.ShockType) {
    case stCustom: {
      const double scale = force / fc.ShockCurve.At(sagged);
      TRealCollection sized(100);
      for (const TCollDblItem& p : fc.ShockCurve.Items()) sized.Add(p.x, std::round(p.y * scale));
      fc.ShockCurve.Assign(sized);
      break;
    }
    case stCoilAir:
      fc.Shock.SpringData.Rate =
          std::round((force - AirChamberForce(fc.Shock.AirPos, sagged, fc.Shock.MaxStroke)) / sagged);
      break;
    default:
      fc.Shock.SpringData.Rate = std::round(force / sagged);
      break;
  }
  fc.SetRZeroPosRate(kSag);
  fc.SetFZeroPosRate(kForkSag);
}

// The project text of a bike with the fixed save time.
inline QStringList TextWithFixedSaveTime(TFrameCalculator& fc, TSaveMode mode) {
  QStringList list = *fc.SaveToStringList(mode);
  static const QRegularExpression saveTime(QStringLiteral("FileDateTime=\"[^\"]*\""));
  for (QString& line : list) {
    if (!line.contains(saveTime)) continue;
    line.replace(saveTime, QStringLiteral("FileDateTime=\"%1\"").arg(kSaveTime));
    break;
  }
  return list;
}

// The project file bytes as SaveToFile writes them (encoded), with the fixed save time.
inline QByteArray ProjectFileBytes(TFrameCalculator& fc) {
  QStringList list = TextWithFixedSaveTime(fc, smLocalFile);
  list = EncodeListToList(list, TFrameCalculator::GetSaveFileVersion(), kProjectFileHeader, 0,
                          QStringLiteral("\r"));
  QByteArray bytes;
  for (const QString& line : list) bytes += line.toUtf8() + "\r\n";
  return bytes;
}

// The project file of a design, calculated, and the faults its check finds in it.
inline QByteArray SampleFile(const TSampleDesign& design, QStringList& faults, TSampleFigures& figures) {
  auto fc = MakeSampleBike(design);
  fc->CalcAll(0);
  if (!fc->Error()) FitSpring(*fc);
  QByteArray bytes = ProjectFileBytes(*fc);
  faults = CheckSampleFile(bytes, design.Travel, design.Spring, figures);
  return bytes;
}

// Every member (name, project file). A bike that fails its check is left out and its faults are
// named in failures; report gets a line of figures per bike when given.
inline QList<std::pair<QString, QByteArray>> MakeSampleBikes(QStringList& failures,
                                                             QStringList* report = nullptr) {
  QList<std::pair<QString, QByteArray>> members;
  for (int i = 0; i < static_cast<int>(SampleDesigns().size()); ++i) {
    QStringList faults;
    TSampleFigures figures;
    QByteArray bytes = SampleFile(SampleDesigns().at(static_cast<size_t>(i)), faults, figures);
    if (report) *report << QStringLiteral("%1: %2").arg(MemberName(i), FiguresText(figures));
    for (const QString& f : faults) failures << QStringLiteral("%1: %2").arg(MemberName(i), f);
    if (faults.isEmpty()) members.append({MemberName(i), std::move(bytes)});
  }
  return members;
}

// Sets the time and date of every member, in its local header and in the central directory, to
// the fixed ones: the zip library stamps members with the current time.
inline void FixMemberTimes(QByteArray& zip) {
  auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
  auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
  auto put = [&zip](qsizetype at, quint16 v) { qToLittleEndian(v, zip.data() + at); };
  const qsizetype end = zip.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
  if (end < 0 || end + 22 > zip.size()) throw EZipError(QStringLiteral("No end of central directory"));
  const int count = u16(end + 10);
  qsizetype at = u32(end + 16);
  for (int i = 0; i < count; ++i) {
    if (at + 46 > zip.size() || u32(at) != 0x02014b50)
      throw EZipError(QStringLiteral("Damaged central directory"));
    put(at + 12, kDosTime);
    put(at + 14, kDosDate);
    const qsizetype local = u32(at + 42);
    if (local + 30 > zip.size() || u32(local) != 0x04034b50)
      throw EZipError(QStringLiteral("Damaged local header"));
    put(local + 10, kDosTime);
    put(local + 12, kDosDate);
    at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
  }
}

// The archive of the members, without a password.
inline QByteArray SampleBikesArchive(const QList<std::pair<QString, QByteArray>>& members) {
  QByteArray zip = TZipper().CompressEntries(members)->data();
  FixMemberTimes(zip);
  return zip;
}

}  // namespace samplebikes
