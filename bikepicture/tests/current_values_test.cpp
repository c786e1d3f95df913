#include "bikepicture/current_values.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"

namespace {

TEST(CurrentValuesTextTest, LongSystemTextsBreakAtBlanksInTextOrder) {
  const QString forty = QString(29, 'a') + ' ' + QString(10, 'b');  // last blank is the 30th character
  EXPECT_EQ(BreakValueText(forty), QStringList({QString(29, 'a'), QString(10, 'b')}));
  EXPECT_EQ(BreakValueText(QString(35, 'c')), QStringList{QString(35, 'c')});
  EXPECT_EQ(BreakValueText(QString(50, 'd')), QStringList{QString(50, 'd')});
  // Many short words: every line holds at most one carry beyond 35 characters, and the words stay
  // in order.
  const QString words =
      QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen");
  EXPECT_EQ(BreakValueText(words).join(' '), words);
}

TEST(CurrentValuesTextTest, LabelsOfThirtySixCharactersAreShortened) {
  EXPECT_EQ(ShortenValueLabel(QString(35, 'x')), QString(35, 'x'));
  EXPECT_EQ(ShortenValueLabel(QString(36, 'x')), QString(33, 'x') + "DotDotDot");
}

TEST(CurrentValuesTextTest, ChainEyesRoundUpBeyondATenThousandth) {
  struct TCase {
    double q;
    int n;
  };
  for (const TCase& c : {TCase{2.00005, 2}, TCase{2.0002, 3}, TCase{-2.5, -3}, TCase{0, 0}, TCase{110, 110}})
    EXPECT_EQ(ChainEyeCount(c.q), c.n) << c.q;
}

TEST(CurrentValuesTextTest, ForceDrawModeTwoRemovesTheForceRow) {
  TBikeValues v = InitialBikeValues();
  v.Include(bvVertWheelForce);
  EXPECT_FALSE(EffectiveBikeValues(v, 2).Contains(bvVertWheelForce));
  EXPECT_TRUE(EffectiveBikeValues(InitialBikeValues(), 0).Contains(bvVertWheelForce));
}

class CurrentValuesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bike = projectwindowtests::CalculatedSample(3).release(); }
  static void TearDownTestSuite() { delete bike; }
  static inline TFrameCalculator* bike = nullptr;

  void Refresh(TBikeValues v, int rear) {
    names.clear();
    values.clear();
    TCurrentValuesInput in;
    in.RearPos = rear;
    TPointsStackGuard g = bike->UseResultScoped(rear, 0, false);
    RefreshCurrentValues(*bike, v, in, names, values);
  }
  QString ValueOf(const QString& label) const { return values.value(names.indexOf(label)); }

  QStringList names, values;
};

TEST_F(CurrentValuesTest, RowsStartWithTheLinkSystemAndFollowTheChoice) {
  ASSERT_NE(bike, nullptr);
  ASSERT_FALSE(bike->Error());
  Refresh(InitialBikeValues(), 40);
  ASSERT_EQ(names.size(), values.size());
  EXPECT_TRUE(names.first().startsWith(bike->GetLinkModeName())) << names.first().toStdString();
  // The sample carries its sag: the travel also reads from the sag position.
  const int sag = bike->GetRZeroPosition();
  ASSERT_GT(sag, 0);
  EXPECT_EQ(ValueOf("VertRT"), QStringLiteral("40.0 mm (%1 mm)").arg(40 - sag));
  EXPECT_EQ(ValueOf("Sag"),
            QStringLiteral("30% (%1 mm) / 20% (%2 mm)").arg(sag).arg(bike->GetFZeroPosition()));
  EXPECT_TRUE(names.contains("ShockCompression"));
  EXPECT_TRUE(names.contains("MaxShockCompr"));
  // The compression at 40 mm of travel is the curve's.
  const double sc = bike->Res[ShockCompression]->At(40);
  EXPECT_EQ(ValueOf("ShockCompression"), QString::number(sc, 'f', 1) + " mm");
  EXPECT_FALSE(ValueOf("Progressivity (LevRatio)").isEmpty());
  EXPECT_FALSE(names.contains("Wheelbase"));
  // Geometry and the anti-squat rows come with their values.
  TBikeValues more = InitialBikeValues();
  for (TBikeValue b : {bvWheelBase, bvAntiSquat, bvChainGrowth, bvTrail, bvReachStack}) more.Include(b);
  Refresh(more, 0);
  TPointsStackGuard top = bike->UseResultScoped(0, 0, false);
  EXPECT_EQ(ValueOf("Wheelbase"), QString::number(bike->CalcWB(false), 'f', 1) + " mm");
  EXPECT_TRUE(ValueOf("CurrAntiSquat (a1)").endsWith('%'));
  EXPECT_TRUE(names.contains("AntiRise (ar)"));
  EXPECT_TRUE(names.contains("Trail"));
  EXPECT_TRUE(names.contains("Reach") && names.contains("Stack"));
}

TEST_F(CurrentValuesTest, AFailedBikeShowsItsErrorRowsAfterTheSystem) {
  bike->SetError(true);
  bike->ErrorPos = 77;
  Refresh(InitialBikeValues(), 0);
  const qsizetype err = names.indexOf("BikeErroneous 77");
  ASSERT_GE(err, 1);
  EXPECT_EQ(names[err - 1], "-");
  EXPECT_TRUE(names.first().startsWith(bike->GetLinkModeName()));
  bike->CalcAll(0);
}

TEST_F(CurrentValuesTest, ProgressivityComparesFullTravelWithSag) {
  const double p = bike->GetTotalLeverageProgressivity(false);
  const TRealCollection& lr = *bike->Res[LevRatio];
  EXPECT_NEAR(p, 1 - lr.At(lr.XMax()) / lr.At(bike->GetRZeroPosition()), 1e-12);
  TFrameCalculator empty;
  EXPECT_TRUE(std::isnan(empty.GetTotalLeverageProgressivity(false)));
}

}  // namespace

namespace {

// In inches every length carries one inch mark: no mark after a mark, no unit twice.
TEST_F(CurrentValuesTest, InchValuesCarryOneInchMark) {
  struct TUnitBack {
    ~TUnitBack() { SetMetricType(mtMM); }
  } back;
  SetMetricType(mtInch);
  TBikeValues more = InitialBikeValues();
  for (TBikeValue b : {bvWheelBase, bvChainGrowth, bvTrail, bvReachStack}) more.Include(b);
  Refresh(more, 40);
  ASSERT_FALSE(values.isEmpty());
  const QRegularExpression twice(QStringLiteral("\"\\s*\""));
  for (qsizetype i = 0; i < values.size(); ++i)
    EXPECT_FALSE(twice.match(values[i]).hasMatch())
        << names[i].toStdString() << ": " << values[i].toStdString();
  for (const QString& n : names) EXPECT_FALSE(twice.match(n).hasMatch()) << n.toStdString();
  const int sag = bike->GetRZeroPosition();
  EXPECT_EQ(ValueOf("VertRT"),
            LengthToStr(false, false, 40) + QStringLiteral(" (") + LengthToStr(true, false, 40 - sag) + ")");
  EXPECT_TRUE(names.first().contains(LengthToStr(true, false, bike->MaxRTravel) + QLatin1Char('/')))
      << names.first().toStdString();
}

}  // namespace
