/*
 * Collects positions and texture coordinates in two parallel arrays and draws them with OpenGL's
 * client arrays. Add appends through AddVertex; Draw passes both arrays on, by way of Upload and
 * two buffer objects if the constructor found support for them, and then clears them. That choice
 * is made once, in the constructor.
 */
#include "drawing/gl_sprite_batch.h"

#include "drawing/gl_functions.h"

#include <QByteArrayView>

bool IsExtensionSupported(const char* szTargetExtension) {
  const QByteArrayView name(szTargetExtension);
  if (name.isEmpty() || name.contains(' ')) return false;
  QOpenGLContext* c = QOpenGLContext::currentContext();
  return c != nullptr && c->hasExtension(name.toByteArray());
}

TVBOPrimitive::TVBOPrimitive(unsigned Mode) : mode(Mode) {
  // Without a current context the extension test fails, and this batch keeps to plain arrays for
  // its whole life.
  g_fVBOSupported = IsExtensionSupported("GL_ARB_vertex_buffer_object") && Fx() != nullptr;
  if (g_fVBOSupported) {
    Fx()->glGenBuffers(1, &m_nVBOVertices);
    Fx()->glGenBuffers(1, &m_nVBOTexCoords);
  }
}

TVBOPrimitive::~TVBOPrimitive() {
  if (!g_fVBOSupported) return;
  if (QOpenGLExtraFunctions* f = Fx()) {
    f->glDeleteBuffers(1, &m_nVBOVertices);
    f->glDeleteBuffers(1, &m_nVBOTexCoords);
  }
}

void TVBOPrimitive::AddVertex(CVert v, CTexCoord t) {
  m_pVertices.push_back(v);
  m_pTexCoords.push_back(t);
  ++m_nVertexCount;
}

void TVBOPrimitive::Upload() {
  QOpenGLExtraFunctions* f = Fx();
  f->glBindBuffer(GL_ARRAY_BUFFER, m_nVBOVertices);
  f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_pVertices.size() * sizeof(CVert)),
                  m_pVertices.data(), GL_STATIC_DRAW);
  f->glBindBuffer(GL_ARRAY_BUFFER, m_nVBOTexCoords);
  f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_pTexCoords.size() * sizeof(CTexCoord)),
                  m_pTexCoords.data(), GL_STATIC_DRAW);
}

void TVBOPrimitive::Draw() {
  if (m_nVertexCount == 0) return;
  QOpenGLExtraFunctions* f = Fx();
  const bool buffers = g_fVBOSupported && f != nullptr;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  if (buffers) {
    Upload();
    f->glBindBuffer(GL_ARRAY_BUFFER, m_nVBOVertices);
    // While a buffer is bound the pointer argument is an offset into it, so nullptr means its
    // first byte. Each pointer call records the buffer bound at that moment, hence the bind before
    // each.
    glVertexPointer(3, GL_FLOAT, sizeof(CVert), nullptr);
    f->glBindBuffer(GL_ARRAY_BUFFER, m_nVBOTexCoords);
    glTexCoordPointer(2, GL_FLOAT, sizeof(CTexCoord), nullptr);
  } else {
    glVertexPointer(3, GL_FLOAT, sizeof(CVert), m_pVertices.data());
    glTexCoordPointer(2, GL_FLOAT, sizeof(CTexCoord), m_pTexCoords.data());
  }
  glDrawArrays(mode, 0, m_nVertexCount);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // Later client arrays of the engine point into memory, not into a buffer.
  if (buffers) f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  m_pVertices.clear();
  m_pTexCoords.clear();
  m_nVertexCount = 0;
}

TVBOSprite::TVBOSprite() : TVBOPrimitive(GL_QUADS) {}

// GL_QUADS needs the corners in order round the rectangle: (10, 20, 30, 40) gives (10, 20), (40,
// 20), (40, 60), (10, 60).
void TVBOSprite::Add(float x, float y, float w, float h) {
  AddVertex({x, y, 0}, {0, 0});
  AddVertex({x + w, y, 0}, {1, 0});
  AddVertex({x + w, y + h, 0}, {1, 1});
  AddVertex({x, y + h, 0}, {0, 1});
}
