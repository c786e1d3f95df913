#pragma once
// The bike drawing back-end of a project window, chosen by the render-mode setting, with the
// OpenGL crash guards: the stored flag GLFailedLastTime brackets the OpenGL set-up and the first
// OpenGL frame, so that a crash there makes the next start draw on the raster back-end, and
// GLShaderDisabled brackets the fill shader's set-up. A failed set-up or a failed OpenGL frame
// leaves the window drawing on the raster back-end for this run; the stored choice is unchanged.

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TDrawing;

// Makes the controls and canvases of the back-ends; tests inject parts that fail at a chosen step.
class TRendererParts {
 public:
  virtual ~TRendererParts() = default;
  // The OpenGL panel, filling Host.
  virtual QWidget* MakeGLPanel(QWidget* Host);
  virtual std::unique_ptr<TDrawing> MakeGLCanvas(QWidget* Panel);
  // Hands the fill shader's texts from the icon library to the OpenGL canvas.
  virtual void LoadShader(TDrawing& Canvas);
  // The Skia paint box, filling Host, and its canvas.
  virtual QWidget* MakeSkiaBox(QWidget* Host);
  virtual std::unique_ptr<TDrawing> MakeSkiaCanvas(QWidget* Box);
};

class TRendererGuard {
 public:
  struct THost {
    QWidget* BikeHost = nullptr;  // the control the raster back-end draws on; others go inside
    std::function<std::unique_ptr<TDrawing>()> MakeRaster;
    // Takes a new canvas (set its mouse handlers); called when the window falls back to raster.
    std::function<void(std::unique_ptr<TDrawing>)> TakeCanvas;
    // Asks for a frame, once the OpenGL context exists.
    std::function<void()> Redraw;
    std::function<void(const QString& Name, std::function<void()> Proc, int DelayMs)> AddDelayedAction;
    std::function<void(const QString& Text)> ShowWarning;
    // The question that offers software drawing; without it the failure is only logged.
    std::function<void()> AskForSoftwareRenderer;
  };

  TRendererGuard(THost Host, std::unique_ptr<TRendererParts> Parts);
  ~TRendererGuard();
  TRendererGuard(const TRendererGuard&) = delete;
  TRendererGuard& operator=(const TRendererGuard&) = delete;

  std::unique_ptr<TDrawing> CreateRenderer();
  // Before a screen frame on Canvas: the first-frame guard; false when the frame must not be drawn.
  bool FrameMayDraw(const TDrawing& Canvas);
  // After every screen frame, also a failed one.
  void FrameEnded(const TDrawing& Canvas);
  // A screen frame raised on Canvas.
  void FrameFailed(const TDrawing& Canvas);
  void AskForSoftwareRenderer();

  // 0 none, 1 an error happened, 2 noticed by a frame request, 3 question queued, 4 showing.
  int GLError = 0;
  bool GLErrorIgnore = false;
  // The control that shows the picture: the panel, the paint box or the raster host.
  QWidget* Control() const { return fControl; }

 private:
  std::unique_ptr<TDrawing> CreateOpenGL();
  std::unique_ptr<TDrawing> CreateSkia();
  std::unique_ptr<TDrawing> FallBackToRaster(const QString& Why);
  void RemoveControl();

  THost fHost;
  std::unique_ptr<TRendererParts> fParts;
  QWidget* fControl = nullptr;
  bool fGLFrameDrawn = false;
};

// The parts the next project window uses; none: the real ones. For tests.
void SetRendererPartsFactory(std::function<std::unique_ptr<TRendererParts>()> Factory);
std::unique_ptr<TRendererParts> MakeRendererParts();

// How the settings are written at once (the main window's SaveSettings); none: not written.
void SetRendererSaveSettingsFunc(std::function<void()> Func);
void SaveRendererSettings();
