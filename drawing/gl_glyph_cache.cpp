/*
 * Turns the characters of one font into display lists. TGlyphOutlines flattens a glyph's outline,
 * scales it to font heights and tessellates it without OpenGL; TGLGlyphCache compiles the
 * triangles on first use and keeps the list under the character code. Drawing a list needs no
 * further font work.
 */
#include "drawing/gl_glyph_cache.h"

#include <QtGui/qopengl.h>
#include <QFont>
#include <QPainterPath>

namespace {

// Outlines are taken at this pixel size and scaled down to the font height, so that their
// flattening stays finer than any size the text is drawn at.
constexpr int kOutlinePixels = 128;

}  // namespace

void TGlyphOutlines::SetFont(const QString& Name, TFontStyles Style) {
  QFont f(Name);
  f.setPixelSize(kOutlinePixels);
  f.setBold(Style.testFlag(fsBold));
  f.setItalic(Style.testFlag(fsItalic));
  fFont = QRawFont::fromFont(f);
  // Font height is ascent plus descent: 100 and 28 give 128, so an advance of 64 becomes 0.5. An
  // unusable font gets 1, which keeps the divisions defined.
  const qreal h = fFont.isValid() ? fFont.ascent() + fFont.descent() : 0.0;
  fUnit = h > 0 ? static_cast<float>(h) : 1.0f;
}

// Without a valid font or a glyph the shape stays empty with advance 0. Only the first glyph of
// the character is used.
TGlyphShape TGlyphOutlines::Shape(char32_t Code) {
  TGlyphShape s;
  if (!fFont.isValid()) return s;
  const QString text = QString::fromUcs4(&Code, 1);
  const QList<quint32> glyphs = fFont.glyphIndexesForString(text);
  if (glyphs.isEmpty()) return s;
  const QList<QPointF> advances = fFont.advancesForGlyphIndexes(glyphs);
  s.Advance = advances.isEmpty() ? 0.0f : static_cast<float>(advances.first().x()) / fUnit;
  const QPainterPath path = fFont.pathForGlyph(glyphs.first());
  TGLPointArrayArray contours;
  for (const QPolygonF& poly : path.toSubpathPolygons()) {
    TGLPointArray c;
    for (const QPointF& p : poly)
      c.push_back({static_cast<float>(p.x()) / fUnit, static_cast<float>(p.y()) / fUnit});
    // A subpath repeats its first point at the end.
    if (c.size() > 1 && c.front() == c.back()) c.pop_back();
    contours.push_back(std::move(c));
  }
  s.Triangles = fTess.TessellateNonZero(contours);
  return s;
}

float TGlyphOutlines::Advance(const QString& Text) const {
  if (!fFont.isValid() || Text.isEmpty()) return 0.0f;
  const QList<quint32> glyphs = fFont.glyphIndexesForString(Text);
  float w = 0.0f;
  for (const QPointF& a : fFont.advancesForGlyphIndexes(glyphs)) w += static_cast<float>(a.x());
  return w / fUnit;
}

// Deletes no lists, since that needs the context current; Clear does it.
TGLGlyphCache::~TGLGlyphCache() = default;

void TGLGlyphCache::SetFont(const QString& Name, TFontStyles Style) {
  // Lists are keyed by character alone, so those of the old font must go first or they would be
  // drawn for the new one.
  Clear();
  fOutlines.SetFont(Name, Style);
}

void TGLGlyphCache::Clear() {
  for (const unsigned list : std::as_const(fLists)) glDeleteLists(list, 1);
  fLists.clear();
}

unsigned TGLGlyphCache::List(char32_t Code) {
  const auto it = fLists.constFind(Code);
  if (it != fLists.constEnd()) return it.value();
  const TGlyphShape s = fOutlines.Shape(Code);
  const unsigned list = glGenLists(1);
  // Nothing is stored on failure, so the next call tries again; TextOut skips a 0.
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  for (const TGLPoint& p : s.Triangles) glVertex2f(p.x, p.y);
  glEnd();
  // Compiled into the list after glEnd, as matrix calls are not allowed between glBegin and glEnd.
  // A blank character's list consists of this move.
  glTranslatef(s.Advance, 0, 0);
  glEndList();
  fLists.insert(Code, list);
  return list;
}
