#pragma once
// What the buttons of the edit grid's editors do on the rows that change the bike by a geometric
// operation or open a dialog instead of storing the typed value: one table from field id to action,
// and the small rules of those actions as pure functions.

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

#include "appframe/edit_with_buttons.h"
#include "foundation/qv_point.h"
#include "geometry/vectors.h"

enum TEditorAction {
  eaCommit,           // the row stores its text (the grid's own commit)
  eaRearTravel,       // stores the travel, frees the stroke and tells the stroke that results
  eaHeadAngle,        // turns the head tube
  eaGearBoxRatio,     // OK stores; Change opens the page of gear ratios
  eaSag,              // stores, then both bars go to the sag positions
  eaTopTubeLength,    // grows wheel base, top tube and reach together
  eaWheelbase,        // the same from the wheel base
  eaBBDrop,           // moves the bottom bracket
  eaBBHeight,         // the same from its height
  eaShockLength,      // the closest position the links reach with the new length
  eaStroke,           // a stroke the next calculation runs to
  eaPiggyBackMirror,  // steps 0..3 round
  eaShockYokeEnd,     // steps between 1 and 2
  eaA2C,              // fork axle-to-crown
  eaOffsetAtAxle      // Set stores; Change moves the fork offset
};

struct TEditorActionRow {
  int Id;
  TEditorAction Action;
};

std::span<const TEditorActionRow> EditorActionTable();
// eaCommit for rows outside the table.
TEditorAction EditorActionOf(int Id);

// Differences at or below this change nothing.
inline constexpr double kNoChange = 1e-9;

// The piggyback mirror after Up or Down, wrapped into 0..3; other buttons keep it.
int StepPiggyBackMirror(int N, TEditButton Button);
// The yoke end (1 or 2) after Up or Down; other buttons keep it.
int StepYokeEnd(int N, TEditButton Button);
// The stroke that is stored for a typed one: to a tenth of a millimetre (the standard metric
// strokes end in half millimetres), within 5..200; none outside.
std::optional<double> StrokeToStore(double Typed);
// What the Stroke row tells when it shows other than what was typed (Shown: the row's text after
// the update): the stroke is kept to a tenth of a millimetre and the travel ends at a whole
// millimetre, where the shock's compression is the stroke shown. Empty when the row shows the typed
// value.
QString StrokeNote(double Typed, double Stored, int Travel, const QString& Shown);
// A typed shock length is taken when it is above 1 mm and differs from the stored one by 0.001.
bool ShockLengthTaken(double Typed, double Stored);

// The point frame of the grid: origin and unit axes.
struct TGridFrame {
  double X0 = 0, Y0 = 0;
  Vect3 XV{1, 0, 0};
  Vect3 YV{0, 1, 0};
  TQvPoint At(double u, double v) const;
};
// The shock eye E moved onto the grid line of one typed coordinate (u = Value when the X field is
// active, v = Value for the Y field), keeping its distance from the fixed eye F: the crossing of
// that circle with the line nearer E. None when the line misses the circle or F and E coincide.
std::optional<TQvPoint> ShockEyeOnLine(const TQvPoint& F, const TQvPoint& E, const TGridFrame& Frame,
                                       bool YField, double Value);

// The ratio of a link of the gear ratio page ("http://ratio/2.75" gives "2.75"); empty when the
// link holds no positive number.
QString GearRatioFromLink(const QString& Link);

// The wheel sizes of the size list in the user's notation, each followed by the entry as listed
// unless that is the notation, then the translated "Custom".
QStringList WheelSizeItems(const QStringList& Sizes);
