// Shader programs and render to texture of the OpenGL engine.

#include <QFile>
#include <cstring>

#include "drawing/gl_engine.h"
#include "drawing/gl_functions.h"
#include "drawing/gl_host.h"
#include "foundation/logger.h"

namespace {

// Builds and runs GLSL programs, feeds their uniforms and renders into textures. Sources from
// files or string lists all end in ShaderCreateFromString, which returns a program name or -1 and
// leaves the reason in ErrorInfo. ShaderStart makes a program current, and the ShaderSetUniform
// overloads write to that program until ShaderStop. BeginRenderToTex sends drawing into a texture
// and EndRenderToTex returns it to the window; the two must be paired.
void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// The explicit length means the source needs no closing zero. After false the compiler's text
// stays with the shader object, where InfoLog fetches it.
bool Compile(QOpenGLExtraFunctions* f, GLuint shader, const QByteArray& source) {
  const char* text = source.constData();
  const GLint length = static_cast<GLint>(source.size());
  f->glShaderSource(shader, 1, &text, &length);
  f->glCompileShader(shader);
  GLint ok = 0;
  f->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok != 0;
}

}  // namespace

QString TGLEngine::InfoLog(unsigned handle, bool program) {
  QOpenGLExtraFunctions* f = Fx();
  if (f == nullptr) return QString();
  // The zero-filled buffer reads as an empty string even when the call writes nothing. Longer logs
  // are cut to fit.
  QByteArray buffer(65536, '\0');
  GLsizei length = 0;
  if (program)
    f->glGetProgramInfoLog(handle, buffer.size(), &length, buffer.data());
  else
    f->glGetShaderInfoLog(handle, buffer.size(), &length, buffer.data());
  return QString::fromLocal8Bit(buffer.constData());
}

int TGLEngine::ShaderCreateFromString(const QByteArray& SFragment, const QByteArray& SVertex) {
  GetLogger()->Log(llInfo, QStringLiteral("OpenGL create shader"));
  ErrorInfo.clear();
  // A new context may hand out a name the engine still remembers.
  ForgetShaderEdges();
  QueryMaxUniforms();
  // A limit still at 0 after the query is replaced by the fallback, because FragmentSourceFor
  // below takes it as the size to work with.
  if (MaxUniformVect3Size == 0) MaxUniformVect3Size = MaxUniformVect3Fallback;
  // Latin-1 maps each byte to one character and back, so bytes beyond ASCII come through the
  // conversion unchanged.
  const QByteArray fragment =
      FragmentSourceFor(QString::fromLatin1(SFragment), MaxUniformVect3Size).toLatin1();
  QOpenGLExtraFunctions* f = Fx();
  if (f == nullptr) {
    ErrorInfo = QStringLiteral("No OpenGL context");
    return -1;
  }
  // An error left over from earlier drawing would make the check after linking reject a good
  // program.
  ClearErrors();
  const GLuint program = f->glCreateProgram();
  const GLuint frag = f->glCreateShader(GL_FRAGMENT_SHADER);
  const GLuint vert = f->glCreateShader(GL_VERTEX_SHADER);
  int result = -1;
  bool compiled = false;
  if (!Compile(f, frag, fragment)) {
    ErrorInfo = InfoLog(frag, false);
  } else if (!Compile(f, vert, SVertex)) {
    ErrorInfo = InfoLog(vert, false);
  } else {
    // True once both stages compile, even if linking then fails; the closing log line then shows
    // -1 as the result.
    compiled = true;
    f->glAttachShader(program, frag);
    f->glAttachShader(program, vert);
    f->glLinkProgram(program);
    GLint linked = 0;
    f->glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A program that did not link would fail at its first use with nothing in the log.
    if (linked != 0 && glGetError() == GL_NO_ERROR)
      result = static_cast<int>(program);
    else
      ErrorInfo = InfoLog(program, true);
  }
  // A shader attached to a program is only marked here and lives on until the program goes, so a
  // linked program is not harmed.
  f->glDeleteShader(frag);
  f->glDeleteShader(vert);
  // This has to come after InfoLog has read the link errors, as the log goes with the program.
  if (result < 0) f->glDeleteProgram(program);
  if (compiled) GetLogger()->Log(llInfo, QStringLiteral("OpenGL end create shader"), result);
  return result;
}

