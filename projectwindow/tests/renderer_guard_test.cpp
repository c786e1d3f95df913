// The back-end choice and the OpenGL crash guards with parts that fail at a chosen step: what the
// settings store holds at that moment and afterwards, which canvas the window gets, and that a
// window whose OpenGL set-up failed still draws its bike.

#include "projectwindow/renderer_factory.h"
#include "projectwindow/renderer_question.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "drawing/drawing_gr32.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "projectwindow/project_window.h"
#include "bikepicture/tests/sample_bikes.h"
#include "projectwindow/tests/shown_window.h"

namespace {

// The two guard flags as the settings-save hook last copied them, so what the next start would
// read back.
struct TStored {
  bool FailedLastTime = false;
  bool ShaderDisabled = false;
};

// The set-up steps in the order the guard reaches them; None lets all three succeed.
enum class TStep { None, Panel, Canvas, Shader };

// Stands for the OpenGL canvas without a context.
class TFakeGLCanvas : public TDrawing {
 public:
  // The tests tell OpenGL from the raster fallback by this value alone, so no context is needed.
  TDrawingEngineType DrawingEngine() const override { return dtOpenGL; }
};

// An OpenGL canvas whose frames fail.
class TFailingGLCanvas : public TFakeGLCanvas {
 public:
  // Set-up succeeds with this canvas, so the failure first comes while a frame is being drawn.
  void BeginDrawing(bool, QImage*) override { throw Exception(QStringLiteral("context lost")); }
};

class TFailingParts : public TRendererParts {
 public:
  TFailingParts(TStep failAt, TStored& store, std::vector<TStored>& seen)
      : fFailAt(failAt), fStore(store), fSeen(seen) {}
  // Copies the store before it can throw, so the failing step is recorded too. With failAt Canvas,
  // fSeen ends with two entries, Panel and Canvas, each showing what would be on record had the
  // program died there.
  template <class F>
  auto Step(TStep s, F make) {
    fSeen.push_back(fStore);
    if (s == fFailAt) throw Exception(QStringLiteral("failed on purpose"));
    return make();
  }
  QWidget* MakeGLPanel(QWidget* Host) override {
    return Step(TStep::Panel, [&] { return new QWidget(Host); });
  }
  std::unique_ptr<TDrawing> MakeGLCanvas(QWidget*) override {
    return Step(TStep::Canvas, [this] {
      return FailingFrames ? std::unique_ptr<TDrawing>(std::make_unique<TFailingGLCanvas>())
                           : std::unique_ptr<TDrawing>(std::make_unique<TFakeGLCanvas>());
    });
  }
  bool FailingFrames = false;
  void LoadShader(TDrawing&) override {
    // Counted before the step can throw, so a failed load counts as well.
    ++ShaderLoads;
    Step(TStep::Shader, [] { return 0; });
  }
  int ShaderLoads = 0;

 private:
  TStep fFailAt;
  // Both references point into the fixture, so a guard or window holding these parts must be gone
  // before the fixture is.
  TStored& fStore;
  std::vector<TStored>& fSeen;
};

class RendererGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = GlobalSettings();
    GlobalSettings().RenderMode = rmOGL;
    GlobalSettings().RenderModeSetting = rmOGL;
    GlobalSettings().GLFailedLastTime = false;
    GlobalSettings().GLShaderDisabled = false;
    // The store changes only when the code under test saves: setting a flag in GlobalSettings
    // without a save leaves it as it was. That is how the tests tell a flag on record from one
    // held only in memory.
    SetRendererSaveSettingsFunc([this] {
      store = {GlobalSettings().GLFailedLastTime, GlobalSettings().GLShaderDisabled};
      ++saves;
    });
    host.BikeHost = &bikeHost;
    // The raster canvas is given pointers to picture and bikeHost. Both are declared before
    // canvas, so canvas is destroyed first.
    host.MakeRaster = [this] { return std::make_unique<TDrawingGR32>(&picture, &bikeHost); };
    // Replacing the canvas destroys the old one, so a reference to it taken before FrameFailed
    // must not be used afterwards.
    host.TakeCanvas = [this](std::unique_ptr<TDrawing> c) { canvas = std::move(c); };
    // Runs the action at once, whatever its delay, so its effects show as soon as the call that
    // queued it returns; the name is kept for counting.
    host.AddDelayedAction = [this](const QString& n, std::function<void()> p, int) {
      actions.push_back(n);
      p();
    };
    host.ShowWarning = [this](const QString& t) { warnings.push_back(t); };
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to go before the fixture does.
    SetRendererSaveSettingsFunc(nullptr);
    GlobalSettings() = saved;
  }
  std::unique_ptr<TRendererGuard> Guard(TStep failAt) {
    auto parts = std::make_unique<TFailingParts>(failAt, store, seen);
    // Moving the unique_ptr leaves the object where it is; the pointer holds only as long as the
    // guard keeps its parts.
    lastParts = parts.get();
    return std::make_unique<TRendererGuard>(host, std::move(parts));
  }

  TGlobals saved;
  TStored store;
  std::vector<TStored> seen;
  int saves = 0;
  QWidget bikeHost;
  QImage picture;
  TRendererGuard::THost host;
  std::unique_ptr<TDrawing> canvas;
  std::vector<QString> actions;
  std::vector<QString> warnings;
  TFailingParts* lastParts = nullptr;
};

