#pragma once
// A batch of textured primitives drawn in one call, from vertex buffers where the context offers
// them and from plain arrays otherwise. The engine draws its sprite batch at the end of each frame;
// a drawn batch is empty again. Needs the engine's context current for every call.

#include <vector>

struct CVert {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct CTexCoord {
  float u = 0.0f;
  float v = 0.0f;
};

// Whether the current context names the extension; false for an empty name or one with a blank.
bool IsExtensionSupported(const char* szTargetExtension);

class TVBOPrimitive {
 public:
  explicit TVBOPrimitive(unsigned Mode);
  virtual ~TVBOPrimitive();
  TVBOPrimitive(const TVBOPrimitive&) = delete;
  TVBOPrimitive& operator=(const TVBOPrimitive&) = delete;

  virtual void Add(float x, float y, float w, float h) = 0;
  // Draws what was added since the last Draw, then empties the batch.
  void Draw();
  int VertexCount() const { return m_nVertexCount; }
  bool BuffersUsed() const { return g_fVBOSupported; }

 protected:
  void AddVertex(CVert v, CTexCoord t);

 private:
  void Upload();

  bool g_fVBOSupported = false;
  int m_nVertexCount = 0;
  std::vector<CVert> m_pVertices;
  std::vector<CTexCoord> m_pTexCoords;
  unsigned m_nVBOVertices = 0;
  unsigned m_nVBOTexCoords = 0;
  unsigned mode;
};

// Quads showing the whole current texture.
class TVBOSprite : public TVBOPrimitive {
 public:
  TVBOSprite();
  void Add(float x, float y, float w, float h) override;
};
