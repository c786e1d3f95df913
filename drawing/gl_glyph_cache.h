#pragma once
// Glyph outlines of one font as OpenGL display lists: each character is flattened, tessellated
// with the non-zero rule and compiled on first use, in units of the font height, ending with a
// move by its advance. The lists belong to the context that is current when they are made.

#include <QHash>
#include <QRawFont>
#include <QString>

#include "drawing/drawing.h"
#include "drawing/gl_tess.h"

// The triangles of one glyph in units of the font height, y down, and its advance.
struct TGlyphShape {
  std::vector<TGLPoint> Triangles;
  float Advance = 0.0f;
};

// Glyph outlines of a font without OpenGL; the cache compiles them.
class TGlyphOutlines {
 public:
  void SetFont(const QString& Name, TFontStyles Style);
  bool IsValid() const { return fFont.isValid(); }
  TGlyphShape Shape(char32_t Code);
  // Advance of a text in units of the font height.
  float Advance(const QString& Text) const;

 private:
  QRawFont fFont;
  float fUnit = 1.0f;  // font units per height
  TGLTessStore fTess;
};

class TGLGlyphCache {
 public:
  ~TGLGlyphCache();
  void SetFont(const QString& Name, TFontStyles Style);
  // Deletes every list (the context must be current).
  void Clear();
  // The list of a character, made on first use.
  unsigned List(char32_t Code);
  float Advance(const QString& Text) const { return fOutlines.Advance(Text); }
  int ListCount() const { return static_cast<int>(fLists.size()); }

 private:
  TGlyphOutlines fOutlines;
  QHash<char32_t, unsigned> fLists;
};
