#pragma once
// An HTML text in a window of its own: modal, returning the "http://" link the user clicked, or
// non-modal and staying on top until the next one replaces it.

#include <QPoint>
#include <QRect>

#include "appframe/base_form.h"

class QTextBrowser;
class QUrl;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class THTMLViewerForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit THTMLViewerForm(QWidget* parent = nullptr);
  ~THTMLViewerForm() override;

  // Shows aHtml at pos with the given size once the page is laid out. Modal: the chosen link, or
  // empty when the window was closed without one. Non-modal: empty at once.
  static QString ShowHTML(const QString& aHtml, const QString& aTitle, QPoint pos, int aWindowWidth,
                          int aWindowHeight, TFormBorderStyle aBorderStyle, bool aModal);
  // A one-paragraph page: bgColor as six upper-case hexadecimal digits behind "#".
  static QString GetSimplePageHtml(const QString& aText, quint32 bgColor, int fontsize);
  // The window ShowHTML made last, while it exists.
  static THTMLViewerForm* Current();

  QTextBrowser* Viewer() const { return HtmlViewer1; }
  // What a click on the link does (as a click in the viewer).
  void HtmlViewer1HotSpotClick(const QUrl& link);

 private:
  QTextBrowser* HtmlViewer1 = nullptr;
  QString fResLinkHref;
  QRect fDstBoundRect;
};
