#include "bikepicture/current_values_panel.h"

#include <algorithm>

#include "drawing/drawing.h"
#include "foundation/color_utils.h"

namespace {

// The small font size, at 96 DPI, below which the panel's text does not shrink.
constexpr int kLeastFontSize = 8;

bool IsSeparator(const QStringList& names, const QStringList& values, qsizetype i) {
  return names.value(i) == QLatin1String("-") && values.value(i) == QLatin1String("-");
}

// The colours of compared bikes' curves, in order (blue in the high byte).
TColor GuestColor(int n) {
  static constexpr TColor kGuest[8] = {0xFF00FF, 0x000080, 0x808000, 0x008080,
                                       0x00A5FF, 0xFFFF00, 0x00FF00, 0xF0CAA6};
  return kGuest[n % 8];
}

TColor32 WithAlpha(TColor c, quint8 alpha) {
  return (static_cast<TColor32>(alpha) << 24) | (static_cast<TColor32>(c) & 0xFFFFFFu);
}

struct TPanelLayout {
  QRect Rect;
  bool Open = true;
  int NameWidth = 0;
  int RowHeight = 0;
  // The labels as they fit the name column.
  QStringList Names;
};

// Text cut to at most Width pixels, ending in "…" when cut.
QString Elided(TDrawing& D, const QString& Text, int Width) {
  if (D.TextWidth(Text) <= Width) return Text;
  const QString dots = QStringLiteral("\u2026");
  qsizetype lo = 0, hi = Text.size();
  while (lo < hi) {
    const qsizetype mid = (lo + hi + 1) / 2;
    if (D.TextWidth(Text.left(mid).trimmed() + dots) <= Width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return Text.left(lo).trimmed() + dots;
}

// The start of a label that still reads as the label: its first letters and "…".
QString ReadableStart(const QString& Name) {
  constexpr qsizetype kLetters = 8;
  if (Name.size() <= kLetters + 1) return Name;
  return Name.left(kLetters).trimmed() + QStringLiteral("\u2026");
}

TPanelLayout LayoutPanel(TDrawing& D, const QStringList& Names, const QStringList& Values,
                         const TCurrentValuesPanel& Panel, int DrawWidth, int DrawHeight) {
  const auto s = Panel.Scale;
  int k = 0;
  for (qsizetype i = 0; i < Names.size(); ++i) k += IsSeparator(Names, Values, i) ? 1 : 0;
  // A view narrower than the panel shortens the labels, each down to a readable start; where even
  // that leaves no room beside the values, or where the panel would cover more than half the
  // view both ways, the panel's text grows smaller, down to the small font.
  const int least = std::min(s(Panel.FontSize), s(kLeastFontSize));
  bool open = Panel.Expanded;
  int nameW = 0, valueW = 0, readableW = 0, h = 0, height = 0;
  for (int size = s(Panel.FontSize);; --size) {
    D.SetFont(Panel.FontName, size, {});
    nameW = valueW = readableW = 0;
    h = D.TextHeight(QStringLiteral("QqFfj"));
    if (!open) {
      nameW = D.TextWidth(QStringLiteral("   "));
      height = h + s(2) + 12;
      break;
    }
    for (qsizetype i = 0; i < Names.size(); ++i) {
      if (IsSeparator(Names, Values, i)) continue;
      nameW = std::max(nameW, D.TextWidth(Names[i]));
      valueW = std::max(valueW, D.TextWidth(Values.value(i)));
      readableW = std::max(readableW, D.TextWidth(ReadableStart(Names[i])));
    }
    readableW = std::min(readableW, nameW);
    height = (h + s(2)) * static_cast<int>(Names.size()) - (h + s(-2)) * k + 12;
    const int w = std::min(nameW, std::max(readableW, DrawWidth - valueW - 30)) + valueW + 30;
    const bool crowds = !Panel.Chosen && 2 * w > DrawWidth && 2 * std::min(height, DrawHeight) > DrawHeight;
    if ((readableW + valueW + 30 <= DrawWidth && !crowds) || size <= least) {
      if (!crowds) break;
      // Even in the small font it would leave the bike too little: it folds until the user opens it.
      open = false;
      size = s(Panel.FontSize) + 1;
    }
  }
  QStringList names = Names;
  if (open && nameW + valueW + 30 > DrawWidth) {
    // The values stay whole: a view too narrow even for the readable starts cuts the labels more.
    const int room = DrawWidth - valueW - 30;
    nameW = std::max(0, readableW <= room ? room : std::min(room, nameW));
    for (qsizetype i = 0; i < names.size(); ++i)
      if (!IsSeparator(Names, Values, i)) names[i] = Elided(D, names[i], nameW);
  }
  const int w = nameW + valueW + 30;
  // A view lower than the panel shows the rows that fit.
  height = std::min(height, std::max(DrawHeight, 0));
  int left = 0, top = 0;
  if (Panel.Corner == cRightTop || Panel.Corner == cRightBottom) left = std::max(0, DrawWidth - w);
  if (Panel.Corner == cLeftBottom || Panel.Corner == cRightBottom) top = std::max(0, DrawHeight - height);
  return {QRect(left, top, w, height), open, nameW, h, names};
}

}  // namespace

QRect CurrentValuesRect(TDrawing& D, const QStringList& Names, const QStringList& Values,
                        const TCurrentValuesPanel& Panel, int DrawWidth, int DrawHeight) {
  return LayoutPanel(D, Names, Values, Panel, DrawWidth, DrawHeight).Rect;
}

bool CurrentValuesOpen(TDrawing& D, const QStringList& Names, const QStringList& Values,
                       const TCurrentValuesPanel& Panel, int DrawWidth, int DrawHeight) {
  return LayoutPanel(D, Names, Values, Panel, DrawWidth, DrawHeight).Open;
}

QRect PaintCurrentValues(TDrawing& D, const QStringList& Names, const QStringList& Values,
                         const TCurrentValuesPanel& Panel, int DrawWidth, int DrawHeight,
                         std::vector<TValuesPanelHint>* Hints) {
  if (Hints) Hints->clear();
  const auto s = Panel.Scale;
  const TPanelLayout l = LayoutPanel(D, Names, Values, Panel, DrawWidth, DrawHeight);
  const QRect r = l.Rect;
  const int w = r.width(), height = r.height(), nameW = l.NameWidth, h = l.RowHeight;

  D.SetColor(0x60D0F8F8u);
  D.FillRect(r.left(), r.top(), r.left() + w, r.top() + height);

  D.SetColorF(0, 0, 0, 0.5f);
  D.SetLineStyle(psSolid);
  D.SetLineWidth(2);
  const float g = static_cast<float>(s(10));
  const float R = static_cast<float>(r.left() + w - 6), T = static_cast<float>(r.top() + 6);
  if (l.Open) {
    D.Line(R - g, T, R - 2 * g, T + g);
    D.Line(R - g, T, R, T + g);
    D.Line(R - 2 * g, T + g, R, T + g);
  } else {
    D.Line(R - g, T + g, R - 2 * g, T);
    D.Line(R - g, T + g, R, T);
    D.Line(R - 2 * g, T, R, T);
  }

  const int x = r.left() + 12;
  int y = r.top() + 6;
  if (!l.Open) {
    D.Text(x, y, QString());
    return r;
  }
  int gy = y, c = 0;
  for (qsizetype i = 0; i < Names.size(); ++i) {
    const bool sep = IsSeparator(Names, Values, i);
    // The rows below the bottom of a view lower than the panel are left out.
    const bool cut = !sep && y + h > r.bottom() + 1;
    if (sep) {
      y += s(4);
    } else if (!cut) {
      D.SetColorSolid(0);
      D.Text(x, y, l.Names[i]);
      if (Hints && l.Names[i] != Names[i]) Hints->push_back({QRect(x, y, nameW, h), Names[i]});
      D.Text(x + nameW + 6, y, Values.value(i));
      y += h + s(2);
    }
    const bool last = cut || i == Names.size() - 1;
    if (last || (sep && !IsSeparator(Names, Values, i + 1))) {
      if (y > gy) {
        D.SetColor(WithAlpha(ScaleColor(GuestColor(c), 0.8f), 0x60));
        D.FillRect(x - 12, gy, x - 6, y);
      }
      gy = y;
      ++c;
    }
    if (cut) break;
  }
  return r;
}
