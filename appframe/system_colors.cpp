#include "appframe/system_colors.h"

#include <QApplication>
#include <QPalette>

namespace {

struct TSystemColorRole {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// Indexes 0 to 30 of the system colours, in their order.
const TSystemColorRole kRoles[] = {
    {QPalette::Active, QPalette::Button},             // scroll bar
    {QPalette::Active, QPalette::Window},             // desktop background
    {QPalette::Active, QPalette::Highlight},          // active caption
    {QPalette::Inactive, QPalette::Highlight},        // inactive caption
    {QPalette::Active, QPalette::Window},             // menu
    {QPalette::Active, QPalette::Base},               // window
    {QPalette::Active, QPalette::Shadow},             // window frame
    {QPalette::Active, QPalette::WindowText},         // menu text
    {QPalette::Active, QPalette::Text},               // window text
    {QPalette::Active, QPalette::HighlightedText},    // caption text
    {QPalette::Active, QPalette::Window},             // active border
    {QPalette::Active, QPalette::Window},             // inactive border
    {QPalette::Active, QPalette::Dark},               // application workspace
    {QPalette::Active, QPalette::Highlight},          // highlight
    {QPalette::Active, QPalette::HighlightedText},    // highlight text
    {QPalette::Active, QPalette::Button},             // button face
    {QPalette::Active, QPalette::Dark},               // button shadow
    {QPalette::Disabled, QPalette::Text},             // grey text
    {QPalette::Active, QPalette::ButtonText},         // button text
    {QPalette::Inactive, QPalette::HighlightedText},  // inactive caption text
    {QPalette::Active, QPalette::Light},              // button highlight
    {QPalette::Active, QPalette::Shadow},             // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 3D light
    {QPalette::Active, QPalette::ToolTipText},        // info text
    {QPalette::Active, QPalette::ToolTipBase},        // info background
    {QPalette::Active, QPalette::NoRole},             // unused
    {QPalette::Active, QPalette::Link},               // hot light
    {QPalette::Active, QPalette::Highlight},          // gradient active caption
    {QPalette::Inactive, QPalette::Highlight},        // gradient inactive caption
    {QPalette::Active, QPalette::Highlight},          // menu highlight
    {QPalette::Active, QPalette::Window},             // menu bar
};

}  // namespace

TColor SysColorToRGB(TColor c) {
  const auto bits = quint32(c);
  if ((bits >> 24) != 0xFF || c == kNoColor) return c;
  const quint32 index = bits & 0xFFFFFF;
  if (index >= std::size(kRoles) || kRoles[index].role == QPalette::NoRole) return 0;
  const QColor color = QApplication::palette().color(kRoles[index].group, kRoles[index].role);
  return MakeRGBA(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()), 0);
}

QColor TColorToQColor(TColor c) {
  const auto rgb = quint32(SysColorToRGB(c));
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor QColorToTColor(const QColor& c) {
  return MakeRGBA(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()), 0);
}
