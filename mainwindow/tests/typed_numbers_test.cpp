// Every number a user types into the dialogs, one table: each field gets the same rows (plain, with
// its unit, another kind of unit, comma decimal, blanks around it, exponent, negative, zero, too
// large, empty, letters) in millimetres and in inches. The value taken is the one meant; or the
// field refuses it with a message naming its range and keeps what it had; or, where the field
// limits what it is given, it takes the nearest end and says so.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

#include "appframe/edit_with_buttons.h"
#include "appframe/inch_edit.h"
#include "appframe/input_query.h"
#include "appframe/typed_number.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/value_ranges.h"
#include "dialogs/data_export_form.h"
#include "dialogs/sag_calc_form.h"
#include "dialogs/shock_curve_edit.h"
#include "dialogs/shock_curve_file.h"
#include "dialogs/shock_curve_form.h"
#include "dialogs/tests/dialog_test_support.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "geometry/display_units.h"
#include "mainwindow/http_get.h"
#include "mainwindow/settings_form.h"
#include "mainwindow/tests/window_activation.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

using testsupport::MessageStepIf;
using testsupport::TModalDriver;

// What a field made of a typed text.
struct TOutcome {
  bool Taken = false;  // a value went in
  double Value = 0;    // the value that went in, in the field's stored form
  QString Message;     // what the user was told
};

// What the table expects of a field for a text.
enum TExpect { exTaken, exRefused, exLimited };

struct TField {
  const char* Name = "";
  TNumMode Mode = nmFloat;  // nmDefault a length (mm), nmFloat, nmPercent (a fraction), nmInteger
  double Lo = 0, Hi = 0;    // the range, stored form
  bool Limits = false;
  // The plain value a user types, in the user's unit: per unit kind for lengths (mm, inch).
  double PlainMM = 0, PlainInch = 0;
  // Types Text and commits it as the dialog's own button does; Expect tells which message to answer.
  std::function<TOutcome(const QString& Text, TExpect Expect)> Enter;
  // The value the field ends with for a meant value (a curve's length lands on its steps).
  std::function<double(double Meant)> Landed = [](double m) { return m; };
  // The range as its messages write it.
  std::function<QStringList(const TField&)> RangeTexts = [](const TField& f) {
    return QStringList{TypedNumberText(f.Lo, f.Mode), TypedNumberText(f.Hi, f.Mode)};
  };
  bool UnreadableNamesRange = true;  // the number prompt warns in its own words
};

TField Field(const char* Name, TNumMode Mode, double Lo, double Hi, bool Limits, double PlainMM,
             double PlainInch) {
  TField f;
  f.Name = Name;
  f.Mode = Mode;
  f.Lo = Lo;
  f.Hi = Hi;
  f.Limits = Limits;
  f.PlainMM = PlainMM;
  f.PlainInch = PlainInch;
  return f;
}

// A stored value from a number in the user's unit.
double ToStored(double Shown, TNumMode Mode) {
  if (Mode == nmDefault) return Shown * GetMetricFactor();
  if (Mode == nmPercent) return Shown / 100;
  return Shown;
}
QString Num(double v) {
  return QString::number(v, 'g', 12);
}

struct TRow {
  const char* Name;
  QString Text;
  std::optional<double> Meant;  // in the user's unit; none: no number of the field
};

// The rows for a field, with what each text means there. Rows a field has no form of are left out.
std::vector<TRow> Rows(const TField& f) {
  const bool length = f.Mode == nmDefault;
  const bool whole = f.Mode == nmInteger;
  const double p = length && GetMetricType() == mtInch ? f.PlainInch : f.PlainMM;
  std::vector<TRow> rows;
  rows.push_back({"plain", Num(p), p});
  if (length) rows.push_back({"with its unit", Num(p * GetMetricFactor()) + QStringLiteral(" mm"), p});
  if (f.Mode == nmPercent) rows.push_back({"with its unit", Num(p) + QStringLiteral(" %"), p});
  if (length) rows.push_back({"another unit kind", Num(p) + QStringLiteral("%"), std::nullopt});
  if (whole)
    rows.push_back({"comma decimal", Num(p) + QStringLiteral(",5"), std::nullopt});
  else
    rows.push_back({"comma decimal", Num(p) + QStringLiteral(",5"), p + 0.5});
  rows.push_back({"spaces", QStringLiteral("  ") + Num(p) + QStringLiteral("  "), p});
  if (whole)
    rows.push_back({"exponent", QStringLiteral("1e1"), 10.0});
  else
    rows.push_back({"exponent", Num(p / 10) + QStringLiteral("e1"), p});
  rows.push_back({"negative", QStringLiteral("-") + Num(p), -p});
  rows.push_back({"zero", QStringLiteral("0"), 0.0});
  rows.push_back({"too large", whole ? QStringLiteral("1000000") : QStringLiteral("1e6"), 1e6});
  rows.push_back({"empty", QString(), std::nullopt});
  rows.push_back({"letters", QStringLiteral("abc"), std::nullopt});
  return rows;
}

