/*
 * Lets the user shape a shock curve in a graph and keeps that graph, the gradient and the number
 * displays in step with it. The controls change the caller's collection through Values and then
 * call RefreshCurveGraph, which applies the regressive rule and rebuilds what is shown. The
 * resolution is not stored but derived from the spacing of the points whenever it is needed.
 * Values must be set before the form is shown; done() clears it, and without it the editing
 * methods return at once. Loading and pasting share LoadLines, which replaces the curve only after
 * its checks have passed.
 */
#include "dialogs/shock_curve_form.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "appframe/edit_with_buttons.h"
#include "appframe/graph_widget.h"
#include "appframe/input_query.h"
#include "appframe/message_dialogs.h"
#include "appframe/named_widgets.h"
#include "appframe/save_file_dialog.h"
#include "appframe/typed_number.h"
#include "appframe/value_grid_form.h"
#include "dialogs/shock_curve_file.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "projectwindow/graph_content.h"

namespace {

// Falls back to the given default when no language handler is installed.
QString Text(const QString& Key, const QString& Default) {
  const TLanguageHandler* lh = GetLanguageHandler();
  return lh ? lh->GetString(Key, Default) : Default;
}

const QString kFilter = QStringLiteral("CSV/Text Files (*.csv *.txt)");

// A shock curve, not a bike, with the reason it was refused; also in the log.
void ShowLoadError(const QString& Name, const QString& Reason) {
  GetLogger()->Log(llError,
                   QStringLiteral("Shock curve not loaded: ") + Name + QStringLiteral(": ") + Reason);
  // The message shows the bare file name, while the log keeps the name as it was passed in.
  MessageDlg2(FileErrorText(Text(QStringLiteral("ShockCurveLoadError"),
                                 QStringLiteral("The shock curve \"%s\" could not be loaded: %s.")),
                            QFileInfo(Name).fileName(), Reason),
              mtError, MsgDlgButtons({mbOK}));
}

}  // namespace

