#pragma once
// ShowHTMLForm: an address or an HTML text in a modal window of its own, with an optional row of
// buttons or a panel of the caller's above or below the page.

#include <QString>
#include <functional>

#include "webbrowser/web_browser2.h"

class QDialog;
class QWidget;

enum TControlsAlign { caTop, caBottom, caClient };

struct THTMLFormOptions {
  // Above 100: pixels; else a percentage of the work area (or of the desktop).
  int Width = 80;
  int Height = 80;
  // "*Caption,Item[icon],Item": a first item with "*" is the window caption.
  QString ButtonCaptions;
  std::function<void(QDialog* Form, int Tag)> OnButtonClick;
  QWidget* Controls = nullptr;  // taken over by the window
  TControlsAlign ControlsAlign = caBottom;
  int MinWidth = 0;
  int MinHeight = 0;
  TWebBrowser2::TConsoleMsgEvent OnConsoleMessage;
  // The window's browser, before anything is loaded into it.
  std::function<void(TWebBrowser2* Browser)> OnBrowser;
};

// The window's size for a wanted size (see THTMLFormOptions), the room it may take and the minimum.
int HTMLFormExtent(int Wanted, int Room, int Minimum);
// Builds the window (caller owns it); raises std::invalid_argument for buttons with caClient.
QDialog* CreateHTMLForm(const QString& UrlOrContent, const THTMLFormOptions& o);
// Shows it modally and frees it; an error is logged ("ShowHTMLForm Chromium").
void ShowHTMLForm(const QString& UrlOrContent, const THTMLFormOptions& o);
void ShowHTMLFormFromFile(const QString& FileName, const THTMLFormOptions& o);
