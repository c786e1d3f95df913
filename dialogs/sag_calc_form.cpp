/*
 * Works out the shock setting a bike needs for a chosen sag, and the sag the entered setting
 * gives. ShowModal has FormShow load the bike's values into the edits; after that typing, arrow
 * clicks and the weight slider lead to CalcSag, which checks the input, moves the window to the
 * sag positions, derives the target wheel load and shows the result. SaveResults checks again and
 * writes to the bike, through the window's undo if there is a window. Bike must be set before
 * showing, while Wnd may be null. UpdateEnabled is shared by these steps and keeps changes made by
 * the form itself from starting another calculation.
 */
#include "dialogs/sag_calc_form.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "appframe/picture_provider.h"
#include "appframe/typed_number.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/typed_units.h"
#include "bikemodel/value_ranges.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/up_down.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "geometry/display_units.h"
#include "geometry/tolerance.h"
#include "projectwindow/project_window.h"

namespace {

int Rounded(double x) {
  return static_cast<int>(RoundEven(x));
}

QString UnitCaption(const QString& Key, const QString& Unit) {
  return QStringLiteral("%1 [%2]").arg(DlgText(Key), Unit);
}

QString Fixed(double x, int decimals) {
  return QString::number(x, 'f', decimals);
}

// A weight in the unit shown, or in kg or lbs where it names one, as the edit grid reads it.
TNumReading WeightReading(const QString& Text) {
  const TWeightReading w = ReadWeight(Text);
  return {w.Value, w.OK, w.Reason};
}

// A plain number, which may also name the unit shown beside it ("250 lbs/in").
TNumberReader ShownUnitReader(const QLabel* Unit) {
  // The label is read at every call and not when the reader is made, so the reader follows a later
  // change of the unit text. It keeps the bare pointer, so the label has to live as long as the
  // edit that uses it. With "lbs/in" in the label, "250 LBS/IN" gives 250; text with another unit
  // goes on to ReadNumber.
  return [Unit](const QString& Text) {
    double v = 0;
    QString unit;
    if (SplitNumberAndUnit(Text, v, unit) && !unit.isEmpty() && std::isfinite(v) &&
        unit.compare(Unit->text().trimmed(), Qt::CaseInsensitive) == 0)
      return TNumReading{v, true, {}};
    return ReadNumber(Text, nmFloat);
  };
}

// The ranges of the typed values, in the user's units: the weights as the edit grid takes them, in
// the weight unit shown; the sags as far as a bike keeps them (0.9 at most); rates and pressures as
// the shock curve presets take them; the preload up to 100 mm, more than any shock's stroke.
constexpr double kRearSagMin = 0.01, kFrontSagMin = 0, kSagMax = 0.9;
constexpr double kRateMin = 1, kRateMax = 10000;
constexpr double kPressureMin = 1, kNegPressureMin = 0, kPressureMax = 1000;
constexpr double kPreloadMax = 100;

}  // namespace

