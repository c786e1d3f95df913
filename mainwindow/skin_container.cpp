/*
 * Turns a table of colours into skins, registers them with one manager and makes that manager the
 * one the general skin functions use. The first call of GetSkinContainerForm does all this;
 * ActivateStoredSkin goes through it, so the skins are registered before a stored name is set.
 * StoredSkinValue gives the value that ActivateStoredSkin takes back at a later start.
 */
#include "mainwindow/skin_container.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Turns null by itself when the application deletes the container, so no dangling pointer is left.
QPointer<TSkinContainerForm> container;

// Colours are 0xRRGGBB without alpha; QColor ignores the alpha of a QRgb and makes them opaque.
struct TSkinColors {
  const char* Name;
  QRgb Window;
  QRgb Base;
  QRgb Text;
  QRgb Highlight;
};

// Light looks mostly; "Topaz" and "UnderWater" are the dark ones.
constexpr TSkinColors kSkins[] = {
    {"Air (internal)", 0xEEF3F8, 0xFFFFFF, 0x1E2A36, 0x4A90D9},
    {"Aluminium (internal)", 0xD9DCDF, 0xF4F5F6, 0x202326, 0x6C7A89},
    {"Beijing Ext (internal)", 0xF3E7D3, 0xFFFBF2, 0x3A1A10, 0xB22222},
    {"BluePlastic (internal)", 0xC9DDF2, 0xF2F7FD, 0x10243C, 0x2F6DB5},
    {"Calcium (internal)", 0xF7F7F4, 0xFFFFFF, 0x2B2B2B, 0x7FA650},
    {"Clean card (internal)", 0xF0F0F0, 0xFFFFFF, 0x303030, 0x3C8DBC},
    {"MacMetal (internal)", 0xD6D6D6, 0xF7F7F7, 0x1C1C1C, 0x3875D7},
    {"Neutral2 (internal)", 0xE4E2DE, 0xF8F7F5, 0x262522, 0x8A7F6B},
    {"Sand (internal)", 0xE9DFC8, 0xFBF7EC, 0x3B3326, 0xB08A3E},
    {"Topaz (internal)", 0x3B342C, 0x2A251F, 0xEDE3D1, 0xD9A441},
    {"UnderWater (internal)", 0x1F3C4F, 0x163040, 0xDCEFF7, 0x3BA7C9},
    {"Winter2011 (internal)", 0xE6EEF5, 0xFBFDFF, 0x1D2B3A, 0x6BA3CF},
    {"WLM (internal)", 0xDCEAF6, 0xFFFFFF, 0x14304C, 0x3A83C4},
    {"XPSilver (internal)", 0xE0DFE3, 0xFFFFFF, 0x000000, 0x6E8CB4},
};

// For "Air (internal)" the red of a disabled text is (30 + 238) / 2 = 134, between the dark text
// and the light window.
TSkin MakeSkin(const TSkinColors& c) {
  const QColor window(c.Window);
  const QColor base(c.Base);
  const QColor text(c.Text);
  // Disabled texts halfway between the text and the face, so that they read as disabled.
  const QColor dim((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                   (text.blue() + window.blue()) / 2);
  TSkin s;
  // Derives a full palette from the window colour; it must come first, as the lines below replace
  // single roles in it.
  s.Palette = QPalette(window);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
    s.Palette.setColor(QPalette::Active, role, text);
    s.Palette.setColor(QPalette::Inactive, role, text);
    s.Palette.setColor(QPalette::Disabled, role, dim);
  }
  for (auto role : {QPalette::Base, QPalette::ToolTipBase}) s.Palette.setColor(role, base);
  s.Palette.setColor(QPalette::AlternateBase, window);
  s.Palette.setColor(QPalette::Button, window);
  s.Palette.setColor(QPalette::Highlight, QColor(c.Highlight));
  // White on a highlight suits light skins. A dark one takes its base instead: Topaz has a base
  // lightness of 36, so its selected text is dark on gold.
  s.Palette.setColor(QPalette::HighlightedText, base.lightness() > 128 ? QColor(Qt::white) : base);
  s.GlobalColor = base;
  s.GlobalFontColor = text;
  return s;
}

}  // namespace

TSkinContainerForm::TSkinContainerForm(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("SkinContainerForm"));
  for (const TSkinColors& c : kSkins) sSkinManager1.AddSkin(QString::fromLatin1(c.Name), MakeSkin(c));
  // None of the internal skins: nothing changes until the user's skin is set.
  sSkinManager1.SetSkinName(QStringLiteral("BlueGlass (internal)"));
}

// Withdraws the manager before the member is destroyed, but leaves a different manager in place if
// one was set since.
TSkinContainerForm::~TSkinContainerForm() {
  if (GetSkinManager() == &sSkinManager1) SetSkinManager(nullptr);
}

const QStringList& TSkinContainerForm::InternalSkinNames() {
  static const QStringList names = [] {
    QStringList l;
    for (const TSkinColors& c : kSkins) l << QString::fromLatin1(c.Name);
    return l;
  }();
  return names;
}

// Needs the application object to exist, as it becomes the owner that deletes the container.
TSkinContainerForm* GetSkinContainerForm() {
  if (!container) {
    container = new TSkinContainerForm(QCoreApplication::instance());
    SetSkinManager(&container->sSkinManager1);
  }
  return container;
}

// The name is set before switching on, so the manager never comes on with the previous skin. An
// empty value only switches it off and keeps the name.
void ActivateStoredSkin(const QString& Value) {
  TSkinManager& m = GetSkinContainerForm()->sSkinManager1;
  if (!Value.isEmpty()) m.SetSkinName(Value);
  m.SetActive(!Value.isEmpty());
}

QString StoredSkinValue() {
  return IsSkinActive() ? GetActiveSkinName() : QString();
}
