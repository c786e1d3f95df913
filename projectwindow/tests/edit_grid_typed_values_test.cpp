// Every number row of the edit grid against what users type, in millimetres and in inches: a
// plain number, one with its unit, one with a unit of another kind, a comma decimal, blanks around
// it, an exponent, a negative number, zero, a huge number, nothing and letters. Each text is taken
// as meant, or refused with a message that names the row's range; nothing typed leaves a value
// the grid would refuse if it were typed.

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/length_text.h"
#include "foundation/str_values.h"
#include "geometry/display_units.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"

namespace {

// The rows whose store keeps whole numbers.
bool Whole(int Id) {
  return Id == fldRearTravel || Id == fldForkTravel || Id == fldChainEyes;
}

class EditGridTypedValuesTest : public ::testing::TestWithParam<TMetricType> {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    keptUnit = GetMetricType();
    SetMetricType(GetParam());
    bike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
    ASSERT_NE(bike, nullptr);
    // Rows that show only with a derailleur or a piggyback.
    bike->RDType = rdRD;
    bike->Shock.PiggyBack.Enabled = true;
    grid = std::make_unique<TEditGrid>([this] { return bike.get(); }, &parent);
    grid->OnError = [this](const QString& m) { errors << m; };
    grid->UpdateEditGrid();
    grid->UpdateEditLists();
  }
  void TearDown() override {
    grid.reset();
    SetMetricType(keptUnit);
  }

  // A value or limit as the range message writes it.
  static QString RangeText(double v, TNumMode mode) {
    return mode == nmDefault ? LengthToText(true, false, false, v) : NumModeText(v, mode);
  }

  TMetricType keptUnit = mtMM;
  QWidget parent;
  std::unique_ptr<TFrameCalculator> bike;
  std::unique_ptr<TEditGrid> grid;
  QStringList errors;
};

TEST_P(EditGridTypedValuesTest, EveryNumberRowTakesWhatWasMeantOrNamesItsRange) {
  TAdvGridModel& m = grid->Model();
  int rows = 0;
  for (const TEditFieldRow& r : EditFieldTable()) {
    const int row = m.RowOfID(r.Id);
    if (row < 0 || !IsNumberDataType(r.Type) || !r.Limited || m.ReadOnly(r.Id) || r.Editor != feNumber)
      continue;
    SCOPED_TRACE(r.CaptionKey);
    ++rows;
    double lo = 0, hi = 0;
    ASSERT_TRUE(EditFieldLimits(r.Id, *bike, lo, hi));
    const TNumMode mode = GridNumMode(r.Type);
    const bool length = mode == nmDefault;
    const bool weight = r.Id == fldSprungWeight || r.Id == fldRiderWeight;
    // The number typed is in the unit shown: inches for lengths when inches are set, percent for
    // ratios. A value inside the range, with a fraction where the row keeps one.
    const double typedFactor = length ? GetMetricFactor() : mode == nmPercent ? 0.01 : 1;
    const double original = grid->GridFieldValue(r.Id).Value;
    if (!std::isfinite(original)) continue;
    double meant = std::clamp(
        std::round(original) + (Whole(r.Id) || mode == nmWord || mode == nmInteger ? 0 : 0.5), lo, hi);
    if (mode == nmPercent) meant = std::clamp(std::round(original * 100) / 100 + 0.005, lo, hi);
    if (meant < 0) meant = -meant;  // the negative case makes it negative
    const double typed = meant / typedFactor;
    const QString number = QString::number(typed, 'f', 6);
    const QString ownUnit = length
                                ? (GetMetricType() == mtInch ? QStringLiteral("\"") : GetLengthUnitStr(true))
                            : mode == nmDeg     ? QStringLiteral("°")
                            : mode == nmPercent ? QStringLiteral("%")
                            : weight            ? GetWeightUnitText()
                                                : QString();
    const QString otherUnit = length          ? QStringLiteral("°")
                              : mode == nmDeg ? QStringLiteral(" in")
                                              : QStringLiteral(" mm");
    QString comma = number;
    comma.replace(u'.', u',');
    struct TCase {
      const char* What;
      QString Text;
      bool Taken;
      double Meant;
    };
    const TCase cases[] = {
        {"plain", number, true, meant},
        {"with its unit", number + ownUnit, !ownUnit.isEmpty(), meant},
        {"with a unit of another kind", number + otherUnit, false, 0},
        {"comma decimal", comma, true, meant},
        {"blanks around", QStringLiteral("  ") + number + QStringLiteral("  "), true, meant},
        {"exponent", QString::number(typed, 'e', 8), true, meant},
        {"negative", QLatin1Char('-') + number, lo <= -meant, -meant},
        {"zero", QStringLiteral("0"), lo <= 0 && hi >= 0, 0},
        {"too large", QStringLiteral("1e9"), false, 0},
        {"empty", QString(), false, 0},
        {"letters", QStringLiteral("abc"), false, 0},
    };
    for (const TCase& c : cases) {
      if (c.What == std::string("with its unit") && ownUnit.isEmpty()) continue;
      SCOPED_TRACE(std::string(c.What) + ": \"" + c.Text.toStdString() + "\"");
      errors.clear();
      m.FillGrid();
      const bool taken = m.CommitText(m.RowOfID(r.Id), c.Text);
      ASSERT_EQ(taken, c.Taken) << errors.join(' ').toStdString();
      if (!taken) {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(RangeText(lo, mode)) && errors[0].contains(RangeText(hi, mode)))
            << errors[0].toStdString();
        if (c.What == std::string("with a unit of another kind")) {
          EXPECT_TRUE(errors[0].contains(otherUnit.trimmed())) << errors[0].toStdString();
        }
        continue;
      }
      EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
      if (!r.Set) continue;  // stored by its editor's own action
      m.ProcessGrid();
      const double stored = grid->GridFieldValue(r.Id).Value;
      // The head angle is set by turning the front end; it lands within a hundredth of a degree.
      EXPECT_NEAR(stored, c.Meant,
                  mode == nmPercent ? 1e-6
                  : Whole(r.Id)     ? 0.5
                  : mode == nmDeg   ? 0.01
                                    : 1e-3);
      TFieldValue back;
      back.Value = stored;
      EXPECT_EQ(grid->ValueProblem(r.Id, back), QString());
      // Back to where the row was, for the next text.
      TFieldValue was;
      was.Value = original;
      grid->GridStoreField(r.Id, was);
    }
  }
  EXPECT_GT(rows, 30);
}

INSTANTIATE_TEST_SUITE_P(MillimetresAndInches, EditGridTypedValuesTest, ::testing::Values(mtMM, mtInch));

// A weight is typed in the unit shown, or in the other one when it is named.
TEST_P(EditGridTypedValuesTest, AWeightNamedInTheOtherUnitIsConverted) {
  const std::uint8_t kept = GetWeightUnit();
  for (const std::uint8_t unit : {std::uint8_t(0), std::uint8_t(1)}) {
    SetWeightUnit(unit);
    grid->UpdateEditGrid();
    TAdvGridModel& m = grid->Model();
    SCOPED_TRACE(unit);
    ASSERT_TRUE(m.CommitText(m.RowOfID(fldRiderWeight),
                             unit == 0 ? QStringLiteral("176 lbs") : QStringLiteral("80 kg")));
    m.ProcessGrid();
    EXPECT_NEAR(bike->Rider.Mass, unit == 0 ? LbsToKg(176) : 80, 1e-6);
  }
  SetWeightUnit(kept);
}

}  // namespace
