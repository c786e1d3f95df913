/*
 * Lays out the About box, fills it when first shown and passes clicks on its components link and
 * logo on to their targets. The constructor creates controls that are mostly empty and are known
 * by object name; the first showing looks them up by that name and sets texts, links and pictures.
 * Later showings only retry the OpenGL line, until a renderer is known. While the box shows, the
 * language's short text is emptied, and hiding or destroying the box puts it back.
 */
#include "mainwindow/about_box.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

#include "appframe/link_label2.h"
#include "appframe/message_dialogs.h"
#include "appframe/skin.h"
#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_lib.h"
#include "drawing/gl_engine.h"
#include "drawing/torvex_logos.h"
#include "foundation/build_date.h"
#include "foundation/language_handler.h"
#include "foundation/settings_store.h"
#include "mainwindow/software_components.h"
#include "platform/registry_ini_file.h"

namespace {

QString Tr(const char* id, const char* def) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(id), QString::fromUtf8(def));
}

// The object name is the key by which FirstShowing and eventFilter find the control again. Labels,
// link labels included, are set to plain text, so markup in a translated text shows as typed.
template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  if constexpr (std::is_base_of_v<QLabel, T>) w->setTextFormat(Qt::PlainText);
  return w;
}

void SetFontStyle(QWidget* w, bool Bold, bool Italic, double Scale = 1.0) {
  QFont f = w->font();
  f.setBold(Bold);
  f.setItalic(Italic);
  if (Scale != 1.0) f.setPointSizeF(f.pointSizeF() * Scale);
  w->setFont(f);
}

// An exception, a missing picture or a null image all give a null pixmap, so the box still opens,
// just without the picture.
QPixmap LibPicture(const char* Name, int Width) {
  std::unique_ptr<TBitmapEx> b;
  try {
    b = GetLibIcon(QString::fromLatin1(Name), Width, 0, 0, false);
  } catch (...) {
    return {};
  }
  if (!b || b->Image().isNull()) return {};
  return QPixmap::fromImage(b->Image());
}

}  // namespace

// Each Control must name a TLinkLabel2 made in the constructor, because FirstShowing looks it up
// by that type and uses the result unchecked.
const std::vector<TAboutLink>& AboutLinks() {
  static const std::vector<TAboutLink> links = {
      {"LinkLabel1", "SupportMail", "mailto:support@quivert.example"},
      {"LinkLabel6", "HomePage", "https://www.quivert.example/"},
      {"LinkLabel2", "CollaborationPage", "https://www.quivert.example/collaborate/"},
      {"LinkLabel4", "TorvexPage", "https://www.torvex.example/"},
  };
  return links;
}

// Only the first line of GLVersion is used: "4.6 Core\nmore" adds "OpenGL 4.6 Core)". The leading
// line break leaves an empty line above the date.
QString AboutSpecText(const QDate& Built, int DPI, bool SkinActive, const QString& GLVersion) {
  QString s = QStringLiteral("\n(%1)\n%2DPI%3")
                  .arg(QLocale().toString(Built, QLocale::ShortFormat))
                  .arg(DPI)
                  .arg(SkinActive ? QStringLiteral("/T") : QString());
  // Before the first OpenGL frame the renderer is not known: no line rather than an empty one.
  const QString gl = GLVersion.section(u'\n', 0, 0).trimmed();
  if (!gl.isEmpty()) s += QStringLiteral("\nOpenGL %1)").arg(gl);
  return s;
}

QString ProgramVersion() {
  return QStringLiteral(QUIVERT_VERSION);
}