// ---- the dialogs' fields

// The sag calculator over the coil bike: the value typed, then Save.
TOutcome EnterSag(const char* Edit, const std::function<double(TSagCalcForm&, TFrameCalculator&)>& Stored,
                  const QString& Text, TExpect Expect) {
  auto bike = dialogtests::CoilBike();
  TSagCalcForm form;
  form.Bike = bike.get();
  EXPECT_TRUE(form.FormShow());
  form.findChild<TInchEdit*>(QString::fromLatin1(Edit))->setText(Text);
  form.CalcSag();
  TOutcome o;
  const double entered = Stored(form, *bike);  // a rate goes only into the calculation
  const QStringList before = dialogtests::ProjectText(*bike);
  auto* save = form.findChild<QPushButton*>(QStringLiteral("bSaveResults"));
  auto* problem = form.findChild<QLabel*>(QStringLiteral("lbProblem"));
  if (Expect == exRefused) {
    // Said before Save is tried, and Save is off.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(problem->isHidden());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lbSR"))->text(), QStringLiteral("?"));
  } else {
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(problem->isHidden());
  }
  {
    TModalDriver driver(MessageStepIf(Expect != exTaken, &o.Message));
    form.SaveResults();
  }
  if (Expect == exRefused) {
    EXPECT_TRUE(o.Message.contains(problem->text())) << problem->text().toStdString();
  }
  o.Taken = dialogtests::ProjectText(*bike) != before;
  o.Value = QString::fromLatin1(Edit) == QStringLiteral("eRate1") ? entered : Stored(form, *bike);
  return o;
}

TField SagField(const char* Name, const char* Edit, TNumMode Mode, double Lo, double Hi, double Plain,
                double PlainInch, std::function<double(TSagCalcForm&, TFrameCalculator&)> Stored) {
  TField f = Field(Name, Mode, Lo, Hi, false, Plain, PlainInch);
  f.Enter = [Edit, Stored](const QString& Text, TExpect Expect) {
    return EnterSag(Edit, Stored, Text, Expect);
  };
  return f;
}

// The shock curve editor's maximum compression, applied by its OK button.
TField StrokeField() {
  TField f =
      Field("shock curve stroke", nmDefault, kMinShockCompression, kShockCurveMaxCompression, false, 20, 1);
  f.Enter = [](const QString& Text, TExpect Expect) {
    TShockCurveForm form;
    TRealCollection curve(100);
    for (double x = 0; x <= 50 + 1e-9; x += StartResolution()) curve.Add(x, 10 * x);
    curve.CalcBounds(true);
    form.Values = &curve;
    form.findChild<TEditWithButtons*>(QStringLiteral("EWB2"))->SetText(Text);
    const double before = curve.XMax();
    const int count = curve.Count();
    TOutcome o;
    {
      TModalDriver driver(MessageStepIf(Expect != exTaken, &o.Message));
      form.ApplyMaxCompression();
    }
    o.Taken = curve.Count() != count || curve.XMax() != before;
    o.Value = curve.XMax();
    form.Values = nullptr;
    return o;
  };
  f.Landed = [](double m) {
    const double r = StartResolution();
    return r * std::round(m / r);
  };
  return f;
}

