#pragma once
// The About box: product name, version and edition, build date, the display's DPI and the OpenGL version of
// the running program, the author and credit texts with their links, and on request the software
// components used. The texts are filled at the first showing and kept; the OpenGL line comes at a
// later showing when no frame had been drawn before the first. Every text is plain text.
// The link addresses are settings (section "Links"); a link whose address is empty is hidden.

#include <QDate>
#include <QPixmap>
#include <QString>
#include <vector>

#include "appframe/base_form.h"

class QLabel;
class TLinkLabel2;

// The link settings: value name and default address.
struct TAboutLink {
  const char* Control;  // object name of the link label
  const char* Value;    // value name in section "Links"
  const char* Default;
};
const std::vector<TAboutLink>& AboutLinks();

// The build and display lines: "\n(<date>)\n<dpi>DPI[/T]\nOpenGL <first line of the version>)"; the
// OpenGL line only once the version is known (after the first OpenGL frame).
QString AboutSpecText(const QDate& Built, int DPI, bool SkinActive, const QString& GLVersion);
// The program's version number ("0.1").
QString ProgramVersion();

class TAboutBox : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // Shows the components list (the click on the components link).
  void ShowComponents();
  // Sets the build and display lines (AboutSpecText); a shown box takes the height they need.
  void ShowSpecText(const QString& Text);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  // The components link and the logo take clicks.
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void FirstShowing();
  // The build and display lines; the renderer line once it is known.
  void UpdateSpecVersion();
  void FitHeight();

  bool FirstShow = true;
  bool fRendererKnown = false;
  // The language's short text, emptied while the box shows and given back when it goes.
  bool fLangShortStrKept = false;
  QString fKeptLangShortStr;
  QLabel* SpecVersion = nullptr;
  TLinkLabel2* LinkLabel4 = nullptr;
};
