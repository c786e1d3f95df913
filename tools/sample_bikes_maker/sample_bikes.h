#pragma once
// The sample bikes that ship as "Bikes.zip": one project per link mode made from the test bike of
// that mode. Shared by the generator and the test that checks the archive is current.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <memory>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/project_encoding.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/zipper.h"

namespace samplebikes {

// The save time written into every sample (2022-09-03 00:00, the build date), so that the archive
// only changes when the bikes do.
inline const QString kSaveTime = QStringLiteral("44807.00000000");
// DOS time and date of every archive member: 2022-09-03 00:00:00.
inline constexpr quint16 kDosTime = 0;
inline constexpr quint16 kDosDate = ((2022 - 1980) << 9) | (9 << 5) | 3;

// The mode's name as the project text writes it: the same whatever language the program runs in.
inline QString ModeName(int mode) {
  return GetLinkModeID(mode);
}

// "<nn> <mode name>.qvk"; characters that no file name may hold become "-".
inline QString MemberName(int mode) {
  QString name = ModeName(mode);
  name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
  return QStringLiteral("%1 %2.qvk").arg(mode, 2, 10, QLatin1Char('0')).arg(name.trimmed());
}

// The test bike of a link mode with the samples' names and set-up (coil shock of 50 N/mm, 34/21
// gear), not calculated. Its design holds only the points of the test bike.
inline std::unique_ptr<TFrameCalculator> MakeFixtureSample(int mode) {
  const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(mode)];
  auto fc = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*fc, bike, bike.Travel);
  fc->BrandName = QStringLiteral("Quivert Samples");
  fc->ModelName = ModeName(mode);
  fc->Author = QStringLiteral("Quivert");
  fc->Precision = ppDesigned;
  fc->FCogDef = QStringLiteral("34");
  fc->RCogDef = QStringLiteral("21");
  fc->FCogs = 34;
  fc->RCogs = 21;
  fc->Shock.ShockType = stCoil;
  fc->Shock.SpringData.Rate = 50;
  fc->Shock.SpringData.Exponent = 1;
  fc->Shock.Preload = 0;
  return fc;
}

// The sample as a user opens it: read back from its own text, which completes the design (fork,
// seat and the other derived points), not calculated.
inline std::unique_ptr<TFrameCalculator> MakeSampleBike(int mode) {
  const auto raw = MakeFixtureSample(mode);
  auto fc = std::make_unique<TFrameCalculator>();
  if (!fc->LoadFromStringList(*raw->SaveToStringList(smLocalFile), false, true, true))
    throw EInvalidOperation(QStringLiteral("%1: the saved text does not read back").arg(MemberName(mode)));
  return fc;
}

// The project file bytes as SaveToFile writes them (encoded), with the fixed save time.
inline QByteArray ProjectFileBytes(TFrameCalculator& fc) {
  QStringList list = *fc.SaveToStringList(smLocalFile);
  static const QRegularExpression saveTime(QStringLiteral("FileDateTime=\"[^\"]*\""));
  for (QString& line : list) {
    if (!line.contains(saveTime)) continue;
    line.replace(saveTime, QStringLiteral("FileDateTime=\"%1\"").arg(kSaveTime));
    break;
  }
  list = EncodeListToList(list, TFrameCalculator::GetSaveFileVersion(), kProjectFileHeader, 0,
                          QStringLiteral("\r"));
  QByteArray bytes;
  for (const QString& line : list) bytes += line.toUtf8() + "\r\n";
  return bytes;
}

// Every member (name, project file); a bike that does not calculate over its travel is left out
// and named in failures.
inline QList<std::pair<QString, QByteArray>> MakeSampleBikes(QStringList& failures) {
  QList<std::pair<QString, QByteArray>> members;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    auto fc = MakeSampleBike(mode);
    fc->CalcAll(0);
    if (fc->Error()) {
      failures << QStringLiteral("%1: calculation fails at %2 mm").arg(MemberName(mode)).arg(fc->ErrorPos);
      continue;
    }
    members.append({MemberName(mode), ProjectFileBytes(*fc)});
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