// The export dialog's travel step between frame pictures; Save stops at the folder choice.
TField ExportStepField() {
  TField f = Field("export travel step", nmInteger, TDataExportForm::kMinFrameStep,
                   TDataExportForm::kMaxFrameStep, false, 20, 20);
  f.Enter = [](const QString& Text, TExpect) {
    const QString exportDir = GlobalSettings().ExportDir;
    GlobalSettings().ExportDir = QStringLiteral("/nonexistent-folder-of-the-test/");
    TDataExportForm form;
    form.SaveFormat = sfImage;
    form.findChild<QCheckBox*>(QStringLiteral("bFrame"))->setChecked(true);
    form.findChild<QLineEdit*>(QStringLiteral("eStep"))->setText(Text);
    int folderAsked = 0;
    form.ChooseFolder = [&](const QString&) {
      ++folderAsked;
      return QString();
    };
    TOutcome o;
    form.OnError = [&](const QString& m) { o.Message = m; };
    form.bSaveClick();
    // Refused, it does not go on to the folder.
    o.Taken = folderAsked > 0;
    EXPECT_EQ(o.Taken, o.Message.isEmpty());
    o.Value = form.PageOptions().Step;
    GlobalSettings().ExportDir = exportDir;
    return o;
  };
  return f;
}

// The settings dialog, shown and closed by its Close button; the program's settings put back.
TOutcome EnterSetting(const char* Control, const std::function<double(int MaxCurves)>& Stored,
                      const QString& Text, TExpect Expect) {
  const TGlobals globals = GlobalSettings();
  const int decimals = LengthDecimals();
  const THTTPProxy proxy = THTTPGet::ProxySettings();
  THTTPGet::SetProxySettings({});
  GlobalSettings().RenderMode = GlobalSettings().RenderModeSetting = rmGR32;
  int maxCurves = 3;
  TOutcome o;
  {
    TSettingsForm form({"ENG"}, {"English"}, &maxCurves);
    testsupport::TShownByTest shown(&form);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(ActivateAndWait(&form));
    QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(Control));
    auto* buttons = qobject_cast<TEditWithButtons*>(w);
    (buttons ? buttons->Editor() : static_cast<QLineEdit*>(w))->setText(Text);
    const double before = Stored(maxCurves);
    {
      TModalDriver driver(MessageStepIf(Expect != exTaken, &o.Message));
      QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bOK")), Qt::LeftButton);
    }
    // Refused, the dialog stays for the value to be mended.
    EXPECT_EQ(form.isVisible(), Expect == exRefused);
    o.Value = Stored(maxCurves);
    o.Taken = form.result() == QDialog::Accepted;
    if (!o.Taken) {
      EXPECT_EQ(o.Value, before);
    }
    form.hide();
  }
  GlobalSettings() = globals;
  SetLengthDecimals(decimals);
  THTTPGet::SetProxySettings(proxy);
  return o;
}

TField SettingField(const char* Name, const char* Control, TNumMode Mode, double Lo, double Hi, bool Limits,
                    double Plain, double PlainInch, std::function<double(int)> Stored) {
  TField f = Field(Name, Mode, Lo, Hi, Limits, Plain, PlainInch);
  f.Enter = [Control, Stored](const QString& Text, TExpect Expect) {
    return EnterSetting(Control, Stored, Text, Expect);
  };
  return f;
}

// The number prompt of the scale commands (the shock curve's among them): asked again after a
// refusal, then cancelled.
TField ScalePromptField() {
  TField f = Field("scale prompt", nmFloat, 1e-6, 1e6, false, 2, 2);
  f.Enter = [](const QString& Text, TExpect Expect) {
    TOutcome o;
    auto answer = [](const QString& t) {
      return [t](QWidget* modal) {
        modal->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(t);
        testsupport::ClickChild(modal, QStringLiteral("bOk"));
      };
    };
    std::deque<TModalDriver::TStep> steps{answer(Text)};
    if (Expect != exTaken) {
      steps.push_back(MessageStepIf(true, &o.Message).front());
      steps.push_back([](QWidget* modal) { testsupport::ClickChild(modal, QStringLiteral("bCancel")); });
    }
    double value = 1;
    {
      TModalDriver driver(std::move(steps));
      o.Taken = InputQueryFloat(QStringLiteral("Scale"), QStringLiteral("Scale factor"), value, 1e-6, 1e6);
    }
    o.Value = value;
    return o;
  };
  f.RangeTexts = [](const TField&) {
    return QStringList{QStringLiteral("1e-06"), QStringLiteral("1000000")};
  };
  f.UnreadableNamesRange = false;
  return f;
}