// Builds the graph before the widget that displays it, then the row of controls, and connects each
// control to the method that does its work. No curve is drawn here, since Values is still null;
// the first drawing comes with showEvent.
TShockCurveForm::TShockCurveForm(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("ShockCurveForm"));
  setWindowTitle(Text(QStringLiteral("ShockChar"), QStringLiteral("Shock characteristics")));
  setMinimumSize(665, 369);
  TGraphDrawOptions options;
  options.Include(goEnableMovePointY1);
  options.Include(goHideLegend);
  fGraph = std::make_unique<TGraphDraw>(
      QStringLiteral("SHKCMP_EDIT"), QStringLiteral("Shock characteristics"), QString(),
      Text(QStringLiteral("Compression"), QStringLiteral("Compression")), false, options);
  auto* layout = new QVBoxLayout(this);
  fImage32 = new TGraphWidget(this);
  fImage32->setObjectName(QStringLiteral("Image32"));
  fImage32->SetGraph(fGraph.get());
  layout->addWidget(fImage32, 1);
  // Dragging alters the points directly. Once the point is released, the refresh applies the
  // regressive rule and brings the gradient and the displays up to date.
  connect(fImage32, &TGraphWidget::PointReleased, this, &TShockCurveForm::RefreshCurveGraph);

  auto* panel = new QWidget(this);
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* label1 =
      new QLabel(Text(QStringLiteral("GraphResolution"), QStringLiteral("Graph resolution")), panel);
  label1->setObjectName(QStringLiteral("Label1"));
  fLabel2 = new QLabel(QStringLiteral("1.0"), panel);
  fLabel2->setObjectName(QStringLiteral("Label2"));
  auto* upDown = new QWidget(panel);
  upDown->setObjectName(QStringLiteral("UpDown1"));
  auto* udLayout = new QVBoxLayout(upDown);
  udLayout->setContentsMargins(0, 0, 0, 0);
  udLayout->setSpacing(0);
  for (bool up : {true, false}) {
    auto* b = new QToolButton(upDown);
    b->setObjectName(up ? QStringLiteral("UpDown1Up") : QStringLiteral("UpDown1Down"));
    b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    SetDesignFixedSize(b, QSize(18, 11));
    udLayout->addWidget(b);
    // The direction is captured by value, so each button keeps its own after the loop has moved
    // on.
    connect(b, &QToolButton::clicked, this, [this, up] { ChangeResolution(up); });
  }
  auto* label4 = new QLabel(Text(QStringLiteral("Stroke"), QStringLiteral("Max.compression")), panel);
  label4->setObjectName(QStringLiteral("Label4"));
  fEWB2 = new TEditWithButtons(panel);
  fEWB2->setObjectName(QStringLiteral("EWB2"));
  fEWB2->SetEditType(etNumeric);
  fEWB2->SetNumMode(nmDefault);
  fEWB2->SetButtons({ewbOK});
  fEWB2->OnClick = [this](TEditButton b) {
    if (b == ewbOK) ApplyMaxCompression();
  };
  fRegressive =
      new QCheckBox(Text(QStringLiteral("AllowRegressive"), QStringLiteral("Allow regressive")), panel);
  fRegressive->setObjectName(QStringLiteral("cbRegressive"));
  connect(fRegressive, &QCheckBox::toggled, this, &TShockCurveForm::RefreshCurveGraph);

  auto* bScale = NamedButton(panel, "bScale", QStringLiteral("Scale"), false);
  connect(bScale, &QPushButton::clicked, this, &TShockCurveForm::Scale);
  QList<QWidget*> presetButtons;
  const struct {
    const char* name;
    TShockPreset preset;
    const char* caption;
  } presets[] = {{"bLinear", spLinear, "Linear"},
                 {"bBiLinear", spBiLinear, "Bi-linear"},
                 {"bTrilinear", spTriLinear, "Tri-linear"},
                 {"bProgressive", spProgressive, "Progressive"},
                 {"bDualAir", spDualAir, "Dual air"}};
  for (const auto& p : presets) {
    auto* b = NamedButton(
        panel, p.name,
        Text(ShockPresetInfo(p.preset).NameKey, QString::fromLatin1(p.caption)) + QStringLiteral("..."),
        false);
    // The preset is copied into the lambda because the table it comes from is local to the
    // constructor and gone by the time of a click.
    connect(b, &QPushButton::clicked, this, [this, preset = p.preset] { ApplyPreset(preset); });
    presetButtons << b;
  }
  // Kept hidden: compound curves have no builder yet.
  NamedButton(panel, "bCompound", QStringLiteral("Compound..."), false)->hide();
  auto* bLoad = NamedButton(
      panel, "bLoad", Text(QStringLiteral("Open"), QStringLiteral("Load")) + QStringLiteral(" (csv)"), false);
  connect(bLoad, &QPushButton::clicked, this, &TShockCurveForm::OpenAFile);
  auto* bPaste = NamedButton(panel, "bPaste", Text(QStringLiteral("Paste"), QStringLiteral("Paste")), false);
  bPaste->setToolTip(bPaste->text());
  connect(bPaste, &QPushButton::clicked, this, &TShockCurveForm::Paste);
  auto* bSave = NamedButton(
      panel, "bSave", Text(QStringLiteral("Save"), QStringLiteral("Save")) + QStringLiteral(" (csv)"), false);
  connect(bSave, &QPushButton::clicked, this, &TShockCurveForm::Save);
  auto* bOK = NamedButton(panel, "bOK", Text(QStringLiteral("OK"), QStringLiteral("OK")), false);
  auto* bCancel =
      NamedButton(panel, "bCancel", Text(QStringLiteral("Cancel"), QStringLiteral("Cancel")), false);
  // Accept and reject both end in done(), where the result decides whether the tick is remembered.
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  bOK->setMinimumWidth(bCancel->sizeHint().width());
  rows->addLayout(ButtonRow({label1, fLabel2, upDown, label4, fEWB2, fRegressive}, {bScale, bSave, bOK}));
  rows->addLayout(ButtonRow(presetButtons << bLoad << bPaste, {bCancel}));
  layout->addWidget(panel);
  resize(900, 520);
}

TShockCurveForm::~TShockCurveForm() {
  // The widget is a child that Qt deletes in the base destructor, after the members of this class,
  // fGraph included, are gone. Taking the graph away first keeps the widget from holding a
  // dangling pointer.
  fImage32->SetGraph(nullptr);
}

void TShockCurveForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  // The graph's texts grow with the monitor's resolution as the form's own do.
  fGraph->FontDPI = CurrentMonitorDPI();
  // Setting the tick would otherwise emit toggled and run a refresh of its own; with the signal
  // blocked, the single refresh below does the drawing.
  const QSignalBlocker block(fRegressive);
  fRegressive->setChecked(GlobalSettings().ShockEditorAllowRegressive);
  RefreshCurveGraph();
}

void TShockCurveForm::DPIChanged(int NewDPI, int OldPPI, float Ratio) {
  TBaseForm::DPIChanged(NewDPI, OldPPI, Ratio);
  // The graph keeps its own copy of the DPI, so it has to be told and redrawn as well.
  fGraph->FontDPI = NewDPI;
  fImage32->Redraw();
}

void TShockCurveForm::done(int r) {
  // The curve belongs to the caller and is set for one showing only. The pointer is dropped
  // together with the graph's groups, since one of them was given the same collection.
  Values = nullptr;
  fGraph->RemoveGraph(nullptr);
  // Left without OK, the editor opens next time with the tick it had.
  if (r == QDialog::Accepted) GlobalSettings().ShockEditorAllowRegressive = fRegressive->isChecked();
  TBaseForm::done(r);
}

