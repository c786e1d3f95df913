// Text of the OpenGL engine: glyph outlines as display lists, scaled to the font size.

#include <QtGui/qopengl.h>

#include "drawing/gl_engine.h"
#include "drawing/gl_glyph_cache.h"

// Draws text either as outline glyphs, through the display lists of fGlyphs, or as quads cut from
// a texture with a 16 x 16 grid of characters. SetTextStyle hands a changed font or style to the
// cache, while the size is only a scale applied when drawing, so changing it keeps the lists.
void TGLEngine::SetTextStyle(const QString& NameFont, int size, TFontStyles style) {
  FontSize = size;
  if (NameFont == FontName && style == FontStyle && fGlyphs) return;
  FontName = NameFont;
  FontStyle = style;
  if (fGlyphs) fGlyphs->SetFont(NameFont, style);
}

// The font itself stays set, so the next TextOut compiles its lists anew.
void TGLEngine::KillFont() {
  if (fGlyphs) fGlyphs->Clear();
}

void TGLEngine::TextOut(float x, float y, const QString& text, float angle) {
  if (text.isEmpty() || !fGlyphs) return;
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);
  // Glyphs are stored in font heights: at size 20 an advance of 0.5 moves 10 units.
  glScalef(static_cast<float>(FontSize), static_cast<float>(FontSize), 1);
  for (const char32_t code : text.toUcs4()) {
    const unsigned list = fGlyphs->List(code);
    // Each list ends by moving the matrix on, which places the next character; the pop below
    // undoes all these moves.
    if (list != 0) glCallList(list);
  }
  glPopMatrix();
}

float TGLEngine::TextAdvance(const QString& text) {
  return fGlyphs ? fGlyphs->Advance(text) * static_cast<float>(FontSize) : 0.0f;
}

int TGLEngine::TextListCount() const {
  return fGlyphs ? fGlyphs->ListCount() : 0;
}

void TGLEngine::TextOutUseImageFont(float x, float y, const QString& text, unsigned Font, float angle,
                                    float wchar, float hchar) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Font);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);
  float penX = 0;
  float penY = 0;
  for (const char32_t code : text.toUcs4()) {
    if (code == 13) {
      penX = 0;
      penY += hchar;
      continue;
    }
    // The low four bits pick the column and the rest the row: 'A', 65, is column 1, row 4, so its
    // cell starts at (0.0625, 0.25).
    const float col = static_cast<float>(code % 16) / 16;
    const float row = static_cast<float>(code / 16) / 16;
    TexturedQuad(penX, penY, wchar, hchar, col, row, col + 1.0f / 16, row + 1.0f / 16);
    penX += wchar;
  }
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}