TEST_F(RendererGuard, EachFailingStepLeavesTheStoreAndTheCanvasAsTheNextStartNeedsThem) {
  struct Case {
    TStep failAt;
    size_t steps;   // steps reached, the failing one included
    TStored after;  // the store once the set-up is over
    TDrawingEngineType engine;
    int glError;
  };
  // A panel failure leaves the failure flag on record, while a canvas failure clears it; both fall
  // back to raster with GLError 1. A shader failure costs only the shader: all three steps are
  // reached, the store ends as {false, true} and the canvas stays OpenGL.
  const Case cases[] = {
      {TStep::None, 3, {false, false}, dtOpenGL, 0},
      {TStep::Panel, 1, {true, false}, dtGR32, 1},
      {TStep::Canvas, 2, {false, false}, dtGR32, 1},
      {TStep::Shader, 3, {false, true}, dtOpenGL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failAt));
    // A case must not inherit flags from the one before: with GLFailedLastTime still true, as the
    // panel case saves it, the next guard would run no step at all.
    GlobalSettings().GLFailedLastTime = false;
    GlobalSettings().GLShaderDisabled = false;
    seen.clear();
    auto guard = Guard(c.failAt);
    canvas = guard->CreateRenderer();
    ASSERT_EQ(seen.size(), c.steps);
    // Whatever step runs, the store says that OpenGL is being set up.
    for (const TStored& s : seen) EXPECT_TRUE(s.FailedLastTime);
    EXPECT_EQ(store.FailedLastTime, c.after.FailedLastTime);
    EXPECT_EQ(store.ShaderDisabled, c.after.ShaderDisabled);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->DrawingEngine(), c.engine);
    EXPECT_EQ(guard->GLError, c.glError);
    EXPECT_EQ(GlobalSettings().RenderModeSetting, rmOGL);
  }
}

TEST_F(RendererGuard, ShaderStaysOffOnceItFailed) {
  GlobalSettings().GLShaderDisabled = true;
  auto guard = Guard(TStep::None);
  canvas = guard->CreateRenderer();
  EXPECT_EQ(lastParts->ShaderLoads, 0);
  EXPECT_EQ(canvas->DrawingEngine(), dtOpenGL);
  // A save writes both flags, so those made during set-up must carry this one along, or the next
  // start would load the shader again.
  EXPECT_TRUE(store.ShaderDisabled);
}

TEST_F(RendererGuard, FailureAtTheLastStartDrawsOnRasterThisRunOnly) {
  GlobalSettings().GLFailedLastTime = true;
  auto guard = Guard(TStep::None);
  canvas = guard->CreateRenderer();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(canvas->DrawingEngine(), dtGR32);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(
      warnings[0].startsWith(QStringLiteral("Hardware accelerated OpenGL drawing failed at last run.")));
  // The cleared flag and the untouched RenderModeSetting let the next start try OpenGL again; only
  // RenderMode turns to raster.
  EXPECT_FALSE(store.FailedLastTime);
  EXPECT_EQ(GlobalSettings().RenderMode, rmGR32);
  EXPECT_EQ(GlobalSettings().RenderModeSetting, rmOGL);
  // No OpenGL frame guard on the raster canvas.
  EXPECT_TRUE(guard->FrameMayDraw(*canvas));
  EXPECT_FALSE(store.FailedLastTime);
}

