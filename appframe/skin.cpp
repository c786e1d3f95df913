/*
 * Looks up skins by name, sets the active one's palette and style sheet on the application and
 * recolours controls one by one. SetSkin drives the whole path: it stores the name, switches the
 * manager, which applies the look, and then ReskinAllForms visits the controls and notifies the
 * skinned forms. The colour getters read the one shared manager pointer and return the caller's
 * default while it is null or inactive. A skinned form recolours itself again whenever it is
 * shown, so one created after a switch still gets the current colours.
 */
#include "appframe/skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "appframe/control_utils.h"
#include "appframe/system_colors.h"

namespace {

TSkinManager* skinManager = nullptr;
const QString kInternal = QStringLiteral("(internal)");

void SetRole(QWidget* w, QPalette::ColorRole role, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(role, color);
  w->setPalette(p);
}

// Check boxes, labels and combo boxes stop taking their parent's colours; panels only get the text
// colour; other controls keep theirs.
void RecolorControl(QWidget* control, const QColor& fontColor) {
  if (qobject_cast<QCheckBox*>(control) || qobject_cast<QLabel*>(control)) {
    SetRole(control, QPalette::WindowText, fontColor);
    SetRole(control, QPalette::Text, fontColor);
  } else if (qobject_cast<QComboBox*>(control)) {
    SetRole(control, QPalette::Text, fontColor);
    SetRole(control, QPalette::ButtonText, fontColor);
    SetRole(control, QPalette::Base, TColorToQColor(GetSkinGlobalColor(kClWindow)));
  } else if (control->metaObject() == &QFrame::staticMetaObject ||
             control->metaObject() == &QWidget::staticMetaObject) {
    // The meta-object is compared exactly, so a QLineEdit or another derived class with its own
    // meta-object keeps its colours.
    SetRole(control, QPalette::WindowText, fontColor);
  }
}

QColor SkinFontColor() {
  return TColorToQColor(GetSkinGlobalFontColor(kClWindowText));
}

}  // namespace

TSkin TSkinManager::Skin(const QString& name) const {
  const auto it = fSkins.constFind(name.toLower());
  if (it != fSkins.constEnd()) return *it;
  TSkin fallback;
  // Until Apply has saved the default palette, the application's present one stands in for it.
  fallback.Palette = fSavedDefault ? fDefaultPalette : QApplication::palette();
  fallback.GlobalColor = fallback.Palette.color(QPalette::Base);
  fallback.GlobalFontColor = fallback.Palette.color(QPalette::WindowText);
  return fallback;
}

void TSkinManager::SetActive(bool active) {
  fActive = active;
  Apply();
}

void TSkinManager::SetSkinName(const QString& name) {
  fSkinName = name;
  if (fActive) Apply();
}

void TSkinManager::Apply() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  // Saved once, before the first palette change made here. Saving again later would record a
  // skin's look as the default, and switching off could not restore it.
  if (!fSavedDefault) {
    fDefaultPalette = QApplication::palette();
    fDefaultStyleSheet = app->styleSheet();
    fSavedDefault = true;
  }
  // An active manager whose skin name is unknown also ends in the default look.
  if (fActive && HasSkin(fSkinName)) {
    const TSkin skin = Skin(fSkinName);
    QApplication::setPalette(skin.Palette);
    app->setStyleSheet(skin.StyleSheet);
  } else {
    QApplication::setPalette(fDefaultPalette);
    app->setStyleSheet(fDefaultStyleSheet);
  }
}

void SetSkinManager(TSkinManager* manager) {
  skinManager = manager;
}

TSkinManager* GetSkinManager() {
  return skinManager;
}

bool IsSkinActive() {
  return skinManager && skinManager->Active();
}

QString GetActiveSkinName() {
  return IsSkinActive() ? skinManager->SkinName() : QString();
}

TColor GetSkinGlobalColor(TColor Default) {
  return IsSkinActive() ? QColorToTColor(skinManager->GlobalColor()) : Default;
}

TColor GetSkinGlobalFontColor(TColor Default) {
  return IsSkinActive() ? QColorToTColor(skinManager->GlobalFontColor()) : Default;
}

void SetSkin(bool Active, const QString& SkinName) {
  if (!skinManager) return;
  // The name goes in before the switch: an inactive manager only stores it, so SetActive then
  // applies the new skin straight away. "Dark" becomes "Dark (internal)", the form under which it
  // is looked up, ignoring case.
  if (Active)
    skinManager->SetSkinName(SkinName.endsWith(kInternal) ? SkinName
                                                          : SkinName + QStringLiteral(" ") + kInternal);
  skinManager->SetActive(Active);
  ReskinAllForms();
}

void ReskinAllForms() {
  const QColor fontColor = SkinFontColor();
  ForEachScreenControl([&fontColor](QWidget* control) { RecolorControl(control, fontColor); });
  const QString name = skinManager ? skinManager->SkinName() : QString();
  const bool active = IsSkinActive();
  for (QWidget* form : ApplicationForms()) {
    if (auto* skinned = qobject_cast<TSkinnedForm*>(form)) skinned->SkinChanged(name, active);
  }
}

void TSkinnedForm::ApplySkinColors() {
  const QColor fontColor = SkinFontColor();
  SetRole(this, QPalette::WindowText, fontColor);
  ForEachFormControl(this, [&fontColor](QWidget* control) { RecolorControl(control, fontColor); });
  if (skinManager) SkinChanged(skinManager->SkinName(), skinManager->Active());
}

void TSkinnedForm::SkinChanged(const QString& /*SkinName*/, bool /*Active*/) {}

void TSkinnedForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ApplySkinColors();
}
