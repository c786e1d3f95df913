/*
 * Builds a window around a web browser, with a row of buttons or the caller's panel beside it, and
 * runs it modally. A file name becomes an address first, then the window is created, shown, run
 * and freed. The page is not loaded during creation: a task queued with the idle manager does it
 * later, so the window can be gone by then.
 */
#include "webbrowser/html_form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QScreen>
#include <QToolButton>
#include <stdexcept>

#include "appframe/base_form.h"
#include "appframe/button_glyph.h"
#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "foundation/logger.h"

namespace {

// The space that percentages refer to: the work area of the active window's screen if that window
// is a TBaseForm, else the whole primary screen, or 1024 x 768 without any screen.
QRect Room() {
  QWidget* active = QApplication::activeWindow();
  if (qobject_cast<TBaseForm*>(active) && active->screen()) return active->screen()->availableGeometry();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// The buttons run from the right edge to the left, each 88 x 22 with 3 above and below and 8 to its
// right, at the DPI of the form's monitor; an item's "[name]" is its icon at 3/4 of the height.
QWidget* ButtonRow(TBaseForm* form, const QStringList& items, const THTMLFormOptions& o) {
  auto* row = new QWidget(form);
  row->setObjectName(QStringLiteral("pnButtons"));
  row->setFixedHeight(form->ScaleToCurrentMonitorDPI(30));
  auto* h = new QHBoxLayout(row);
  h->setDirection(QBoxLayout::RightToLeft);
  const int width = form->ScaleToCurrentMonitorDPI(88), height = form->ScaleToCurrentMonitorDPI(22);
  const int vertical = form->ScaleToCurrentMonitorDPI(3), right = form->ScaleToCurrentMonitorDPI(8);
  h->setContentsMargins(0, vertical, 0, vertical);
  h->setSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    const QString item = items[i];
    // "Close[exit]" gives the text "Close" and the icon "exit"; without a closing bracket the rest
    // of the item is the icon's name.
    const qsizetype open = item.indexOf(QLatin1Char('['));
    const QString text = (open < 0 ? item : item.left(open)).trimmed();
    auto* b = new QToolButton(row);
    b->setObjectName(QStringLiteral("bHTMLForm%1").arg(i));
    b->setText(MsgDlgLangStr(text, text));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFixedSize(width, height);
    b->setProperty("Tag", i);
    if (open >= 0) {
      const qsizetype close = item.indexOf(QLatin1Char(']'), open);
      const QString icon = item.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
      if (!icon.isEmpty()) SetButtonGlyph(b, icon, height * 3 / 4);
    }
    // Laid out from the right: the space first lies to the button's right.
    h->addSpacing(right);
    h->addWidget(b, 0, Qt::AlignTop);
    // The index counts from 0 without the caption item. The callback is copied, so the options
    // need not outlive this call.
    QObject::connect(b, &QToolButton::clicked, form, [form, i, f = o.OnButtonClick] {
      if (f) f(form, i);
    });
  }
  // In a right-to-left row the last item lies leftmost, so the stretch keeps the buttons at the
  // right edge.
  h->addStretch(1);
  return row;
}

}  // namespace

// In a room of 1366, a wanted 80 gives 1092 (rounded down), 100 the full 1366 and 101 just 101
// pixels. The minimum wins even over the room.
int HTMLFormExtent(int Wanted, int Room, int Minimum) {
  const int v = Wanted > 100 ? Wanted : Room * Wanted / 100;
  return std::max(v, Minimum);
}

QDialog* CreateHTMLForm(const QString& UrlOrContent, const THTMLFormOptions& o) {
  QStringList items;
  QString caption;
  // A panel of the caller's takes precedence: the captions are then not read at all, including the
  // window caption.
  if (!o.Controls && !o.ButtonCaptions.trimmed().isEmpty()) {
    for (const QString& s : o.ButtonCaptions.split(QLatin1Char(','))) items << s.trimmed();
    // "*Library,Close" leaves one button, "Close"; the caption is cut to 99 characters.
    if (!items.isEmpty() && items.first().startsWith(QLatin1Char('*')))
      caption = items.takeFirst().mid(1, 99);
    // Checked before the window exists; a caption without buttons is held to it too.
    if (o.ControlsAlign != caTop && o.ControlsAlign != caBottom)
      throw std::invalid_argument("ShowHTMLForm ControlsAlign invalid.");
  }
  // Owned here until the release at the end, so an exception on the way frees the window with its
  // children.
  auto form = std::make_unique<TBaseForm>();
  form->setObjectName(QStringLiteral("HTMLForm"));
  form->setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint);
  form->setWindowTitle(caption);
  const QRect room = Room();
  const int w = HTMLFormExtent(o.Width, room.width(), o.MinWidth);
  const int h = HTMLFormExtent(o.Height, room.height(), o.MinHeight);
  form->setMinimumSize(o.MinWidth, o.MinHeight);
  form->resize(w, h);
  auto* v = new QVBoxLayout(form.get());
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* browser = new TWebBrowser2(form.get());
  browser->OnConsoleMsg = o.OnConsoleMessage;
  QWidget* bar = o.Controls ? o.Controls : (items.isEmpty() ? nullptr : ButtonRow(form.get(), items, o));
  // From here on the window owns the caller's panel and deletes it with itself.
  if (bar) bar->setParent(form.get());
  if (bar && o.ControlsAlign == caTop) v->addWidget(bar);
  v->addWidget(browser, 1);
  // A caller's panel with caClient also ends up here, below the page.
  if (bar && o.ControlsAlign != caTop) v->addWidget(bar);
  if (o.OnBrowser) o.OnBrowser(browser);
  if (!UrlOrContent.isEmpty()) {
    const QString content = UrlOrContent;
    // The task holds its own copy of the text and a guarded pointer, which is null once the
    // browser has been destroyed.
    GetIdleManager()->AddSingleTask(
        [guard = QPointer<TWebBrowser2>(browser), content] {
          if (!guard) return;
          const QString l = content.left(8).toLower();
          if (l.startsWith(QLatin1String("http://")) || l.startsWith(QLatin1String("https://")) ||
              l.startsWith(QLatin1String("file://")))
            guard->LoadURL(content);
          else
            guard->LoadHTMLString(content);
        },
        false, QStringLiteral("loadhtml"), 500, true);
  }
  return form.release();
}

void ShowHTMLForm(const QString& UrlOrContent, const THTMLFormOptions& o) {
  try {
    std::unique_ptr<QDialog> form(CreateHTMLForm(UrlOrContent, o));
    if (auto* b = qobject_cast<TBaseForm*>(form.get())) {
      b->show();
      b->CenterOnScreen();
    }
    form->exec();
  } catch (const std::exception& e) {
    // The exception for a wrong alignment ends here too: the caller gets no window and learns of
    // it only from the log.
    GetLogger()->Log(llError, e, QStringLiteral("ShowHTMLForm Chromium"));
  }
}

void ShowHTMLFormFromFile(const QString& FileName, const THTMLFormOptions& o) {
  QString path = FileName;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  ShowHTMLForm(QStringLiteral("file:///") + path, o);
}