// Brings everything shown into line with Values, and is the last step of each edit. It can change
// the curve itself: without the tick, points that break the rising order are removed from Values,
// and ticking the box later does not bring them back.
void TShockCurveForm::RefreshCurveGraph() {
  if (!Values) return;
  Values->CalcBounds(true);
  const bool regressive = fRegressive->isChecked();
  fGraph->SetOption(goMovePointYAscEq, !regressive);
  // Removing points can leave another falling step between the new neighbours, so passes are
  // repeated until none is left. The guard starts at the number of points, so the loop ends even
  // if a pass removes nothing.
  if (!regressive)
    for (int guard = Values->Count(); guard > 0 && HasRegressiveStep(*Values); --guard)
      Values->RemoveRegressiveItems(false);
  // The removal may have taken away an end point or the highest force, and XMax is used for the
  // gradient and the edit below.
  Values->CalcBounds(true);
  fGraph->RemoveGraph(nullptr);
  const QString name = Text(QStringLiteral("ShockChar"), QStringLiteral("Shock characteristics"));
  fGraph->AddGroup(QStringLiteral("SHOCKCURVE"), name, QString(), QStringLiteral("F"), QStringLiteral("[N]"),
                   TGraphStyle::Create(0xFF0000, 2, psSolid, true, true), Values, ggOne);
  // One value serves the gradient's steps and the label, so the resolution shown is the one the
  // gradient is built with.
  const double r = GetResolution(*Values);
  // Kept as a member and refilled, because the graph is handed a plain pointer to it.
  if (!fGradValues) fGradValues = std::make_unique<TRealCollection>(100);
  fGradValues->Clear();
  // A gradient needs two points; with fewer, the collection stays empty after the Clear above.
  if (Values->Count() >= 2) Values->CreateGradient(*fGradValues, 0, Values->XMax(), r, r);
  fGradValues->SetInterpolateMode(imLinear);
  const QString grad = Text(QStringLiteral("gradient"), QStringLiteral("gradient"));
  // The compression is shown in the user's length unit, and the gradient, N per mm in its table,
  // per that unit: each caption names the unit its numbers are in.
  const QString unit = GraphLengthUnit();
  fGraph->XAxle =
      Text(QStringLiteral("Compression"), QStringLiteral("Compression")) + QStringLiteral(" [") + unit + ']';
  fGraph->AddGroup(
      QStringLiteral("SHOCKCURVE_GRAD"), grad, QString(), grad, QStringLiteral("[N/") + unit + ']',
      TGraphStyle::Create(0x0000FF, 1, psSolid, true, true).SetNumModeY(nmDefaultSpec1).SetYMinRange(0.3),
      fGradValues.get(), ggTwo);
  fLabel2->setText(LengthToStr(false, false, r));
  // Shows the curve's real end after each change, so a typed maximum that was rounded to whole
  // steps appears as rounded. An empty curve shows 0.
  fEWB2->SetValue(Values->Count() > 0 ? Values->XMax() : 0);
  fImage32->Redraw();
}

void TShockCurveForm::ChangeResolution(bool Up) {
  if (!Values) return;
  // The current step is read back from the curve. In mm, a mean spacing of 4.8 snaps to 5, so up
  // gives 10 and down gives 2; at 20, up stays at 20.
  ResampleShockCurve(*Values, StepResolution(GetResolution(*Values), Up));
  RefreshCurveGraph();
}

void TShockCurveForm::ApplyMaxCompression() {
  if (!Values) return;
  // Refused before anything is built: a stroke of a million mm would be a million points.
  const TTypedNumber v =
      ReadTypedNumber(Text(QStringLiteral("Stroke"), QStringLiteral("Max.compression")), fEWB2->Text(),
                      nmDefault, kMinShockCompression, kShockCurveMaxCompression);
  // A refused entry returns without a refresh, so the typed text stays in the edit to be corrected
  // and the curve is unchanged.
  if (!v.OK) {
    MessageDlg2(v.Message, mtError, MsgDlgButtons({mbOK}));
    return;
  }
  // The end is rounded to whole steps of the current resolution: 123 mm at a step of 5 becomes
  // 125.
  SetMaxCompression(*Values, v.Value, GetResolution(*Values));
  RefreshCurveGraph();
}

void TShockCurveForm::Scale() {
  if (!Values) return;
  double factor = 1;
  if (!InputQueryFloat(Text(QStringLiteral("EnterScaleFactor"), QStringLiteral("Enter scale factor")),
                       Text(QStringLiteral("ScaleFactor2"), QStringLiteral("Scale factor")), factor, 1e-6,
                       1000000))
    return;
  // The limits of the query keep the factor positive, so scaling cannot turn a rising curve into a
  // falling one. The compressions are not touched.
  Values->ScaleY(factor);
  RefreshCurveGraph();
}