int TGLEngine::ShaderCreateFromStrings(const QStringList& SLFragment, const QStringList& SLVertex) {
  const QString newline = QStringLiteral("\n");
  // The line breaks matter: a preprocessor directive such as #version ends at its line, and a //
  // comment would otherwise swallow the rest.
  return ShaderCreateFromString(SLFragment.join(newline).toLocal8Bit(), SLVertex.join(newline).toLocal8Bit());
}

int TGLEngine::ShaderCreateFromFile(const QString& FragmentShaderFileName,
                                    const QString& VertexShaderFileName) {
  if (!QFile::exists(FragmentShaderFileName) || !QFile::exists(VertexShaderFileName)) return -1;
  QStringList texts[2];
  const QString names[2] = {FragmentShaderFileName, VertexShaderFileName};
  const auto tooLarge = [this](const QString& name) {
    ErrorInfo =
        QStringLiteral("The shader file %1 is larger than %2 bytes.").arg(name).arg(MaxShaderFileSize);
    return -1;
  };
  for (int i = 0; i < 2; ++i) {
    QFile f(names[i]);
    // A shader is a page of text: anything larger is not one, and is not read into memory.
    if (f.size() > MaxShaderFileSize) return tooLarge(names[i]);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      ErrorInfo = QStringLiteral("The shader file %1 cannot be read: %2").arg(names[i], f.errorString());
      return -1;
    }
    // Asks for one byte more than allowed, so a file that grew after the size check, or reports no
    // size, is still noticed. With a limit of 100, getting 101 bytes means too large.
    const QByteArray bytes = f.read(MaxShaderFileSize + 1);
    if (bytes.size() > MaxShaderFileSize) return tooLarge(names[i]);
    texts[i] = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
  }
  return ShaderCreateFromStrings(texts[0], texts[1]);
}

void TGLEngine::ShaderDelete(int n) {
  // A new program may get the same name.
  if (n == fShaderEdgesProgram || n == fEdgeReachProgram || n == fEdgeLocationsProgram) ForgetShaderEdges();
  // Skips 0 and the -1 of a failed creation, which as an unsigned name would become a huge number.
  if (QOpenGLExtraFunctions* f = Fx(); f != nullptr && n > 0) f->glDeleteProgram(static_cast<GLuint>(n));
}

// Returns the OpenGL error code, 0 for success.
int TGLEngine::ShaderStart(int Shader) {
  ClearErrors();
  ErrorInfo.clear();
  QOpenGLExtraFunctions* f = Fx();
  // Starting from an error lets a missing context or a name of 0 or less take the same failure
  // path as a refused program.
  GLenum err = GL_INVALID_OPERATION;
  if (f != nullptr && Shader > 0) {
    f->glUseProgram(static_cast<GLuint>(Shader));
    err = glGetError();
  }
  ShaderActive = err == GL_NO_ERROR;
  // With -1 here the ShaderSetUniform overloads do nothing, so uniforms set after a failed start
  // do not reach another program.
  CurrentShader = ShaderActive ? Shader : -1;
  if (!ShaderActive) {
    if (f != nullptr && Shader > 0) ErrorInfo = InfoLog(static_cast<unsigned>(Shader), true);
    GetLogger()->Log(llError, QStringLiteral("Shader start res "), static_cast<int>(err));
    GetLogger()->Log(llError, QStringLiteral("Error info: ") + ErrorInfo);
  }
  return static_cast<int>(err);
}

int TGLEngine::ShaderStop(int Shader) {
  if (!ShaderActive) return 0;
  // The state is cleared before the context is looked up, so the uniform setters stop even when no
  // context is current. Shader only serves to fetch the log.
  CurrentShader = 0;
  ShaderActive = false;
  ClearErrors();
  QOpenGLExtraFunctions* f = Fx();
  if (f == nullptr) return 0;
  f->glUseProgram(0);
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    ErrorInfo = InfoLog(static_cast<unsigned>(Shader), true);
    GetLogger()->Log(llError, QStringLiteral("Shader stop res "), static_cast<int>(err));
    GetLogger()->Log(llError, QStringLiteral("Error info: ") + ErrorInfo);
  }
  return static_cast<int>(err);
}

