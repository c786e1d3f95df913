#pragma once
// Skins: named looks of the whole program, each a palette and a style sheet. One skin manager holds
// the known skins and which one is on; the main window creates it and sets it here. Without a
// manager everything behaves as with skinning off. TSkinnedForm recolours its controls after the
// skin when shown.

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QPalette>
#include <QString>

#include "foundation/color_utils.h"

struct TSkin {
  QPalette Palette;
  QString StyleSheet;
  QColor GlobalColor;      // background of edits and lists
  QColor GlobalFontColor;  // text of every control
};

class TSkinManager {
 public:
  void AddSkin(const QString& name, const TSkin& skin) { fSkins.insert(name.toLower(), skin); }
  bool HasSkin(const QString& name) const { return fSkins.contains(name.toLower()); }
  // The skin of that name; an unknown name gives the application's default look.
  TSkin Skin(const QString& name) const;

  bool Active() const { return fActive; }
  // Switching applies the skin's palette and style sheet to the application, or restores the look
  // the application had before the first skin.
  void SetActive(bool active);
  const QString& SkinName() const { return fSkinName; }
  void SetSkinName(const QString& name);
  QColor GlobalColor() const { return Skin(fSkinName).GlobalColor; }
  QColor GlobalFontColor() const { return Skin(fSkinName).GlobalFontColor; }

 private:
  void Apply();

  QMap<QString, TSkin> fSkins;
  bool fActive = false;
  QString fSkinName;
  bool fSavedDefault = false;
  QPalette fDefaultPalette;
  QString fDefaultStyleSheet;
};

// The program's skin manager (borrowed), or null.
void SetSkinManager(TSkinManager* manager);
TSkinManager* GetSkinManager();

bool IsSkinActive();
QString GetActiveSkinName();
TColor GetSkinGlobalColor(TColor Default);
TColor GetSkinGlobalFontColor(TColor Default);
// Selects SkinName, with " (internal)" appended unless it already ends in "(internal)", when
// activating; switches the manager on or off; then ReskinAllForms.
void SetSkin(bool Active, const QString& SkinName);
// Recolours the controls of every form and calls SkinChanged on every skinned form.
void ReskinAllForms();

class TSkinnedForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSkinnedForm(QWidget* parent = nullptr) : QDialog(parent) {}

  // Font colour of the form after the skin, then every control recoloured, then SkinChanged.
  void ApplySkinColors();
  // Called after the skin colours were applied; for forms that draw skin-dependent parts themselves.
  virtual void SkinChanged(const QString& SkinName, bool Active);

 protected:
  void showEvent(QShowEvent* event) override;
};