std::vector<TField> Fields() {
  auto rider = [](TSagCalcForm&, TFrameCalculator& b) { return WeightToDisplay(b.Rider.Mass); };
  auto sprung = [](TSagCalcForm&, TFrameCalculator& b) { return WeightToDisplay(b.SprungMass); };
  auto rearSag = [](TSagCalcForm&, TFrameCalculator& b) { return b.RZeroPosRate; };
  auto frontSag = [](TSagCalcForm&, TFrameCalculator& b) { return b.FZeroPosRate; };
  auto rate = [](TSagCalcForm& f, TFrameCalculator&) {
    return SpringRateToDisplay(f.LastResult().ShockResult.SpringData.Rate);
  };
  auto preload = [](TSagCalcForm&, TFrameCalculator& b) { return b.Shock.Preload; };
  return {
      SagField("rider weight", "eRiderWeight", nmFloat, 5, 1000, 70, 70, rider),
      SagField("sprung weight", "eSprungWeight", nmFloat, 10, 400, 14, 14, sprung),
      SagField("shock sag", "eSagR", nmPercent, 0.01, 0.9, 25, 25, rearSag),
      SagField("front sag", "eSagF", nmPercent, 0, 0.9, 20, 20, frontSag),
      SagField("spring rate", "eRate1", nmFloat, 1, 10000, 250, 250, rate),
      SagField("spring preload", "eRate2", nmDefault, 0, 100, 5, 1, preload),
      StrokeField(),
      ExportStepField(),
      SettingField("perpendicular step", "InchEdit1", nmDefault, 1, 200, false, 20, 1,
                   [](int) { return GlobalSettings().PerpStep; }),
      SettingField("perpendicular length", "InchEdit2", nmDefault, 1, 5000, false, 400, 10,
                   [](int) { return GlobalSettings().PerpLen; }),
      SettingField("cross size", "InchEdit3", nmDefault, 1, 1000, false, 150, 2,
                   [](int) { return GlobalSettings().CrossSize; }),
      SettingField("coordinate decimals", "EditWithButtons1", nmInteger, 0, 1, true, 1, 1,
                   [](int) { return double(LengthDecimals()); }),
      SettingField("maximum curves", "EditWithButtons2", nmInteger, 2, 4, true, 3, 3,
                   [](int n) { return double(n); }),
      ScalePromptField(),
  };
}

TEST(TypedNumbersTest, EveryNumericFieldOfTheDialogsTakesWhatIsMeantOrNamesItsRange) {
  const TMetricType unit = GetMetricType();
  const std::uint8_t weight = GetWeightUnit(), spring = GetSpringRateUnit();
  SetWeightUnit(0);
  SetSpringRateUnit(0);
  for (TMetricType u : {mtMM, mtInch}) {
    SetMetricType(u);
    for (const TField& f : Fields()) {
      for (const TRow& row : Rows(f)) {
        SCOPED_TRACE(testing::Message() << f.Name << ", " << (u == mtInch ? "inch" : "mm") << ", " << row.Name
                                        << ": \"" << row.Text.toStdString() << '"');
        TExpect expect = exRefused;
        double stored = 0;
        if (row.Meant) {
          stored = ToStored(*row.Meant, f.Mode);
          const double eps = 1e-9 * std::max(1.0, std::fabs(stored));
          if (stored >= f.Lo - eps && stored <= f.Hi + eps)
            expect = exTaken;
          else if (f.Limits)
            expect = exLimited;
        }
        const TOutcome o = f.Enter(row.Text, expect);
        if (expect == exTaken) {
          EXPECT_TRUE(o.Taken);
          EXPECT_NEAR(o.Value, f.Landed(stored), 1e-6 * std::max(1.0, std::fabs(stored)));
          EXPECT_EQ(o.Message, QString());
          continue;
        }
        if (expect == exLimited) {
          EXPECT_TRUE(o.Taken);
          EXPECT_NEAR(o.Value, std::clamp(stored, f.Lo, f.Hi), 1e-9);
        } else {
          EXPECT_FALSE(o.Taken);
        }
        EXPECT_FALSE(o.Message.isEmpty());
        if (row.Meant || f.UnreadableNamesRange) {
          for (const QString& end : f.RangeTexts(f))
            EXPECT_TRUE(o.Message.contains(end)) << o.Message.toStdString() << " lacks " << end.toStdString();
        }
      }
    }
  }
  SetMetricType(unit);
  SetWeightUnit(weight);
  SetSpringRateUnit(spring);
}

