#pragma once
// The shock curve editor: the force of a custom shock over its compression, shaped by dragging
// points, by five presets, by scaling, resampling and cutting, loaded from and saved to the
// shock-curve file or pasted. The caller sets Values (a copy it may throw away) and shows the form
// modally; the curve is changed in place whatever the result.

#include <functional>
#include <memory>

#include "appframe/base_form.h"
#include "dialogs/shock_curve_edit.h"
#include "drawing/graph_draw.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TEditWithButtons;
class TGraphWidget;

class TShockCurveForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TShockCurveForm(QWidget* parent = nullptr);
  ~TShockCurveForm() override;

  // The curve being edited; not owned, set for one showing.
  TRealCollection* Values = nullptr;
  TGraphDraw& Graph() { return *fGraph; }
  const TRealCollection* GradValues() const { return fGradValues.get(); }
  bool DataLoaded = false;

  // The file dialogs; tests answer them. An empty name is a cancelled dialog.
  std::function<QString()> AskOpenFileName;
  std::function<QString()> AskSaveFileName;

  // Loads a file into Values as the load button does; true when the curve was replaced.
  bool OpenAFile();
  // The steps of the editor, as its controls run them.
  void RefreshCurveGraph();
  void ApplyPreset(TShockPreset Preset);
  void ChangeResolution(bool Up);
  void ApplyMaxCompression();
  void Scale();
  void Paste();
  void Save();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  void DPIChanged(int NewDPI, int OldPPI, float Ratio) override;

 private:
  void LoadLines(const QStringList& Lines, const QString& Name);

  std::unique_ptr<TGraphDraw> fGraph;
  std::unique_ptr<TRealCollection> fGradValues;
  TGraphWidget* fImage32 = nullptr;
  QLabel* fLabel2 = nullptr;
  TEditWithButtons* fEWB2 = nullptr;
  QCheckBox* fRegressive = nullptr;
  QString fOpenDir;
};