TEST_F(RendererGuard, FirstOpenGLFrameIsGuardedAndAFailedFrameFallsBackOnce) {
  auto guard = Guard(TStep::None);
  canvas = guard->CreateRenderer();
  ASSERT_TRUE(guard->FrameMayDraw(*canvas));
  // The flag is on record from FrameMayDraw until FrameEnded, so a crash inside the first frame
  // would be known at the next start.
  EXPECT_TRUE(store.FailedLastTime);
  guard->FrameEnded(*canvas);
  EXPECT_FALSE(store.FailedLastTime);

  guard->FrameFailed(*canvas);
  EXPECT_EQ(canvas->DrawingEngine(), dtGR32);
  EXPECT_EQ(guard->GLError, 3);
  EXPECT_EQ(actions, std::vector<QString>{QStringLiteral("AskForSoftwareRenderer")});
  // The raster canvas draws on, and the question is not queued again.
  EXPECT_TRUE(guard->FrameMayDraw(*canvas));
  // Here canvas is already the raster one that TakeCanvas stored.
  guard->FrameFailed(*canvas);
  EXPECT_EQ(actions.size(), 1u);
  EXPECT_EQ(GlobalSettings().RenderModeSetting, rmOGL);
}

TEST_F(RendererGuard, SetUpFailureQueuesTheQuestionAtTheFirstFrame) {
  auto guard = Guard(TStep::Canvas);
  canvas = guard->CreateRenderer();
  EXPECT_TRUE(actions.empty());
  EXPECT_TRUE(guard->FrameMayDraw(*canvas));
  EXPECT_EQ(actions.size(), 1u);
  // CreateRenderer only noted the failure as 1; the first frame queues the question, which this
  // host runs at once, and that leaves 3.
  EXPECT_EQ(guard->GLError, 3);
}

int DarkSamples(const QImage& p) {
  int dark = 0;
  // Looks at every fourth pixel both ways, so one sample stands for 16 pixels, and the limit of 20
  // used below for about 320 dark ones. An empty image gives 0.
  for (int y = 0; y < p.height(); y += 4)
    for (int x = 0; x < p.width(); x += 4) dark += qGray(p.pixel(x, y)) < 100;
  return dark;
}

TEST_F(RendererGuard, WindowWhoseOpenGLSetUpOrFrameFailsStillDrawsItsBike) {
  projectwindowtests::InitBikeModel();
  // The question after the failure: "Ignore".
  int asked = 0;
  SetRendererQuestionDialog([&asked](const QString&, const QString&) {
    ++asked;
    return 1;
  });
  for (const bool failingFrames : {false, true}) {
    SCOPED_TRACE(failingFrames);
    // The first pass fails while the canvas is made, the second only in BeginDrawing, so both ways
    // into the fallback are tried on a real window.
    SetRendererPartsFactory([this, failingFrames] {
      auto parts = std::make_unique<TFailingParts>(failingFrames ? TStep::None : TStep::Canvas, store, seen);
      parts->FailingFrames = failingFrames;
      return parts;
    });
    TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().first());
    SetRendererPartsFactory(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(projectwindowtests::WaitUntil([w] { return DarkSamples(w->BikePicture()) > 20; }));
    // The stored choice stays OpenGL, and no crash is left on record for the next start.
    EXPECT_EQ(GlobalSettings().RenderModeSetting, rmOGL);
    EXPECT_FALSE(store.FailedLastTime);
    // Asked once; after "Ignore" a further failure asks nothing.
    EXPECT_TRUE(projectwindowtests::WaitUntil([&asked] { return asked == 1; }));
    // Counting from zero and calling directly shows that the window itself remembers the answer.
    asked = 0;
    w->AskForSoftwareRenderer();
    EXPECT_EQ(asked, 0);
    delete w;
  }
  // The dialog captures the local counter, so it is removed before that goes out of scope.
  SetRendererQuestionDialog(nullptr);
}

}  // namespace