// Creates and connects the widgets but leaves captions, units and values empty; FormShow fills
// them, because they depend on the bike, the language and the units at that time.
TSagCalcForm::TSagCalcForm(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("SagCalcForm"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout;
  auto* main = new QVBoxLayout(this);
  // Ties the dialog to its size hint, so it grows and shrinks when rows or the problem line are
  // shown or hidden.
  main->setSizeConstraint(QLayout::SetFixedSize);
  main->addLayout(grid);
  auto row = [&](TRow& r, const char* name, int min, int max) {
    r = AddRow(name, min, max);
    // An empty grid already counts one row, so the first fields land in row 1 and later calls
    // append below.
    const int n = grid->rowCount();
    grid->addWidget(r.Label, n, 0);
    grid->addWidget(r.Edit, n, 1);
    grid->addWidget(r.UpDown, n, 2);
    grid->addWidget(r.Unit, n, 3);
  };
  // The weights' arrows get their range in the weight unit shown (FormShow).
  row(fRider, "RiderWeight", 0, 0);
  row(fSprung, "SprungWeight", 0, 0);

  Label1 = new QLabel(this);
  cbAutoWD = new QCheckBox(this);
  cbAutoWD->setObjectName(QStringLiteral("cbAutoWD"));
  bRWD = new QToolButton(this);
  bRWD->setObjectName(QStringLiteral("bRWD"));
  tbWD = new QSlider(Qt::Horizontal, this);
  tbWD->setObjectName(QStringLiteral("tbWD"));
  tbWD->setRange(0, 100);
  tbWD->setPageStep(5);
  tbWD->setTickInterval(5);
  tbWD->setTickPosition(QSlider::TicksBelow);
  // The slider holds the front share in percent: 35 means 65% rear and 35% front. It is set before
  // the signals are connected, so it starts no calculation.
  tbWD->setValue(35);
  bFWD = new QToolButton(this);
  bFWD->setObjectName(QStringLiteral("bFWD"));
  Label14 = new QLabel(this);
  Label14->setObjectName(QStringLiteral("Label14"));
  int n = grid->rowCount();
  grid->addWidget(Label1, n, 0);
  grid->addWidget(cbAutoWD, n, 1, 1, 3);
  auto* wd = new QHBoxLayout;
  wd->addWidget(bRWD);
  wd->addWidget(tbWD, 1);
  wd->addWidget(bFWD);
  grid->addLayout(wd, n + 1, 0, 1, 3);
  grid->addWidget(Label14, n + 1, 3);

  row(fForce, "Force", 1, 10000);
  // The force row is hidden but still used: UpdateTargetForce writes the wheel load into its edit
  // and CalcSag reads it from there.
  for (QWidget* w : {static_cast<QWidget*>(fForce.Label), static_cast<QWidget*>(fForce.Edit),
                     static_cast<QWidget*>(fForce.UpDown), static_cast<QWidget*>(fForce.Unit)})
    w->hide();
  row(fSagR, "SagR", 1, 100);
  row(fSagF, "SagF", 0, 100);
  row(fRate1, "Rate1", 1, 10000);
  row(fRate2, "Rate2", 0, 10000);
  // In percent mode the edit's value is a fraction, 0.25 for 25%, while the arrows count whole
  // percents.
  fSagR.Edit->SetMode(nmPercent);
  fSagF.Edit->SetMode(nmPercent);
  fRider.Edit->SetReader(WeightReading);
  fSprung.Edit->SetReader(WeightReading);
  // The second rate field gets its reader in FillRates, since it holds a pressure or a length
  // depending on the shock type.
  fRate1.Edit->SetReader(ShownUnitReader(fRate1.Unit));

  QFont bold = font();
  bold.setBold(true);
  lbRSC = new QLabel(this);
  lbRS = new QLabel(this);
  lbRS->setObjectName(QStringLiteral("lbRS"));
  lbSRC = new QLabel(this);
  lbSR = new QLabel(this);
  lbSR->setObjectName(QStringLiteral("lbSR"));
  lbSRUnit = new QLabel(this);
  lbSRUnit->setObjectName(QStringLiteral("lbSRUnit"));
  lbRS->setFont(bold);
  lbSR->setFont(bold);
  n = grid->rowCount();
  grid->addWidget(lbRSC, n, 0);
  grid->addWidget(lbRS, n, 1);
  grid->addWidget(lbSRC, n + 1, 0);
  grid->addWidget(lbSR, n + 1, 1);
  grid->addWidget(lbSRUnit, n + 1, 3);
  lbProblem = new QLabel(this);
  lbProblem->setObjectName(QStringLiteral("lbProblem"));
  lbProblem->setWordWrap(true);
  lbProblem->setStyleSheet(QStringLiteral("color: #C00000"));
  lbProblem->hide();
  grid->addWidget(lbProblem, n + 2, 0, 1, 4);

  auto* buttons = new QHBoxLayout;
  bSaveResults = new QPushButton(this);
  bSaveResults->setObjectName(QStringLiteral("bSaveResults"));
  bCancel = new QPushButton(this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  buttons->addStretch(1);
  buttons->addWidget(bSaveResults);
  buttons->addWidget(bCancel);
  main->addLayout(buttons);

  connect(bSaveResults, &QPushButton::clicked, this, &TSagCalcForm::SaveResults);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbAutoWD, &QCheckBox::toggled, this, [this] { CalcSag(); });
  // The label follows every change of the slider, but a calculation is started only between the
  // end of FormShow and the close of the dialog.
  connect(tbWD, &QSlider::valueChanged, this, [this] {
    UpdateWDLabel();
    if (fShowing) CalcSag();
  });
  // At the ends of the range the slider clamps the value, and an unchanged value sends no signal.
  connect(bRWD, &QToolButton::clicked, this, [this] { tbWD->setValue(tbWD->value() - 1); });
  connect(bFWD, &QToolButton::clicked, this, [this] { tbWD->setValue(tbWD->value() + 1); });
  UpdateWDLabel();
}

// Makes the four widgets of a row and connects them; placing them in the grid is left to the
// caller.
TSagCalcForm::TRow TSagCalcForm::AddRow(const char* Name, int Min, int Max) {
  TRow r;
  const QString name = QString::fromLatin1(Name);
  r.Label = new QLabel(this);
  r.Edit = new TInchEdit(this);
  r.Edit->setObjectName(QStringLiteral("e") + name);
  r.Edit->SetMode(nmFloat);
  r.UpDown = new TUpDown(this);
  r.UpDown->setObjectName(QStringLiteral("ud") + name);
  r.UpDown->SetRange(Min, Max);
  r.Unit = new QLabel(this);
  // Typing recalculates once the key is up; a click of the arrows moves the value one step.
  connect(r.Edit, &TInchEdit::KeyUp, this, [this] { CalcSag(); });
  // The row is found by its arrows at click time. A pointer to the local r would dangle, because
  // the caller copies r into a member after this returns.
  connect(r.UpDown, &TUpDown::Clicked, this, [this, u = r.UpDown] {
    for (const TRow* row : {&fRider, &fSprung, &fForce, &fSagR, &fSagF, &fRate1, &fRate2})
      if (row->UpDown == u) UpDownClicked(*row);
  });
  return r;
}

// Runs at each successful FormShow, so a changed language or weight unit appears the next time the
// dialog opens.
void TSagCalcForm::SetTexts() {
  setWindowTitle(DlgText(QStringLiteral("SagCalculation")));
  fRider.Label->setText(UnitCaption(QStringLiteral("RiderWeight"), GetWeightUnitText()));
  fSprung.Label->setText(UnitCaption(QStringLiteral("BikeSprungWeight"), GetWeightUnitText()));
  Label1->setText(DlgText(QStringLiteral("WeightDistribution")));
  cbAutoWD->setText(DlgText(QStringLiteral("Auto (use Center of Gravity)")));
  bRWD->setText(DlgText(QStringLiteral("_R")).trimmed());
  bFWD->setText(DlgText(QStringLiteral("_F")).trimmed());
  fForce.Label->setText(UnitCaption(QStringLiteral("Force"), QStringLiteral("N")));
  fSagR.Label->setText(DlgText2(QStringLiteral("Shock"), QStringLiteral("Sag")));
  fSagF.Label->setText(DlgText(QStringLiteral("SagPctFront")));
  lbRSC->setText(DlgText(QStringLiteral("ResultSag")));
  bSaveResults->setText(GetLanguageHandler()->GetSentence(QStringLiteral("Save")));
  if (const QImage icon = GetLibPicture(QStringLiteral("Save")); !icon.isNull())
    bSaveResults->setIcon(QIcon(QPixmap::fromImage(icon)));
  bCancel->setText(DlgText(QStringLiteral("Close")));
}

void TSagCalcForm::UpdateWDLabel() {
  Label14->setText(QStringLiteral("%1% : %2%").arg(100 - tbWD->value()).arg(tbWD->value()));
}

double TSagCalcForm::RiderKg() const {
  return WeightFromDisplay(fRider.Edit->Value());
}
double TSagCalcForm::SprungKg() const {
  return WeightFromDisplay(fSprung.Edit->Value());
}

// Loads the bike into the fields and calculates once. Without a usable bike, or with less than 2
// of travel at either wheel, it shows a message and returns false, leaving both flags off so that
// nothing is calculated.
bool TSagCalcForm::FormShow() {
  fShowing = false;
  UpdateEnabled = false;
  if (!Bike || Bike->Error() || Bike->MaxRTravel < 2 || Bike->MaxFTravel < 2) {
    ShowInfoDlg(GetLanguageHandler()->GetSentence(QStringLiteral("Error_:_Travel")));
    return false;
  }
  SetTexts();
  // The rate change for one click of the arrows: with 10, a rate of 450 sits at position 45 and a
  // step up gives 460.
  if (GetSpringRateUnit() == 0) SRMULT = 10;
  if (GetSpringRateUnit() == 1) SRMULT = 1;
  UpdateWDLabel();
  // The arrows stay within the weights' ranges in the unit shown.
  for (const auto& [row, kg] :
       {std::pair{&fRider, ValueRanges::kRiderMass}, std::pair{&fSprung, ValueRanges::kSprungMass}}) {
    // Rounded inwards, so that an arrow cannot reach a whole number outside the typed range: 44.1
    // to 330.7 becomes 45 to 330.
    const TValueRange shown = ValueRanges::ShownWeight(kg);
    row->UpDown->SetRange(static_cast<int>(std::ceil(shown.Lo)), static_cast<int>(std::floor(shown.Hi)));
  }
  // A stored sag of practically zero counts as not set and is shown as 25%.
  auto sag = [](double s) { return std::abs(s) <= 0.00001 ? 0.25 : s; };
  fSagR.Edit->SetValue(sag(Bike->RZeroPosRate));
  fSagF.Edit->SetValue(sag(Bike->FZeroPosRate));
  fRider.Edit->SetValue(WeightToDisplay(Bike->Rider.Mass));
  fSprung.Edit->SetValue(WeightToDisplay(Bike->SprungMass));
  // The rates have to be in their edits before SyncUpDowns, which takes the arrow positions from
  // the edits.
  FillRates();
  SyncUpDowns();
  // Must be on before the call below, as CalcSag returns at once without it.
  UpdateEnabled = true;
  fShowing = true;
  CalcSag();
  return true;
}

int TSagCalcForm::ShowModal() {
  // The weight distribution is the dialog's own and lasts the run; only Save keeps a change of it.
  const bool autoWD = cbAutoWD->isChecked();
  const int wd = tbWD->value();
  // A refused bike ends here, before the dialog appears.
  if (!FormShow()) return QDialog::Rejected;
  // The first time, its top-right corner beside the window's graph tabs; later where the user left
  // it. (The frame is not known before the first showing; its border is left out.)
  if (!fPlaced && Wnd) {
    fPlaced = true;
    // Settles the size first, since the width is needed below to turn the right-hand corner into a
    // left edge.
    adjustSize();
    const QPoint corner = Wnd->SagCalculatorCorner();
    move(corner.x() - width(), corner.y());
  }
  const int r = exec();
  fShowing = false;
  if (r != QDialog::Accepted) {
    // Put back quietly: a recalculation would move the window's travel.
    const QSignalBlocker blockAuto(cbAutoWD);
    const QSignalBlocker blockBar(tbWD);
    cbAutoWD->setChecked(autoWD);
    tbWD->setValue(wd);
    // With its signals blocked the slider does not update the label, so this is done by hand.
    UpdateWDLabel();
  }
  return r;
}

// Sets up the two rate rows for the shock type: rate and preload for a coil, positive and negative
// pressure for dual air, preload alone for a custom curve. The values are converted to the units
// shown, except the preload, which goes into its edit as it is.
void TSagCalcForm::FillRates() {
  const TShockDataRecord& shock = Bike->Shock;
  const TShockType type = shock.ShockType;
  const bool row1 = type == stCoil || type == stDualAir;
  for (QWidget* w : {static_cast<QWidget*>(fRate1.Label), static_cast<QWidget*>(fRate1.Edit),
                     static_cast<QWidget*>(fRate1.UpDown), static_cast<QWidget*>(fRate1.Unit)})
    w->setVisible(row1);
  // The form is reused, and an earlier coil or custom shock may have left this field in length
  // mode without a reader, so the plain number setting is restored first.
  fRate2.Edit->SetMode(nmFloat);
  fRate2.Edit->SetReader(ShownUnitReader(fRate2.Unit));
  if (type == stCoil) {
    fRate1.Label->setText(DlgText(QStringLiteral("SpringRate")));
    fRate1.Unit->setText(GetSpringRateUnitText());
    fRate1.Edit->SetValue(SpringRateToDisplay(shock.SpringData.Rate));
  } else if (type == stDualAir) {
    fRate1.Label->setText(DlgText(QStringLiteral("AirPressure0")));
    fRate1.Unit->setText(GetPressureUnitText());
    fRate1.Edit->SetValue(PressureToDisplay(shock.AirPos.P0));
    fRate2.Label->setText(DlgText(QStringLiteral("AirNegPressure0")));
    fRate2.Unit->setText(GetPressureUnitText());
    fRate2.Edit->SetValue(PressureToDisplay(shock.AirNeg.P0));
  }
  if (type == stCoil || type == stCustom) {
    fRate2.Label->setText(DlgText(QStringLiteral("SpringPreload")));
    fRate2.Unit->setText(GetLengthUnitStr(false));
    fRate2.Edit->SetMode(nmDefault);
    // An empty reader takes away the one set above, whose unit check is meant for rates and
    // pressures.
    fRate2.Edit->SetReader({});
    fRate2.Edit->SetValue(shock.Preload);
  }
  // A coil-plus-air shock is not calculated: its second row stays empty.
  if (type == stCoilAir) {
    fRate2.Label->clear();
    fRate2.Unit->clear();
    fRate2.Edit->clear();
  }
  // There is no result to store for this type, so the button is hidden.
  bSaveResults->setVisible(type != stCoilAir);
  if (type == stCoil) lbSRC->setText(DlgText(QStringLiteral("ResultSR")));
  if (type == stDualAir) lbSRC->setText(DlgText2(QStringLiteral("Result"), QStringLiteral("Pressure")));
  if (type == stCustom)
    lbSRC->setText(DlgText(QStringLiteral("Result")) + ' ' + DlgText(QStringLiteral("Scale")).toLower());
}

// Brings the arrows in line with the edits, so the next click starts from the typed value. The
// scales must mirror those in UpDownClicked: sags in whole percents, pressures and preload in
// tenths of the unit shown, coil rates in steps of SRMULT. A pressure of 12.5 becomes position
// 125, and one step up then gives 12.6.
void TSagCalcForm::SyncUpDowns() {
  const TShockType type = Bike ? Bike->Shock.ShockType : stCoil;
  fRider.UpDown->SetPosition(Rounded(fRider.Edit->Value()));
  fSprung.UpDown->SetPosition(Rounded(fSprung.Edit->Value()));
  fForce.UpDown->SetPosition(Rounded(fForce.Edit->Value()));
  fSagR.UpDown->SetPosition(Rounded(fSagR.Edit->Value() * 100));
  fSagF.UpDown->SetPosition(Rounded(fSagF.Edit->Value() * 100));
  if (type == stCoil) fRate1.UpDown->SetPosition(Rounded(fRate1.Edit->Value() / SRMULT));
  if (type == stDualAir) {
    fRate1.UpDown->SetPosition(Rounded(fRate1.Edit->Value() * 10));
    fRate2.UpDown->SetPosition(Rounded(fRate2.Edit->Value() * 10));
  }
  // The edit keeps the preload in the model's length unit, so it is divided by the metric factor
  // before taking tenths; UpDownClicked multiplies by it again.
  if (type == stCoil || type == stCustom)
    fRate2.UpDown->SetPosition(Rounded(fRate2.Edit->Value() / GetMetricFactor() * 10));
}

// Writes the new arrow position back into the edit of the row and recalculates. Fractions finer
// than a step are lost: a weight of 72.4 sits at position 72, so a step up gives 73.
void TSagCalcForm::UpDownClicked(const TRow& Row) {
  const int p = Row.UpDown->Position();
  const TShockType type = Bike ? Bike->Shock.ShockType : stCoil;
  // The order of the tests matters: once the sags, the coil rate and the preload are taken out,
  // the rate rows that remain hold pressures, and whatever is left counts in whole units.
  if (&Row == &fSagR || &Row == &fSagF)
    Row.Edit->SetValue(p / 100.0);
  else if (&Row == &fRate1 && type == stCoil)
    Row.Edit->SetValue(p * SRMULT);
  else if (&Row == &fRate2 && type != stDualAir)
    Row.Edit->SetValue(p / 10.0 * GetMetricFactor());
  else if (&Row == &fRate1 || &Row == &fRate2)
    Row.Edit->SetValue(p / 10.0);
  else
    Row.Edit->SetValue(p);
  CalcSag();
}

// Gathers the shock fields in the model's units. Rate1 and Rate2 change meaning with the type:
// rate and preload for a coil, the two pressures for dual air. A custom curve fills in just the
// preload, and members not set here keep their defaults.
TSagSetting TSagCalcForm::EnteredSetting() const {
  TSagSetting s;
  switch (Bike->Shock.ShockType) {
    case stCoil:
      s.Rate1 = SpringRateFromDisplay(fRate1.Edit->Value());
      s.Rate2 = fRate2.Edit->Value();
      break;
    case stDualAir:
      s.Rate1 = PressureFromDisplay(fRate1.Edit->Value());
      s.Rate2 = PressureFromDisplay(fRate2.Edit->Value());
      break;
    case stCustom:
      s.Rate2 = fRate2.Edit->Value();
      break;
    case stCoilAir:
      break;
  }
  return s;
}

// Gives the rear wheel's share as a fraction. In automatic mode it depends on the current wheel
// positions, so CalcSag calls it after ShowSagPositions. If no share can be found, the default is
// returned and the slider stays where it is.
double TSagCalcForm::GetRearWeightShare() {
  if (cbAutoWD->isChecked()) {
    const int rear = Wnd ? Wnd->View().RearPos() : fLast.RearPos;
    const int front = Wnd ? Wnd->View().FrontPos() : fLast.FrontPos;
    const std::optional<double> share = AutoRearShare(*Bike, rear, front);
    if (!share) return kDefaultRearShare;
    // Shows the share on the slider: 0.62 rear sets it to 38. This sends valueChanged and so calls
    // CalcSag again, which returns at once because UpdateEnabled is off during the calculation.
    // The value returned keeps its full precision, while the slider is rounded.
    tbWD->setValue(Rounded(100 - *share * 100));
    return *share;
  }
  return (100 - tbWD->value()) / 100.0;
}

void TSagCalcForm::UpdateTargetForce(double RearShare) {
  // A value being typed is not overwritten.
  if (fForce.Edit->hasFocus()) return;
  const double f = TargetWheelLoad(RiderKg(), SprungKg(), RearShare);
  fForce.Edit->SetValue(f);
  fForce.UpDown->SetPosition(Rounded(f));
}

void TSagCalcForm::ShowSagPositions(int RearPos, int FrontPos) {
  // Noted before the window is looked at, because GetRearWeightShare and SaveResults fall back on
  // these positions when there is no window.
  fLast.RearPos = RearPos;
  fLast.FrontPos = FrontPos;
  if (!Wnd) return;
  // Both calls are made before the test; written inside the condition, the front wheel would be
  // skipped whenever the rear one returned true. One redraw then serves both.
  const bool rear = Wnd->SetRearPos(RearPos, false);
  const bool front = Wnd->SetFrontPos(FrontPos, false);
  if (rear || front) Wnd->DrawQuivert(false);
}

// Returns the message for the first bad field, or an empty string if the input can be used. Later
// fields are not looked at once a message is found, so the user sees one problem at a time.
QString TSagCalcForm::InputProblem() {
  if (!Bike) return {};
  const TShockType type = Bike->Shock.ShockType;
  auto problem = [](const TRow& r, TNumMode mode, double lo, double hi) {
    QString caption = r.Label->text();
    // The weight rows have their unit in the label text and leave Unit empty, so it does not
    // appear twice.
    if (!r.Unit->text().isEmpty()) caption += QStringLiteral(" [") + r.Unit->text() + u']';
    return ReadTypedNumber(caption, r.Edit->text(), mode, lo, hi, r.Edit->Reader()).Message;
  };
  const TValueRange rider = ValueRanges::ShownWeight(ValueRanges::kRiderMass),
                    sprung = ValueRanges::ShownWeight(ValueRanges::kSprungMass);
  QString p = problem(fRider, nmFloat, rider.Lo, rider.Hi);
  if (p.isEmpty()) p = problem(fSprung, nmFloat, sprung.Lo, sprung.Hi);
  // The percent limits are fractions like the edit's value: 0.01 to 0.9 accepts 1% to 90%.
  if (p.isEmpty()) p = problem(fSagR, nmPercent, kRearSagMin, kSagMax);
  if (p.isEmpty()) p = problem(fSagF, nmPercent, kFrontSagMin, kSagMax);
  // From here on a field is checked only for the types that use it, so an old value in the hidden
  // first row cannot block a custom curve.
  if (p.isEmpty() && type == stCoil) p = problem(fRate1, nmFloat, kRateMin, kRateMax);
  if (p.isEmpty() && type == stDualAir) p = problem(fRate1, nmFloat, kPressureMin, kPressureMax);
  if (p.isEmpty() && type == stDualAir) p = problem(fRate2, nmFloat, kNegPressureMin, kPressureMax);
  if (p.isEmpty() && (type == stCoil || type == stCustom)) p = problem(fRate2, nmDefault, 0, kPreloadMax);
  return p;
}

// The one path from input to result. It does nothing while the fields are being filled or while
// another run is under way.
void TSagCalcForm::CalcSag() {
  if (!UpdateEnabled || !Bike) return;
  // Off for the whole run, since moving the slider below would start it again; every way out has
  // to switch it back on.
  UpdateEnabled = false;
  // Cleared first, so that after a refused input SaveResults finds no old result to store.
  Result1 = Result2 = 0.0;
  const bool manual = !cbAutoWD->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(tbWD), static_cast<QWidget*>(bRWD), static_cast<QWidget*>(bFWD)})
    w->setEnabled(manual);
  // A value the dialog would not save is not calculated with either: the results would belong to
  // another value than the one shown.
  const QString problem = InputProblem();
  lbProblem->setText(problem);
  lbProblem->setVisible(!problem.isEmpty());
  if (!problem.isEmpty()) {
    // The old results are dropped, but the wheel positions are kept, because without a window they
    // are the only record of where the wheels stand.
    const TSagResult before = fLast;
    fLast = TSagResult();
    fLast.RearPos = before.RearPos;
    fLast.FrontPos = before.FrontPos;
    ShowResults();
    UpdateEnabled = true;
    bSaveResults->setEnabled(false);
    return;
  }
  SagF = fSagF.Edit->Value();
  SagR = fSagR.Edit->Value();
  const int rearPos = Bike->CalcRSagPosition(SagR);
  const int frontPos = Bike->CalcFSagPosition(SagF);
  // The tooltips give the same sag as a length at the wheel.
  fSagR.Edit->setToolTip(LengthToStr(false, true, rearPos));
  fSagF.Edit->setToolTip(LengthToStr(false, true, frontPos));
  SyncUpDowns();
  // The positions come first: the automatic weight share on the next line is read from them, and
  // the target force in turn from that share.
  ShowSagPositions(rearPos, frontPos);
  UpdateTargetForce(GetRearWeightShare());

  TSagInput in;
  in.SagR = SagR;
  in.SagF = SagF;
  in.TargetForce = fForce.Edit->Value();
  in.Setting = EnteredSetting();
  // The leading colons select the free function; the plain name would find this method, which
  // takes no arguments.
  fLast = ::CalcSag(*Bike, in);
  Result1 = fLast.Result1;
  Result2 = fLast.Result2;
  ShockResult = fLast.ShockResult;
  ShowResults();
  UpdateEnabled = true;
  // A zero result leaves nothing to save.
  bSaveResults->setEnabled(std::abs(Result1) > 1e-9);
}

