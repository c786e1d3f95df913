#pragma once
// Reads the positional line text of a project (written by
// TFrameCalculator::SavePartToStringListText) into the project, line by line. Every line after the
// points and outlines is optional: a list that ends early leaves the remaining fields at their
// defaults. The counts and coordinates of the points and outline block are checked against sane
// limits and against the lines present before anything of the project is changed.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/points_collection.h"

class TFrameCalculator;

class TProjectTextReader {
 public:
  // L loses its version line when Read runs.
  TProjectTextReader(TFrameCalculator& FC, QStringList& L, int Version);

  // False, with the project unchanged, for an unknown link mode. A damaged, missing or far-off
  // points or outline block or a version outside 1..14 raises EReadError before the project is
  // changed; a custom shock curve beyond its limits or cog lists that make no drivetrain raise it
  // on the way.
  bool Read();

  // Limits of a text the reader accepts.
  static constexpr int kMaxPointLines = 1000;
  static constexpr int kMaxOutlines = 1000;
  static constexpr int kMaxOutlinePoints = 10000;      // of one outline
  static constexpr int kMaxAllOutlinePoints = 200000;  // of all outlines together
  static constexpr int kMaxShockCurvePoints = 10000;

 private:
  // The line at the cursor, which advances; false and an empty text when the list is exhausted.
  bool Next(QString& s);
  void ReadRest(int oldMode);
  void ReadWheels();
  void ReadShockData(const QString& line);
  void ReadChainGuides(bool present, const QString& line);
  void ReadAirShock(const QString& line);
  void ReadShockCurve(bool present, const QString& line);
  void ReadDerailleur(bool present, const QString& line);
  void ReadColors(bool present, const QString& line);
  void FinishFork();
  void FinishSeatTube();

  TFrameCalculator& FC;
  QStringList& L;
  const int V;
  int fPos = 0;
  // Chain guide radii as written; turned into teeth once the chain pitch is known.
  bool fHaveGuideRadii = false;
  double fGuideRadius1 = 0.0;
  double fGuideRadius2 = 0.0;
  double fLowerGuideRadius = 0.0;
  std::unique_ptr<TPointsCollection> fWritten;  // the design points as the text holds them
  double fHeadAngle = 0.0;                      // 0: none written
  double fSeatTubeAngle = 0.0;
  double fSeatTubeLength = 0.0;
  double fSeatTubeOffset = 0.0;
};
