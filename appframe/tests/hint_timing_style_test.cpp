/*
 * Checks that InstallHintTiming sets the tool-tip wake-up delay to 50 ms, keeps the fall-asleep
 * delay and the underlying style, and leaves the same style object in place when called again.
 */
#include "appframe/hint_timing_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProxyStyle>

namespace {

TEST(HintTimingStyleTest, HintsWakeUpAfterFiftyMillisecondsAndTheLookStays) {
  // The style is the program's: an earlier run may have installed the timing already.
  auto* earlier = qobject_cast<QProxyStyle*>(QApplication::style());
  // With a proxy already installed, its base style gives the name, because the comparison below
  // reads the base style too.
  const QString name = earlier ? earlier->baseStyle()->name() : QApplication::style()->name();
  const int fallAsleep = QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay);
  InstallHintTiming();
  QStyle* style = QApplication::style();
  EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
  EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), fallAsleep);
  auto* proxy = qobject_cast<QProxyStyle*>(style);
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->baseStyle()->name(), name) << "the same look underneath";
  InstallHintTiming();
  EXPECT_EQ(QApplication::style(), style) << "installed once";
}

}  // namespace
