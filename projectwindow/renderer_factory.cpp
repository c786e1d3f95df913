/*
 * Chooses and builds the drawing canvas, and moves the window to the raster canvas when OpenGL or
 * Skia fails. CreateRenderer comes first and sets fControl; then each screen frame goes through
 * FrameMayDraw, the drawing and FrameEnded, with FrameFailed when it raised. State is split: the
 * crash flags live in the global settings and are written through SaveRendererSettings, while
 * GLError and fGLFrameDrawn last as long as the guard.
 */
#include "projectwindow/renderer_factory.h"

#include <QVBoxLayout>
#include <QWidget>

#include "appframe/gl_panel.h"
#include "appframe/sk_paint_box.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing.h"
#include "drawing/drawing_gle.h"
#include "drawing/drawing_skia.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"

namespace {

// A local static is built on first use, so a setter may run during start-up before this unit's own
// statics would exist. Empty means that nothing was set.
std::function<void()>& SaveFunc() {
  static std::function<void()> f;
  return f;
}

// Names Child, lets it fill Host and shows it.
QWidget* Fill(QWidget* Host, QWidget* Child, const QString& Name) {
  Child->setObjectName(Name);
  auto* layout = qobject_cast<QVBoxLayout*>(Host->layout());
  if (layout == nullptr) {
    layout = new QVBoxLayout(Host);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(Child);
  Child->show();
  return Child;
}

std::function<std::unique_ptr<TRendererParts>()>& PartsFactory() {
  static std::function<std::unique_ptr<TRendererParts>()> f;
  return f;
}

}  // namespace

void SetRendererPartsFactory(std::function<std::unique_ptr<TRendererParts>()> Factory) {
  PartsFactory() = std::move(Factory);
}

std::unique_ptr<TRendererParts> MakeRendererParts() {
  return PartsFactory() ? PartsFactory()() : std::make_unique<TRendererParts>();
}

void SetRendererSaveSettingsFunc(std::function<void()> Func) {
  SaveFunc() = std::move(Func);
}

void SaveRendererSettings() {
  if (SaveFunc()) SaveFunc()();
}

QWidget* TRendererParts::MakeGLPanel(QWidget* Host) {
  // The panel's own context is the test: a display without OpenGL fails the set-up cleanly.
  auto panel = std::make_unique<TGLPanel>(Host);
  // The throw destroys the panel through its unique_ptr, which also takes it off Host; after
  // release() Host owns it as its Qt parent.
  if (!panel->CreateContext()) throw Exception(QStringLiteral("No OpenGL context on this display"));
  return Fill(Host, panel.release(), QStringLiteral("GLPanel"));
}

std::unique_ptr<TDrawing> TRendererParts::MakeGLCanvas(QWidget* Panel) {
  return std::make_unique<TDrawingGLE>(Panel);
}

void TRendererParts::LoadShader(TDrawing& Canvas) {
  auto* gl = dynamic_cast<TDrawingGLE*>(&Canvas);
  const auto fragment = GetLibStrings(QStringLiteral("simple3d_f.glsl"));
  const auto vertex = GetLibStrings(QStringLiteral("simple3d_v.glsl"));
  // Logged, not thrown: the canvas stays in use without this shader. The cast fails for a canvas
  // that is not a TDrawingGLE, such as an injected one.
  if (gl == nullptr || fragment == nullptr || vertex == nullptr) {
    GetLogger()->Log(llError, QStringLiteral("Error loading GLSL shader."));
    return;
  }
  gl->UseShader(fragment->join(QLatin1Char('\n')).toLocal8Bit(),
                vertex->join(QLatin1Char('\n')).toLocal8Bit(), true);
}

QWidget* TRendererParts::MakeSkiaBox(QWidget* Host) {
  return Fill(Host, new TSkPaintBox(Host), QStringLiteral("SKIAPaintBox"));
}

std::unique_ptr<TDrawing> TRendererParts::MakeSkiaCanvas(QWidget* Box) {
  return std::make_unique<TDrawingSKIA>(Box);
}

TRendererGuard::TRendererGuard(THost Host, std::unique_ptr<TRendererParts> Parts)
    : fHost(std::move(Host)), fParts(std::move(Parts)) {}

TRendererGuard::~TRendererGuard() = default;

std::unique_ptr<TDrawing> TRendererGuard::CreateRenderer() {
  TGlobals& g = GlobalSettings();
  // Tested before RenderMode is read, because it changes the mode: after a crash the rmOGL test
  // below fails and the raster canvas is made.
  if (g.GLFailedLastTime) {
    // This run only: the stored choice stays, so the next start tries OpenGL again.
    g.GLFailedLastTime = false;
    g.RenderMode = rmGR32;
    SaveRendererSettings();
    if (fHost.ShowWarning)
      fHost.ShowWarning(GetLanguageHandler()->GetString(
          QStringLiteral("GLFailedLastTime"),
          QStringLiteral("Hardware accelerated OpenGL drawing failed at last run.\rSwitching to Software "
                         "rendering.\rYou can switch back to OpenGL in Settings.")));
  }
  if (g.RenderMode == rmOGL) return CreateOpenGL();
  if (g.RenderMode == rmSKIA) {
    if (auto canvas = CreateSkia()) return canvas;
    return fHost.MakeRaster();
  }
  fControl = fHost.BikeHost;
  return fHost.MakeRaster();
}

std::unique_ptr<TDrawing> TRendererGuard::CreateOpenGL() {
  TGlobals& g = GlobalSettings();
  // Stored before anything touches OpenGL: a crash from here on leaves it set for the next start.
  g.GLFailedLastTime = true;
  SaveRendererSettings();
  std::unique_ptr<TDrawing> canvas;
  try {
    GLError = 0;
    GLErrorIgnore = false;
    fControl = fParts->MakeGLPanel(fHost.BikeHost);
    // Cleared in memory only: the stored flag stays true until the save after the shader step, so
    // a crash while the canvas or the shader is set up also counts.
    g.GLFailedLastTime = false;
    canvas = fParts->MakeGLCanvas(fControl);
    if (auto* gl = dynamic_cast<TDrawingGLE*>(canvas.get()))
      gl->OnContextReady = [redraw = fHost.Redraw] {
        if (redraw) redraw();
      };
    if (!g.GLShaderDisabled) {
      // Set before the attempt and cleared after it, so a throw leaves it true; it is then saved
      // and later set-ups skip the shader.
      g.GLShaderDisabled = true;
      try {
        fParts->LoadShader(*canvas);
        g.GLShaderDisabled = false;
      } catch (const std::exception& e) {
        GetLogger()->Log(e, QStringLiteral("GLSL shader"));
      }
    }
    SaveRendererSettings();
    return canvas;
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("CreateRenderer"));
    GLError = 1;
    // When the panel failed, GLFailedLastTime is still true and is stored so; FrameEnded clears it
    // once a frame has ended.
    SaveRendererSettings();
  }
  // The canvas goes first, as it was made on the panel that FallBackToRaster removes.
  canvas.reset();
  return FallBackToRaster(QStringLiteral("OpenGL set-up failed"));
}

