#pragma once
// The fixed description of the 18 rear-suspension layouts (link modes): which elements a layout has,
// which points each element carries, which pivots sit on the main frame, and the texts shown for
// them. Points are named by their registered short names, kept as text here; link_mode_tables.h
// turns them into point indexes once the point-name registry exists.
//
// Every accessor that takes a mode raises ERangeError outside 0..17, except the name queries
// (GetLinkModeID, GetElementName, the mode sets), which answer for any number.

#include <QMap>
#include <QString>
#include <array>
#include <utility>

inline constexpr int LinkModeCount = 18;
// Element 0 of every mode is the main frame; the moving elements are 1..MaxModeElement.
inline constexpr int MaxModeElement = 5;

bool IsValidLinkMode(int mode);

// "MonoPivot,GTIDRIVE,...": the identifiers of modes 0..17 as one comma list.
QString LinkModeIDs();
// Identifier of a mode (field mode + 1 of LinkModeIDs); empty outside 0..17. The project text
// writes it and the translation tables use it as the key of the mode's display name.
QString GetLinkModeID(int mode);
// Display name of a mode: the translation whose key is its identifier; empty outside 0..17.
QString GetLinkModeName(int mode);

// Comma list of the element identifiers of a mode, the main frame first ("Frame,Swingarm").
QString ElementIDsByMode(int mode);
// Number of elements of a mode, the main frame included.
int ElementCountByMode(int mode);
// The element that carries the rear wheel.
int RearWheelElementByMode(int mode);
// Comma list of the pivots fixed to the main frame ("SWFR,L2FR").
QString FramePivotsByMode(int mode);
// Comma list of the points of moving element 1..5, the first two being the element's reference
// segment; empty when the mode has no such element. Element numbers outside 1..5 raise ERangeError.
QString ElementPointsByMode(int mode, int element);

// Modes whose rear-wheel element has its own instant centre point IC (HasIC).
bool IsICMode(int mode);
// Modes with a MacPherson strut.
bool IsStrutMode(int mode);
// Modes with a shock link (points SLP1..SLP3).
bool IsShockLinkMode(int mode);
// The two elements whose relative instant centre is the bike's IC; (-1, -1) where the solver
// constructs that centre directly (strut and slider modes) or the mode is unknown.
std::pair<int, int> LinkModeICPair(int mode);

// The order in which modes are listed to the user, and its inverse (list position of a mode).
const std::array<int, LinkModeCount>& LinkModeListOrder();
int LinkModeListPos(int mode);

// The pivots of a mode: comma lists of equal length of short names and of long display names.
struct TModePointNames {
  QString ShortNames;
  QString LongNames;
};
const TModePointNames& PointNamesByMode(int mode);

// Comma list of the element names that the user sees and that the project text writes behind
// attachment numbers ("Main frame,Swingarm"). Kept exactly as written, quotes included.
QString ElementDisplayNamesByMode(int mode);

// Default places of the pivots that a change to this mode creates: items separated by "|", each
// "pivot;reference point;dx;dy" in millimetres. Kept as written (modes 2 and 7 end one item
// with ";").
QString LinkModeNewPivots(int mode);

// Mode names found in old project files, the identifiers they map to, and their old display
// names: three comma lists of equal length.
QString OldLinkModeNames();
QString OldLinkModeNewIDs();
QString OldLinkModeDisplayNames();
// Renaming of point names of old project files.
QString OldPointNameConversion();

// Comma list of the points that always belong to the main frame.
QString FrameFixedPointNames();

// Names of the element types shared by every mode (102 crank .. 108 shock).
const QMap<int, QString>& ElementNames();

// Name of element n in a mode: for n below 6 the element identifier of the mode, otherwise the
// ElementNames entry; "Element#" + n when there is none. With translate, a found name is
// translated (the name is the key), and a missing one reads as the translation of "Element",
// " #" and n.
QString GetElementName(int mode, int n, bool translate = false);