void TGLEngine::ShaderSetUniform(const char* uniform, float value0) {
  if (CurrentShader <= 0) return;
  SetUniform1f(GetUniformLocation(CurrentShader, uniform), value0);
  // The engine keeps its own copy of this uniform, together with the program it was set on, since
  // uniform values belong to one program. ShaderDelete drops the memory when that program goes.
  if (std::strcmp(uniform, "maxEdgeDst") == 0) {
    fEdgeReach = value0;
    fEdgeReachProgram = CurrentShader;
  }
}

void TGLEngine::ShaderSetUniform(const char* uniform, int value0) {
  if (CurrentShader <= 0) return;
  SetUniform1i(GetUniformLocation(CurrentShader, uniform), value0);
  // The caller has overwritten a value the engine tracks. No created program is named 0, so the
  // remembered edges no longer match any program. The EdgePts overloads below do the same.
  if (std::strcmp(uniform, "nEdgePts") == 0) fShaderEdgesProgram = 0;
}

void TGLEngine::ShaderSetUniform(const char* uniform, bool value0) {
  if (CurrentShader > 0) SetUniformBool(GetUniformLocation(CurrentShader, uniform), value0);
}

void TGLEngine::ShaderSetUniform(const char* uniform, const TGLPoint3D& value0) {
  if (CurrentShader <= 0) return;
  SetUniform3f(GetUniformLocation(CurrentShader, uniform), value0);
  if (std::strcmp(uniform, "EdgePts") == 0) fShaderEdgesProgram = 0;
}

void TGLEngine::ShaderSetUniform(const char* uniform, int cnt, const TGLPoint3D* points) {
  if (CurrentShader <= 0) return;
  SetUniform3fv(GetUniformLocation(CurrentShader, uniform), cnt, points);
  if (std::strcmp(uniform, "EdgePts") == 0) fShaderEdgesProgram = 0;
}

// The texture gets storage but no defined content until something is drawn or uploaded.
unsigned TGLEngine::CreateImage(int w, int h, bool withmipmap) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, withmipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The mipmap filter needs all levels to exist, even while the picture is still blank.
  if (withmipmap)
    if (QOpenGLExtraFunctions* f = Fx()) f->glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

// Without a context nothing is changed and toFrameBuffer stays as it was.
void TGLEngine::BeginRenderToTex(unsigned image, int w, int h) {
  QOpenGLExtraFunctions* f = Fx();
  if (f == nullptr) return;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, image);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Gives the texture new storage of w x h, so its earlier picture is lost and its size may
  // change.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  f->glBindFramebuffer(GL_FRAMEBUFFER, fFrameBuffer);
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image, 0);
  // EndRenderToTex takes back the viewport and the matrix pushed here. Only the current matrix is
  // reset; the projection stays the caller's.
  glPushAttrib(GL_VIEWPORT_BIT);
  glViewport(0, 0, w, h);
  glPushMatrix();
  glLoadIdentity();
  toFrameBuffer = true;
  // The target must not stay bound for texturing, since reading a texture while drawing into it
  // gives undefined results.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  // Runs after the framebuffer switch, so it clears the texture and not the window, using the
  // clear colour in force.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TGLEngine::EndRenderToTex() {
  QOpenGLExtraFunctions* f = Fx();
  // Pops only what a matching BeginRenderToTex pushed; a stray call would otherwise underflow the
  // matrix and attribute stacks.
  if (f == nullptr || !toFrameBuffer) return;
  glPopMatrix();
  glPopAttrib();
  // The host's framebuffer need not be 0, so 0 is used only when there is no host.
  f->glBindFramebuffer(GL_FRAMEBUFFER, fHost != nullptr ? fHost->GLDefaultFramebuffer() : 0);
  toFrameBuffer = false;
  glDisable(GL_TEXTURE_2D);
}

QImage TGLEngine::GetImage32FromImage(unsigned Im) {
  const QImage rows = TextureRowsAsRead(Im);
  if (rows.isNull()) return QImage();
  // A render target holds what blending left: premultiplied. Its first row is the bottom of the
  // drawn picture.
  const QImage picture(rows.constBits(), rows.width(), rows.height(), rows.bytesPerLine(),
                       QImage::Format_RGBA8888_Premultiplied);
  // The picture above borrows the bytes of rows without copying them. Mirroring makes an image of
  // its own, so the result outlives both.
  return picture.mirrored(false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