std::unique_ptr<TDrawing> TRendererGuard::CreateSkia() {
  try {
    GetLogger()->Log(llDebug, QStringLiteral("Creating SKIA renderer"));
    fControl = fParts->MakeSkiaBox(fHost.BikeHost);
    auto canvas = fParts->MakeSkiaCanvas(fControl);
    if (canvas == nullptr) throw Exception(QStringLiteral("No Skia canvas"));
    GetLogger()->Log(llDebug, QStringLiteral("SKIA renderer ok"));
    return canvas;
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("CreateRenderer"));
  }
  RemoveControl();
  fControl = fHost.BikeHost;
  GetLogger()->Log(llError, QStringLiteral("Skia set-up failed: drawing with the raster back-end"));
  return nullptr;
}

void TRendererGuard::RemoveControl() {
  if (fControl != nullptr && fControl != fHost.BikeHost) {
    // Hidden at once but deleted later, since a failed frame can lead here while the control is
    // still handling its own event. The raster host is not made here and is not deleted here.
    fControl->hide();
    fControl->deleteLater();
  }
  fControl = nullptr;
}

std::unique_ptr<TDrawing> TRendererGuard::FallBackToRaster(const QString& Why) {
  RemoveControl();
  fControl = fHost.BikeHost;
  GetLogger()->Log(llError, Why + QStringLiteral(": drawing with the raster back-end for this run"));
  return fHost.MakeRaster();
}

bool TRendererGuard::FrameMayDraw(const TDrawing& Canvas) {
  TGlobals& g = GlobalSettings();
  // Until the first frame that reached OpenGL has ended, a crash sends the next start to raster.
  if (!fGLFrameDrawn && Canvas.DrawingEngine() == dtOpenGL && g.RenderMode == rmOGL) {
    g.GLFailedLastTime = true;
    SaveRendererSettings();
  }
  // An error left at 1 by the set-up is taken up once: it goes to 2 here and to 3 in
  // AskForSoftwareRenderer, so the next frame does not queue the question again.
  if (GLError == 1) {
    GLError = 2;
    AskForSoftwareRenderer();
  }
  // After a failure the window draws on the raster back-end.
  return true;
}

void TRendererGuard::FrameEnded(const TDrawing& Canvas) {
  TGlobals& g = GlobalSettings();
  if (const auto* gl = dynamic_cast<const TDrawingGLE*>(&Canvas)) {
    // A frame that ended without a context proves nothing about OpenGL, so the guard stays on for
    // the next one.
    if (gl->GLEngine().HasContext()) fGLFrameDrawn = true;
  }
  if (g.GLFailedLastTime) {
    g.GLFailedLastTime = false;
    SaveRendererSettings();
  }
}

void TRendererGuard::FrameFailed(const TDrawing& Canvas) {
  // Canvas is read here only: TakeCanvas may destroy it when it takes the raster canvas.
  if (Canvas.DrawingEngine() != dtOpenGL || GlobalSettings().RenderMode != rmOGL) return;
  GLError = 1;
  if (fHost.TakeCanvas) fHost.TakeCanvas(FallBackToRaster(QStringLiteral("OpenGL frame failed")));
  GLError = 2;
  AskForSoftwareRenderer();
  // The frame that failed is drawn again on the raster canvas.
  if (fHost.Redraw) fHost.Redraw();
}

void TRendererGuard::AskForSoftwareRenderer() {
  GLError = 3;
  if (!fHost.AddDelayedAction) return;
  fHost.AddDelayedAction(
      QStringLiteral("AskForSoftwareRenderer"),
      [this] {
        // The state is tested again when the action runs, as errors may have been ignored or
        // GLError changed since it was queued.
        if (GLErrorIgnore || GLError != 3) return;
        if (fHost.AskForSoftwareRenderer) {
          fHost.AskForSoftwareRenderer();
          return;
        }
        GetLogger()->Log(llError, QStringLiteral("AskForSoftwareRenderer: OpenGL drawing failed, drawing "
                                                 "with the raster back-end"));
      },
      0);
}