// The edit grid's weight row, committed by its key as the user's Enter does.
TOutcome EnterGridWeight(int Id, const QString& Text) {
  auto bike = dialogtests::CoilBike();
  QWidget parent;
  TEditGrid grid([&bike] { return bike.get(); }, &parent);
  TOutcome o;
  grid.OnError = [&o](const QString& m) { o.Message = m; };
  grid.UpdateEditGrid();
  TAdvGridModel& m = grid.Model();
  const QStringList before = dialogtests::ProjectText(*bike);
  if (m.CommitText(m.RowOfID(Id), Text)) m.ProcessGrid();
  o.Taken = dialogtests::ProjectText(*bike) != before;
  o.Value = WeightToDisplay(Id == fldRiderWeight ? bike->Rider.Mass : bike->SprungMass);
  return o;
}

// A unit typed after the number, in every kind of field: a weight field converts kg and lbs into the
// unit it shows, as the edit grid does; any other field refuses a unit that is not its own, naming
// the unit and its range, and keeps what it had.
TEST(TypedNumbersTest, AUnitAfterTheNumberIsConvertedOrRefusedNamingIt) {
  const TMetricType unit = GetMetricType();
  const std::uint8_t weight = GetWeightUnit(), spring = GetSpringRateUnit();
  SetMetricType(mtMM);
  SetSpringRateUnit(0);
  struct TUnitField {
    TField F;
    std::optional<TValueRange> Kg;  // a weight field, and its range in kg
  };
  std::vector<TUnitField> fields;
  for (const TField& f : Fields()) {
    const std::string name = f.Name;
    if (name == "rider weight") fields.push_back({f, ValueRanges::kRiderMass});
    if (name == "sprung weight") fields.push_back({f, ValueRanges::kSprungMass});
    if (name == "spring rate" || name == "spring preload" || name == "shock curve stroke" ||
        name == "export travel step" || name == "cross size" || name == "scale prompt")
      fields.push_back({f, std::nullopt});
  }
  for (const auto& [name, id, kg] :
       {std::tuple{"grid rider weight", int(fldRiderWeight), ValueRanges::kRiderMass},
        std::tuple{"grid sprung weight", int(fldSprungWeight), ValueRanges::kSprungMass}}) {
    TField f = Field(name, nmFloat, kg.Lo, kg.Hi, false, 0, 0);
    f.Enter = [id](const QString& Text, TExpect) { return EnterGridWeight(id, Text); };
    fields.push_back({f, kg});
  }
  struct TSuffix {
    const char* Text;
    const char* Unit;
    std::optional<double> Kg;  // what a weight field takes
  };
  const TSuffix suffixes[] = {{"80 kg", "kg", 80.0},
                              {"176 lbs", "lbs", LbsToKg(176)},
                              {"80kg", "kg", 80.0},
                              {"80 xyz", "xyz", std::nullopt}};
  for (const std::uint8_t shown : {std::uint8_t(0), std::uint8_t(1)}) {
    SetWeightUnit(shown);
    for (const TUnitField& u : fields) {
      for (const TSuffix& x : suffixes) {
        SCOPED_TRACE(testing::Message() << u.F.Name << ", weight shown in " << (shown ? "lbs" : "kg")
                                        << ": \"" << x.Text << '"');
        const bool taken = u.Kg && x.Kg;
        const TOutcome o = u.F.Enter(QString::fromLatin1(x.Text), taken ? exTaken : exRefused);
        EXPECT_EQ(o.Taken, taken) << o.Message.toStdString();
        if (taken) {
          EXPECT_NEAR(o.Value, WeightToDisplay(*x.Kg), 0.01);
          EXPECT_EQ(o.Message, QString());
          continue;
        }
        EXPECT_TRUE(o.Message.contains(QString::fromLatin1(x.Unit))) << o.Message.toStdString();
        QStringList range = u.F.RangeTexts(u.F);
        if (u.Kg) {
          const TValueRange r = ValueRanges::ShownWeight(*u.Kg);
          range = {TypedNumberText(r.Lo, nmFloat), TypedNumberText(r.Hi, nmFloat)};
        }
        if (u.F.UnreadableNamesRange) {
          for (const QString& end : range)
            EXPECT_TRUE(o.Message.contains(end)) << o.Message.toStdString() << " lacks " << end.toStdString();
        }
      }
    }
  }
  SetMetricType(unit);
  SetWeightUnit(weight);
  SetSpringRateUnit(spring);
}

}  // namespace