void TSagCalcForm::ShowResults() {
  if (!fLast.Calculable) {
    // Question marks stand in for both results, and the tooltip is cleared so that it does not
    // keep an earlier sag.
    lbSR->setText(QStringLiteral("?"));
    lbRS->setText(QStringLiteral("?"));
    lbRS->setToolTip(QString());
    return;
  }
  switch (Bike->Shock.ShockType) {
    case stCoil:
      lbSR->setText(Fixed(SpringRateToDisplay(Result1), 1));
      lbSRUnit->setText(GetSpringRateUnitText());
      break;
    case stDualAir:
      lbSR->setText(Fixed(PressureToDisplay(Result1), 1) + QStringLiteral(" / ") +
                    Fixed(PressureToDisplay(Result2), 1));
      lbSRUnit->setText(GetPressureUnitText());
      break;
    default:
      // For a custom curve the result is a scale factor, shown in percent: 1.05 becomes "105.0%".
      lbSR->setText(Fixed(Result1 * 100, 1) + '%');
      lbSRUnit->clear();
      break;
  }
  // The label is rounded to whole percents and the tooltip keeps two decimals: 27.46 reads "27%"
  // with "27.46%" behind it.
  lbRS->setText(Fixed(fLast.ResultSagPct, 0) + '%');
  lbRS->setToolTip(Fixed(fLast.ResultSagPct, 2) + '%');
}