TAboutBox::TAboutBox(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setModal(true);
  // Only a starting size: FitHeight keeps the width and replaces the height.
  resize(398, 687);
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* icon = Named<QLabel>(this, "ProgramIcon");
  SetDesignFixedWidth(icon, 120);
  head->addWidget(icon);
  auto* names = new QVBoxLayout;
  auto* product = Named<QLabel>(this, "ProductName");
  product->setText(QStringLiteral("\"Quivert\""));
  SetFontStyle(product, true, true, 2.0);
  auto* version = Named<QLabel>(this, "Version");
  SetFontStyle(version, true, true);
  auto* edition = Named<QLabel>(this, "Label1");
  SetFontStyle(edition, true, true);
  SpecVersion = Named<QLabel>(this, "SpecVersion");
  // The renderer line can be longer than the column beside the icon.
  SpecVersion->setWordWrap(true);
  names->addWidget(product);
  names->addWidget(version);
  names->addWidget(edition);
  names->addWidget(SpecVersion);
  head->addLayout(names, 1);
  top->addLayout(head);
  // The list order is the order from top to bottom. The name prefix picks the class, so a link
  // label must keep a name that starts with "LinkLabel".
  for (const char* name : {"Copyright", "LinkLabel1", "LinkLabel6", "LinkLabel2", "Label4"}) {
    QLabel* l = QString::fromLatin1(name).startsWith(QStringLiteral("LinkLabel"))
                    ? Named<TLinkLabel2>(this, name)
                    : Named<QLabel>(this, name);
    l->setWordWrap(true);
    top->addWidget(l);
  }
  auto* torvex = Named<QWidget>(this, "pnTorvex");
  auto* th = new QHBoxLayout(torvex);
  LinkLabel4 = Named<TLinkLabel2>(torvex, "LinkLabel4");
  LinkLabel4->setWordWrap(true);
  auto* logo = Named<QLabel>(torvex, "Image1");
  logo->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the box watches the logo's mouse events itself.
  logo->installEventFilter(this);
  th->addWidget(LinkLabel4, 1);
  th->addWidget(logo);
  top->addWidget(torvex);
  auto* notes = Named<QWidget>(this, "pnVersion");
  auto* nv = new QVBoxLayout(notes);
  auto* comments = Named<QLabel>(notes, "Comments");
  comments->setWordWrap(true);
  SetFontStyle(comments, true, false);
  nv->addWidget(comments);
  top->addWidget(notes);
  auto* bottom = Named<QWidget>(this, "pnOK");
  auto* bh = new QHBoxLayout(bottom);
  auto* comps = Named<TLinkLabel2>(bottom, "SWCompsLabel");
  comps->setCursor(Qt::PointingHandCursor);
  comps->installEventFilter(this);
  auto* ok = new QPushButton(QStringLiteral("OK"), bottom);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  bh->addWidget(comps, 1);
  bh->addWidget(ok);
  top->addWidget(bottom);
}

// Acts on the release of the left button and consumes it; everything else goes on to the base
// class.
bool TAboutBox::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    if (o->objectName() == QLatin1String("SWCompsLabel")) {
      ShowComponents();
      return true;
    }
    if (o->objectName() == QLatin1String("Image1") && !LinkLabel4->Link.isEmpty()) {
      // The logo has no link of its own, so its click is replayed on LinkLabel4 and both act
      // alike. sendEvent delivers before it returns, so the event can live on the stack.
      QMouseEvent click(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(LinkLabel4, &click);
      return true;
    }
  }
  return TBaseForm::eventFilter(o, e);
}

TAboutBox::~TAboutBox() {
  // Destroyed while showing: no hide event reaches this class any more.
  if (fLangShortStrKept) SetLangShortStr(fKeptLangShortStr);
}

void TAboutBox::ShowComponents() {
  ShowInfoDlg(SoftwareComponentsText());
}

// Spontaneous events come from the window system, for example when a minimized window is restored,
// and change nothing here. The fLangShortStrKept test keeps a second show without a hide between
// from saving the emptied text over the real one.
void TAboutBox::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  if (!e->spontaneous() && !fLangShortStrKept) {
    fKeptLangShortStr = GetLangShortStr();
    fLangShortStrKept = true;
    SetLangShortStr(QString());
  }
  if (!e->spontaneous() && FirstShow) {
    // Cleared before the call, because ShowSpecText fits the height only once FirstShow is false.
    FirstShow = false;
    FirstShowing();
  } else if (!e->spontaneous() && !fRendererKnown) {
    UpdateSpecVersion();
  }
}

