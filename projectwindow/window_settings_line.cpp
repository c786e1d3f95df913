/*
 * Turns a window's view state into one line of text and back. The line starts with sixteen numbers
 * known only by their place, followed by fields that begin with a letter, and ends in a ";" label.
 * The reader cuts pieces off the front of one shrinking string, so its sequence of cuts must match
 * the writer's sequence of numbers. The lettered fields may come in any order, and a later one
 * overrides what was set before it.
 */
#include "projectwindow/window_settings_line.h"

#include "foundation/flag_list.h"
#include "foundation/str_util.h"

namespace {

// Indexed by the TDisplayOption value, so the order must follow that enumeration. The names are
// stored in the X field; a changed spelling would no longer match lines already written.
constexpr std::array<const char*, kDisplayOptionCount> kOptionNames = {"cbHorizontal",
                                                                       "cbFrameGeometry",
                                                                       "cbAxlePerp",
                                                                       "cbIC",
                                                                       "cbCPs",
                                                                       "cbTrail",
                                                                       "cbAntiSquat",
                                                                       "cbPdKb",
                                                                       "cbSteeringSaddle",
                                                                       "cbHideFrontSuspension",
                                                                       "cbHideWheel",
                                                                       "cbHideDriveTrain"};

QString Flag(bool b) {
  return b ? QStringLiteral("1") : QStringLiteral("0");
}

bool IsCutSeparator(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char(',');
}

// Takes the text up to the next blank or comma, with the blanks and commas behind it.
int CutInt(QString& Rest) {
  // For "-5 0 P:BB" this gives -5 and leaves "0 P:BB". A token that is no number gives 0, and so
  // does an empty Rest, so numbers lacking at the end of a line read as 0.
  int i = 0;
  while (i < Rest.size() && !IsCutSeparator(Rest[i])) ++i;
  const QString token = Rest.left(i);
  while (i < Rest.size() && IsCutSeparator(Rest[i])) ++i;
  Rest.remove(0, i);
  bool ok = false;
  const int v = token.toInt(&ok);
  return ok ? v : 0;
}

// Takes the text up to the next blank.
QString CutWord(QString& Rest) {
  const int i = Rest.indexOf(QLatin1Char(' '));
  const QString word = i < 0 ? Rest : Rest.left(i);
  // Drops just one blank; the reading loop trims the others.
  Rest = i < 0 ? QString() : Rest.mid(i + 1);
  return word;
}

// Takes a field up to its closing "]" and gives the text between the brackets.
QString CutBracketed(QString& Rest) {
  const int open = Rest.indexOf(QLatin1Char('['));
  if (open < 0) {
    // A word is taken even without a bracket, so that the reading loop moves on instead of meeting
    // the same letter again.
    CutWord(Rest);
    return QString();
  }
  const int close = Rest.indexOf(QLatin1Char(']'), open + 1);
  if (close < 0) {
    // Without a closing bracket everything left belongs to this field.
    const QString inner = Rest.mid(open + 1);
    Rest.clear();
    return inner;
  }
  const QString inner = Rest.mid(open + 1, close - open - 1);
  Rest = Rest.mid(close + 1);
  return inner;
}

QString Fraction(double v) {
  // QString::number writes a point whatever the locale, so 0.25 is "0.250" everywhere.
  return QString::number(v, 'f', 3);
}

}  // namespace

QString DisplayOptionName(TDisplayOption O) {
  return QString::fromLatin1(kOptionNames.at(O));
}

QString WriteWndSettingsLine(const TWndSettingsValue& V) {
  const auto on = [&V](TDisplayOption o) { return V.Options.Contains(o); };
  // One bit per hidden part: wheel and front suspension together give 1 + 4 = 5, written as -5.
  // The minus sign tells the reader that these are bits and not the single switch of older lines.
  const int hide =
      (on(cbHideWheel) ? 1 : 0) + (on(cbHideDriveTrain) ? 2 : 0) + (on(cbHideFrontSuspension) ? 4 : 0);
  QStringList f;
  // A new number here would shift all that follow it. The corner is written one higher, 1 to 4,
  // which leaves 0 for a line without one. Frame geometry and grid are written inverted, so that 0
  // means shown.
  f << QStringLiteral("0") << Flag(on(cbHorizontal)) << Flag(on(cbAxlePerp)) << Flag(on(cbIC))
    << QString::number(-hide) << QString::number(V.ForceMode) << Flag(on(cbCPs)) << Flag(on(cbPdKb))
    << Flag(on(cbAntiSquat)) << Flag(on(cbTrail)) << QString::number(V.CurrValuesCorner + 1)
    << Flag(V.CompareDown) << Flag(!on(cbFrameGeometry)) << Flag(!V.GridVisible)
    << QString::number(int(V.PolyFillMode)) << QStringLiteral("0");
  // Read back up to the next blank, as is the graph below, so neither text may contain one.
  f << QStringLiteral("P:") + V.RefPoint;
  f << QStringLiteral("D:[") + V.Paths.join(QLatin1Char(',')) + QLatin1Char(']');
  QString c;
  // Entries stand in quotes with nothing between them, and " /X" inside the quotes marks a project
  // that is not a ghost.
  for (const TWndSettingsValue::TCompared& e : V.Compared)
    c += QLatin1Char('"') + e.FileName + (e.Ghost ? QString() : QStringLiteral(" /X")) + QLatin1Char('"');
  if (V.ShowGhostBikes) c += QStringLiteral("\"<GHOST>\"");
  if (V.BWGhost) c += QStringLiteral("\"<BW>\"");
  f << QStringLiteral("C:[") + c + QLatin1Char(']');
  f << QStringLiteral("G:") + V.ActiveGraph;
  QStringList s;
  for (double v : V.Splitters) s << Fraction(v);
  f << QStringLiteral("S:[") + s.join(QLatin1Char(' ')) + QLatin1Char(']');
  f << QStringLiteral("O:[IMGKA=") + Flag(V.ImagesKeepAspect) + QLatin1Char(']');
  QStringList x;
  for (int o = 0; o < kDisplayOptionCount; ++o)
    if (on(TDisplayOption(o))) x << DisplayOptionName(TDisplayOption(o));
  f << QStringLiteral("X:[") + FlagListFromArray(x) + QLatin1Char(']');
  // The reader stops at the ";", so the words after it carry no data.
  return f.join(QLatin1Char(' ')) + QStringLiteral(";Window settings");
}