void TShockCurveForm::ApplyPreset(TShockPreset Preset) {
  if (!Values) return;
  const TShockPresetInfo& info = ShockPresetInfo(Preset);
  auto dialog = NewValueGridForm(this);
  // The current curve supplies the maximum compression that the dialog offers, so a preset starts
  // from the stroke already set.
  dialog->ProcessDescr(Text(info.NameKey, info.NameKey), ShockPresetDescr(Preset, *Values), info.Rules,
                       &SettingsIni(), info.Section);
  // Any result other than 1 leaves both the stored values and the curve as they were.
  if (dialog->Execute() != 1) return;
  dialog->SaveValuesToRegistry(SettingsIni(), info.Section);
  // The resolution is worked out before the call starts to fill the curve, so the new curve takes
  // over the step of the old one.
  BuildShockPreset(Preset, dialog->Values(), GetResolution(*Values), *Values);
  RefreshCurveGraph();
}

// Checks the lines in a local curve and touches Values only when it parsed, lies in range and, if
// it has falling forces, was accepted by the user. Both callers make sure that Values is set and
// DataLoaded is false beforehand; it becomes true only on replacement.
void TShockCurveForm::LoadLines(const QStringList& Lines, const QString& Name) {
  TRealCollection curve(100);
  QString rangeError;
  if (!ParseShockCurveLines(Lines, curve)) {
    ShowLoadError(Name,
                  QStringLiteral("it holds no curve; each line must hold two numbers, the compression in "
                                 "mm and the force in N"));
  } else if (rangeError = ShockCurveRangeError(curve); !rangeError.isEmpty()) {
    ShowLoadError(Name, rangeError);
  } else if (!HasRegressiveStep(curve) ||
             MessageDlg2(Text(QStringLiteral("regressivecurveaccept"),
                              QStringLiteral("Data has regressive values, continue?")),
                         mtConfirmation, MsgDlgButtons({mbYes, mbCancel}), 0, 0, false, nullptr, QString(),
                         QStringLiteral("regressivecurveaccept")) == mrYes) {
    // The tick must be set before the refresh at the end, which would otherwise strip the falling
    // points the user has just accepted. Changing it also triggers a refresh at once, still with
    // the old curve.
    if (HasRegressiveStep(curve)) fRegressive->setChecked(true);
    // A loaded curve starts at the editor's standard step, whatever spacing the file had.
    PrepareLoadedShockCurve(curve, StartResolution());
    // The content is assigned and the pointer kept, because the caller holds this very collection.
    Values->Assign(curve);
    DataLoaded = true;
  }
  RefreshCurveGraph();
}

bool TShockCurveForm::OpenAFile() {
  // Cleared first, so that a cancelled or failed load does not report the success of an earlier
  // one.
  DataLoaded = false;
  if (!Values) return false;
  if (fOpenDir.isEmpty()) fOpenDir = GlobalSettings().OpenDir;
  const QString name =
      AskOpenFileName ? AskOpenFileName() : QFileDialog::getOpenFileName(this, QString(), fOpenDir, kFilter);
  if (name.isEmpty()) return false;
  // Remembered before the file is read, so the next dialog opens in this folder even if the load
  // fails. The global folder is only the starting value.
  fOpenDir = QFileInfo(name).absolutePath();
  QStringList lines;
  QString error;
  if (!ReadShockCurveLines(name, lines, error)) {
    ShowLoadError(name, error);
    RefreshCurveGraph();
    return false;
  }
  LoadLines(lines, name);
  return DataLoaded;
}

void TShockCurveForm::Paste() {
  DataLoaded = false;
  if (!Values) return;
  // The button's caption takes the place of a file name in the error message.
  LoadLines(ShockCurveClipboardLines(QGuiApplication::clipboard()->text()),
            Text(QStringLiteral("Paste"), QStringLiteral("Paste")));
}

void TShockCurveForm::Save() {
  if (!Values) return;
  const QString name = AskSaveFileName ? AskSaveFileName()
                                       : ExecSaveDialog(this, QStringLiteral("SaveDialog1"),
                                                        GlobalSettings().OpenDir, QString(), {kFilter});
  if (name.isEmpty()) return;
  QString error;
  // What is written are samples at the current resolution, not the stored points, so a gap left by
  // removed points is filled from the curve. Values keeps its points.
  if (!WriteShockCurveFile(name, ShockCurveSaveLines(*Values, GetResolution(*Values)), error))
    MessageDlg2(error, mtError, MsgDlgButtons({mbOK}));
}