// Stores the last calculated result together with the weights and sags, then closes the dialog as
// accepted. An input problem or a zero result leaves it open with the bike unchanged.
void TSagCalcForm::SaveResults() {
  if (!Bike) return;
  // Checked again here, as the text of an edit can change without the key release that starts a
  // calculation.
  if (const QString problem = InputProblem(); !problem.isEmpty()) {
    ShowErrorDlg(problem);
    return;
  }
  if (std::abs(Result1) <= 0.00001) return;
  TSagSave s;
  if (Bike->Shock.ShockType == stCustom) {
    auto capital = [](QString t) { return t.isEmpty() ? t : t.left(1).toUpper() + t.mid(1); };
    const QString question =
        QStringLiteral("%1 %2? (%3%)")
            .arg(capital(DlgText(QStringLiteral("Scale"))), DlgText(QStringLiteral("ShockCurve")).toLower(),
                 Fixed(Result1 * 100, 1));
    // The answer decides only whether the curve is scaled; after Cancel the weights and sags are
    // still stored.
    s.ScaleCustomCurve = MessageDlg2(question, mtConfirmation, MsgDlgButtons({mbYes, mbCancel})) == mrYes;
  }
  s.RiderKg = RiderKg();
  s.SprungKg = SprungKg();
  s.SagR = SagR;
  s.SagF = SagF;
  // Set in manual mode alone; in automatic mode the member keeps its default.
  if (!cbAutoWD->isChecked()) s.ManualRearShare = (100 - tbWD->value()) / 100.0;
  s.RearPos = Wnd ? Wnd->View().RearPos() : fLast.RearPos;
  s.FrontPos = Wnd ? Wnd->View().FrontPos() : fLast.FrontPos;
  // A copy, captured by value below, so the stored result stays the same even if fLast changes
  // during the window's update.
  const TSagResult result = fLast;
  auto store = [this, result, s] { StoreSagResults(*Bike, result, s); };
  if (Wnd)
    Wnd->UpdateWithUndo(0, store, false);
  else
    store();
  // Makes ShowModal return Accepted, so the slider and the automatic setting are kept and not put
  // back.
  accept();
}