bool ReadWndSettingsLine(const QString& Line, TWndSettingsValue& V, int RememberedCorner) {
  QString rest = Line;
  if (const int semi = rest.indexOf(QLatin1Char(';')); semi >= 0) rest = rest.left(semi);
  rest = rest.trimmed();
  if (rest.isEmpty()) return false;

  const auto set = [&V](TDisplayOption o, bool b) {
    if (b)
      V.Options.Include(o);
    else
      V.Options.Exclude(o);
  };
  CutInt(rest);  // always 0
  set(cbHorizontal, CutInt(rest) != 0);
  set(cbAxlePerp, CutInt(rest) != 0);
  set(cbIC, CutInt(rest) != 0);
  // -5 gives bits 5, which hides the wheel and the front suspension and shows the drive train.
  const int hide = CutInt(rest);
  if (hide < 0) {
    const int bits = -hide;
    set(cbHideWheel, bits & 1);
    set(cbHideDriveTrain, bits & 2);
    set(cbHideFrontSuspension, bits & 4);
  } else {
    // Older lines had one switch for all three.
    set(cbHideWheel, hide != 0);
    set(cbHideDriveTrain, hide != 0);
    set(cbHideFrontSuspension, hide != 0);
  }
  V.ForceMode = CutInt(rest);
  // Asked before cutting, since CutInt gives 0 for a missing number as well as for a written one;
  // without these numbers both options keep their state.
  const bool cpsFollow = !rest.isEmpty();
  const int cps = CutInt(rest);
  const int pdkb = CutInt(rest);
  if (cpsFollow) {
    set(cbCPs, cps != 0);
    set(cbPdKb, pdkb != 0);
  }
  // Cut before the test below, which needs to know whether anything follows this number.
  const int antiSquat = CutInt(rest);
  // Lines older than the switch end here and show anti-squat.
  set(cbAntiSquat, rest.isEmpty() || antiSquat != 0);
  set(cbTrail, CutInt(rest) != 0);
  // 3 becomes corner 2; 0, a missing number or one above 4 takes the remembered corner.
  const int corner = CutInt(rest);
  V.CurrValuesCorner = corner >= 1 && corner <= 4 ? corner - 1 : RememberedCorner;
  V.CompareDown = CutInt(rest) > 0;
  set(cbFrameGeometry, CutInt(rest) == 0);
  // Inverted like the frame geometry above, so a line too short to have the number shows the grid.
  V.GridVisible = CutInt(rest) == 0;
  const bool fillFollows = !rest.isEmpty();
  const int fill = CutInt(rest);
  // A missing or out-of-range number falls back to filled; the presence check keeps a missing one
  // from counting as a written 0.
  V.PolyFillMode = fillFollows && fill >= fmNone && fill <= fmSimple3D ? TPolyFillMode2(fill) : fmFilled;
  CutInt(rest);  // always 0

  // Set before the fields are read, so a line without P gives "BB" and not the previous point.
  V.RefPoint = QStringLiteral("BB");
  rest = rest.trimmed();
  // Each round looks at the first letter only, and each branch must shorten rest or leave the
  // loop, or it would never end.
  while (!rest.isEmpty()) {
    const QChar c = rest[0];
    if (c == QLatin1Char('P')) {
      const int colon = rest.indexOf(QLatin1Char(':'));
      rest = colon < 0 ? QString() : rest.mid(colon + 1);
      V.RefPoint = CutWord(rest);
    } else if (c == QLatin1Char('D')) {
      // Cleared only when the field is there: "D:[]" means no paths, while a line without D keeps
      // the old ones.
      V.Paths.clear();
      for (const QString& n : CutBracketed(rest).split(QLatin1Char(','), Qt::SkipEmptyParts)) V.Paths << n;
    } else if (c == QLatin1Char('C')) {
      // Goes into FramesCmp unparsed; the writer builds its field from Compared instead, so the
      // text does not return by itself.
      V.FramesCmp = CutBracketed(rest);
    } else if (c == QLatin1Char('G')) {
      // Skips "G:" by length, without looking for the colon.
      rest = rest.mid(2);
      V.ActiveGraph = CutWord(rest);
    } else if (c == QLatin1Char('S')) {
      V.SplitterPos = CutBracketed(rest);
    } else if (c == QLatin1Char('O')) {
      V.ImagesKeepAspect = StrToBoolTolerant(FlagListValue(CutBracketed(rest), QStringLiteral("IMGKA")));
    } else if (c == QLatin1Char('X')) {
      // Sets every option, so one missing from the list is switched off even if its number above
      // said on. Without this field the numbers stand; cbSteeringSaddle has no number and is kept
      // here alone.
      const QString list = CutBracketed(rest);
      for (int o = 0; o < kDisplayOptionCount; ++o)
        set(TDisplayOption(o), FlagListHas(list, DisplayOptionName(TDisplayOption(o))));
    } else {
      break;  // a field this reader does not know ends the line
    }
    // Brings the next field's letter to the front for the test at the top of the loop.
    rest = rest.trimmed();
  }
  // Also reached after an unknown field; what was read before it stays applied.
  return true;
}
