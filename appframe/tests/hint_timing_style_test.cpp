#include "appframe/hint_timing_style.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

TEST(HintTimingStyleTest, HintsWakeUpAfterFiftyMillisecondsAndTheLookStays) {
  const QString name = QApplication::style()->name();
  const int fallAsleep = QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay);
  InstallHintTiming();
  QStyle* style = QApplication::style();
  EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
  EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), fallAsleep);
  EXPECT_EQ(style->name(), name);
  InstallHintTiming();
  EXPECT_EQ(QApplication::style(), style) << "installed once";
}

}  // namespace
