/*
 * Checks PedalKickbackCaption as a plain function from option fields to text, one table row per
 * form. The short forms join their parts with a slash on one line, while the long form puts a
 * carriage return after the title, even when nothing follows it.
 */
#include "projectwindow/pedal_kickback_caption.h"

#include <gtest/gtest.h>

namespace {

TEST(PedalKickbackCaptionTest, ShortLongNoRollAndGroundForms) {
  // Fields a row leaves out keep their defaults. NoGround beats Ground when both are set, and a
  // suffix of one blank leaves a single blank before the argument.
  const struct {
    TPedalKickbackCaption In;
    const char* Want;
  } cases[] = {
      {{}, "Current pedal kickback"},
      {{.ShortTotal = true}, "Pedal kickback"},
      {{.ShortTotal = true, .NoRWRot = true}, "Pedal kickback / No RW rotation"},
      {{.Ground = true}, "Current pedal kickback / Ground"},
      {{.Ground = true, .NoRWRot = true}, "Current pedal kickback / No RW rotation / Ground"},
      {{.NoGround = true, .Ground = true}, "Current pedal kickback"},
      {{.Long = true}, "Pedal kickback\r"},
      {{.Long = true, .Suffix = "(32x18)"}, "Pedal kickback (32x18)\r"},
      {{.Long = true, .Suffix = " ", .FormatArg = "32x18"}, "Pedal kickback 32x18\r"},
      {{.Long = true, .NoRWRot = true}, "Pedal kickback\rNo RW rotation"},
      {{.Long = true, .Ground = true}, "Pedal kickback\rGround"},
      {{.Long = true, .Ground = true, .NoRWRot = true}, "Pedal kickback\rNo RW rotation / Ground"},
  };
  for (const auto& c : cases) EXPECT_EQ(PedalKickbackCaption(c.In).toStdString(), std::string(c.Want));
}

}  // namespace
