/*
 * Gives access by name to the fields of TTemplateParams, with values passed as text. A constant
 * list pairs each key with a function that returns a pointer to the field, and on first use it is
 * split into a lookup table that the name, type, get and set methods share. The type letter behind
 * the colon selects the conversion between text and field. Unknown names are tolerated: reading
 * gives an empty text and writing does nothing. Empty and Reset work on the fields directly,
 * without the table.
 */
#include "foundation/template_params.h"

#include <variant>
#include <vector>

#include "foundation/length_text.h"
#include "foundation/str_util.h"

namespace {

using TFieldRef = std::variant<int*, double*, QString*>;

// One named parameter: its key ("Name:T") and the field it stands for.
struct TParamKey {
  const char* key;
  // The pointer refers into the object passed in and is valid only as long as that object lives.
  TFieldRef (*field)(TTemplateParams&);
};

// A key after splitting: "HeadAngle:A" becomes the name "HeadAngle" and the type 'A'.
struct TParamEntry {
  QString name;
  QChar type;
  TFieldRef (*field)(TTemplateParams&);
};

// clang-format off
const TParamKey kParamKeys[] = {
    {"RearTravel:I", [](TTemplateParams& p) -> TFieldRef { return &p.RTravel; }},
    {"FrontTravel:I", [](TTemplateParams& p) -> TFieldRef { return &p.FTravel; }},
    {"HeadAngle:A", [](TTemplateParams& p) -> TFieldRef { return &p.HeadAngle; }},
    {"SeatTubeAngle:A", [](TTemplateParams& p) -> TFieldRef { return &p.SeatTubeAngle; }},
    {"SeatTubeLength:L", [](TTemplateParams& p) -> TFieldRef { return &p.SeatTubeLength; }},
    {"SeatTubeOffset:L", [](TTemplateParams& p) -> TFieldRef { return &p.SeatTubeOffset; }},
    {"ChainstayLength:L", [](TTemplateParams& p) -> TFieldRef { return &p.ChainstayLength; }},
    {"ShockLength:L", [](TTemplateParams& p) -> TFieldRef { return &p.ShockLength; }},
    {"ShockStroke:L", [](TTemplateParams& p) -> TFieldRef { return &p.ShockStroke; }},
    {"WheelBase:L", [](TTemplateParams& p) -> TFieldRef { return &p.WheelBase; }},
    {"HeadTubeLength:L", [](TTemplateParams& p) -> TFieldRef { return &p.HeadTubeLength; }},
    {"HeadTubeType:I", [](TTemplateParams& p) -> TFieldRef { return &p.FrameShape.Headtubetype; }},
    {"TopTubeLength:L", [](TTemplateParams& p) -> TFieldRef { return &p.TopTubeLength; }},
    {"BBHeight:L", [](TTemplateParams& p) -> TFieldRef { return &p.BBHeight; }},
    {"Stack:L", [](TTemplateParams& p) -> TFieldRef { return &p.Stack; }},
    {"Reach:L", [](TTemplateParams& p) -> TFieldRef { return &p.Reach; }},
    {"ForkAxleToCrown:L", [](TTemplateParams& p) -> TFieldRef { return &p.ForkA2C; }},
    {"ForkOffset:L", [](TTemplateParams& p) -> TFieldRef { return &p.ForkOffsetAtAxle; }},
    {"RearWheelDiameter:L", [](TTemplateParams& p) -> TFieldRef { return &p.RWSize1; }},
    {"FrontWheelDiameter:L", [](TTemplateParams& p) -> TFieldRef { return &p.FWSize1; }},
    {"RearTyreThickness:L", [](TTemplateParams& p) -> TFieldRef { return &p.RWSize2; }},
    {"FrontTyreThickness:L", [](TTemplateParams& p) -> TFieldRef { return &p.FWSize2; }},
    {"Drivetrain.FrontCogNumber:I", [](TTemplateParams& p) -> TFieldRef { return &p.Drivetrain.FCogs; }},
    {"Drivetrain.RearCogNumber:I", [](TTemplateParams& p) -> TFieldRef { return &p.Drivetrain.RCogs; }},
    {"Drivetrain.FrontCogsDef:S", [](TTemplateParams& p) -> TFieldRef { return &p.Drivetrain.FCogsDef; }},
    {"Drivetrain.RearCogsDef:S", [](TTemplateParams& p) -> TFieldRef { return &p.Drivetrain.RCogsDef; }},
    {"TopTubeThickness:L", [](TTemplateParams& p) -> TFieldRef { return &p.FrameShape.TopTubeThick; }},
    {"DownTubeThickness:L", [](TTemplateParams& p) -> TFieldRef { return &p.FrameShape.DownTubeThick; }},
    {"SeatTubeThickness:L", [](TTemplateParams& p) -> TFieldRef { return &p.FrameShape.SeatTubeThick; }},
};
// clang-format on

// Built on first use, kept for the whole process.
const std::vector<TParamEntry>& ParamTable() {
  // Initialisation of a local static runs once, even with several threads calling. The table is
  // not changed afterwards, so pointers to its entries stay valid.
  static const std::vector<TParamEntry> table = [] {
    std::vector<TParamEntry> t;
    for (const TParamKey& k : kParamKeys) {
      const QString key = QString::fromLatin1(k.key);
      const qsizetype colon = key.indexOf(QLatin1Char(':'));
      // Exactly one character behind the colon is read, so each key needs a colon followed by its
      // letter.
      t.push_back({key.left(colon), key.at(colon + 1), k.field});
    }
    return t;
  }();
  return table;
}

// Linear search with exact, case-sensitive comparison. A dotted name such as
// "Drivetrain.RearCogsDef" is matched as a whole, not resolved step by step. Gives nullptr when no
// entry matches.
const TParamEntry* FindParam(const QString& name) {
  for (const TParamEntry& e : ParamTable()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace

// The names come in the order of kParamKeys, so reordering that list changes what callers see.
const QStringList& TTemplateParams::GetPropertyNames() {
  static const QStringList names = [] {
    QStringList l;
    for (const TParamEntry& e : ParamTable()) l << e.name;
    return l;
  }();
  return names;
}

// An unknown name gives the null character, which differs from every type letter in the table.
QChar TTemplateParams::GetPropertyType(const QString& name) {
  const TParamEntry* e = FindParam(name);
  return e ? e->type : QChar(0);
}

QString TTemplateParams::GetProperty(const QString& name) const {
  const TParamEntry* e = FindParam(name);
  if (!e) return QString();
  // The field functions take a non-const reference, which this const method cannot supply from
  // itself. The pointer therefore leads into a local copy, and the result is returned by value
  // before that copy is gone.
  TTemplateParams scratch = *this;
  const TFieldRef field = e->field(scratch);
  switch (e->type.unicode()) {
    case 'I':
      return QString::number(*std::get<int*>(field));
    case 'L':
      return LengthToStr(false, false, *std::get<double*>(field));
    case 'A':
      return AngleToStr(false, true, *std::get<double*>(field));
    default:
      return *std::get<QString*>(field);
  }
}

// Text that does not convert overwrites the field with 0 instead of keeping the old value.
void TTemplateParams::SetProperty(const QString& name, const QString& value) {
  const TParamEntry* e = FindParam(name);
  if (!e) return;
  const TFieldRef field = e->field(*this);
  switch (e->type.unicode()) {
    // Integers are read strictly: "12" gives 12, but "12.5" gives 0 because trailing characters
    // are refused.
    case 'I':
      *std::get<int*>(field) = StrToIntDefZero(value);
      break;
    case 'L':
    // Lengths and angles share the tolerant reader, so "71,5" and "71.5" both store 71.5.
    case 'A':
      *std::get<double*>(field) = ParseFloatTolerant(value);
      break;
    default:
      *std::get<QString*>(field) = value;
      break;
  }
}

// Zero and the empty text stand for "not set", so a parameter explicitly set to 0 cannot be told
// from one never given.
bool TTemplateParams::Empty() const {
  const double reals[] = {HeadAngle,
                          SeatTubeAngle,
                          SeatTubeLength,
                          SeatTubeOffset,
                          ChainstayLength,
                          ShockLength,
                          ShockStroke,
                          WheelBase,
                          HeadTubeLength,
                          TopTubeLength,
                          BBHeight,
                          BBDrop,
                          Stack,
                          ForkA2C,
                          ForkOffsetAtAxle,
                          Reach,
                          RWSize1,
                          FWSize1,
                          RWSize2,
                          FWSize2,
                          FrameShape.TopTubeThick,
                          FrameShape.DownTubeThick,
                          FrameShape.SeatTubeThick};
  // The comparison is exact, without tolerance: even a tiny or negative value makes the set count
  // as filled.
  for (double x : reals) {
    if (x != 0.0) return false;
  }
  return FTravel == 0 && RTravel == 0 && Drivetrain.FCogsDef.isEmpty() && Drivetrain.RCogsDef.isEmpty() &&
         Drivetrain.FCogs == 0 && Drivetrain.RCogs == 0;
}

// Assigning a fresh object also resets fields that have no key in the table, and any field added
// later.
void TTemplateParams::Reset() {
  *this = TTemplateParams{};
}