// A spontaneous hide, such as minimizing, leaves the short text emptied, since the box still
// counts as showing.
void TAboutBox::hideEvent(QHideEvent* e) {
  TBaseForm::hideEvent(e);
  if (!e->spontaneous() && fLangShortStrKept) {
    SetLangShortStr(fKeptLangShortStr);
    fLangShortStrKept = false;
  }
}

// An empty version leaves fRendererKnown false, so the next showing tries again; once it is true,
// later showings leave these lines alone.
void TAboutBox::UpdateSpecVersion() {
  const QString gl = TGLEngine::GetGLVersion();
  fRendererKnown = !gl.trimmed().isEmpty();
  ShowSpecText(AboutSpecText(BuildDate(), CurrentMonitorDPI(), IsSkinActive(), gl));
}

// Before the first showing the text is set without fitting, and FirstShowing then replaces it
// through UpdateSpecVersion.
void TAboutBox::ShowSpecText(const QString& Text) {
  SpecVersion->setText(Text);
  if (!FirstShow) FitHeight();
}

void TAboutBox::FitHeight() {
  // The box keeps its scaled width and takes the height its texts need there, at any resolution.
  layout()->activate();
  // Wrapped labels need more height the narrower they are, so the height is asked for at the
  // present width.
  const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                   : layout()->totalSizeHint().height();
  // The layout's minimum wins when it is larger: needed 640 with a minimum of 655 gives 655.
  resize(width(), std::max(needed, layout()->totalMinimumSize().height()));
  CenterOnScreen();
}

// Each name looked up here must match one given in the constructor, as the results are used
// unchecked. The lookup also reaches controls nested in the panels. The texts are not set again,
// so a later change of language does not alter them.
void TAboutBox::FirstShowing() {
  setWindowTitle(Tr("About", "About"));
  findChild<QLabel*>("Version")->setText(Tr("Version", "Version") + u' ' + ProgramVersion());
  findChild<QLabel*>("Label1")->setText(QStringLiteral("Ombrel"));
  UpdateSpecVersion();
  findChild<QLabel*>("Copyright")->setText(Tr("WrittenBy", "Written by the Quivert developers"));
  struct TText {
    const char* Control;
    const char* Key;
    const char* Default;
  };
  for (const TText& t :
       {TText{"LinkLabel1", "About1", "Write to the support"},
        TText{"LinkLabel6", "About2", "Quivert home page"}, TText{"LinkLabel2", "About3", "Work with us"},
        TText{"Label4", "About4", "Thanks to everyone who tried the program and told us."},
        TText{"Comments", "About7", "Suspension design and analysis for bicycles."},
        TText{"LinkLabel4", "AboutTorvex",
              "Chain Guide Anti-squat calculation provided by Torvex Suspension"},
        TText{"SWCompsLabel", "SWComponents", "Software Components used in Quivert"}})
    findChild<QLabel*>(t.Control)->setText(Tr(t.Key, t.Default));
  const TRegistryIniFile& ini = SettingsIni();
  for (const TAboutLink& l : AboutLinks()) {
    auto* label = findChild<TLinkLabel2*>(l.Control);
    // An address of blanks only is trimmed to empty, which hides its label below.
    label->Link =
        ini.ReadString(QStringLiteral("Links"), QString::fromLatin1(l.Value), QString::fromLatin1(l.Default))
            .trimmed();
    label->setVisible(!label->Link.isEmpty());
  }
  // Has to follow the loop, which sets LinkLabel4's address: without one the logo would have
  // nothing to open.
  findChild<QLabel*>("Image1")->setVisible(!LinkLabel4->Link.isEmpty());
  auto* icon = findChild<QLabel*>("ProgramIcon");
  icon->setPixmap(LibPicture("quiverticon120", icon->width()));
  auto* logo = findChild<QLabel*>("Image1");
  const QImage torvex = TorvexLogo(TTorvexLogo::About);
  // The logo is drawn for 96 pixels per inch: at 144, a 200 x 50 picture becomes 300 x 75.
  logo->setPixmap(QPixmap::fromImage(torvex.scaled(torvex.size() * CurrentPixelsPerInch() / 96,
                                                   Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  // Comes last, since the texts, hidden links and pictures set above all change the height needed.
  FitHeight();
}
