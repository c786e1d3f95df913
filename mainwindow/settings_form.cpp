/*
 * Builds the settings dialog, fills its controls from the program settings and writes them back.
 * Controls are found by object name, so the names given in BuildForm must match those in kCaptions
 * and in the rows of SettingRows. When the program shows the dialog, the old state is taken before
 * FillControls runs. Close goes through TakeTypedNumbers, StoreControls and StorePassword in that
 * order, so a refused number stops it before a setting is stored. While fFilling is set, the
 * handlers that test it return at once.
 */
#include "mainwindow/settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "appframe/button_glyph.h"
#include "appframe/edit_with_buttons.h"
#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "appframe/msg_dlg_answers.h"
#include "appframe/skin.h"
#include "appframe/typed_number.h"
#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing_gle.h"
#include "drawing/gl_engine.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/logger.h"
#include "mainwindow/http_get.h"
#include "mainwindow/proxy_settings.h"
#include "mainwindow/skin_container.h"
#include "platform/secret_store.h"

namespace {

// The id is read as Latin-1 and the default as UTF-8, so only a default may hold letters outside
// Latin-1. Without a default the handler is given a null string.
QString Tr(const char* id, const char* def = nullptr) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(id), def ? QString::fromUtf8(def) : QString());
}

const QStringList& FontScales() {
  static const QStringList l = {"50%",  "60%",  "70%",  "80%",  "90%", "100%",
                                "110%", "125%", "150%", "175%", "200%"};
  return l;
}

const QStringList& DPIScales() {
  static const QStringList l = {"50%",  "65%",  "75%",  "80%",  "85%",  "90%",  "95%",  "100%",
                                "105%", "110%", "115%", "120%", "125%", "150%", "175%", "200%"};
  return l;
}

// The entry that shows Factor, else "100%".
int PercentEntry(const QComboBox* Box, double Factor) {
  // The factor is rounded to a whole percent before the search: 1.25 looks for "125%", and 1.004
  // finds "100%". The match is on the whole text, so the lists must be written in just this form.
  const int i = Box->findText(QString::asprintf("%.0f%%", Factor * 100.0));
  return i >= 0 ? i : Box->findText(QStringLiteral("100%"));
}

// The way back from PercentEntry: "125%" gives 1.25. It relies on the entries being a plain number
// and a percent sign, which is why they are not translated.
double PercentFactor(const QString& Entry) {
  return QString(Entry).remove(u'%').toDouble() / 100.0;
}

// The parent owns the widget from here on and deletes it. The object name is what findChild looks
// for later, so renaming a control means changing its name in the handlers and tables too. The
// pointer comes back with its own type, so the call can stand inside another one.
template <typename T>
T* Named(QWidget* parent, const char* name, T* w) {
  w->setParent(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QComboBox* List(QWidget* parent, const char* name) {
  return Named(parent, name, new QComboBox);
}

QLabel* Caption(QWidget* parent, const char* name) {
  return Named(parent, name, new QLabel);
}

QCheckBox* Tick(QWidget* parent, const char* name) {
  return Named(parent, name, new QCheckBox);
}

// Makes an edit for whole numbers with a step button for each direction. No range is set here:
// BuildForm connects the buttons to Clamp, and typed text is checked by TakeTypedNumbers.
TEditWithButtons* UpDown(QWidget* parent, const char* name) {
  auto* e = Named(parent, name, new TEditWithButtons);
  e->SetEditType(etNumeric);
  e->SetNumMode(nmInteger);
  e->SetButtons({ewbUpDownUP, ewbUpDownDOWN});
  return e;
}

// The translated caption of each control, by object name.
struct TCaption {
  const char* Control;
  const char* Key;
  const char* Default;
};
// LoadTexts sets these on labels and buttons only. A name it does not find, or one of another kind
// of control, is passed over without a message, so a misspelt name shows only as a caption that
// stays empty.
constexpr TCaption kCaptions[] = {
    {"lbLang", "Language", "Language"},
    {"lbPerpStep", "APStep", "Perpendicular step"},
    {"lbPerpLen", "APLen", "Perpendicular length"},
    {"lbCrossSize", "CrossSize", "Cross size"},
    {"lbUnit", "MUnit", "Length unit"},
    {"lbMassUnit", "MassUnit", "Weight unit"},
    {"lbShockUnit", "SpringUnit", "Spring rate unit"},
    {"lbPressUnit", "PressureUnit", "Pressure unit"},
    {"lbForceUnit", "ForceUnit", "Force unit"},
    {"lbProxyUser", "Username", "User name"},
    {"lbProxyPswd", "Password", "Password"},
    {"lbRenderMode", "RenderingMode", "Rendering mode"},
    {"lbScreenDPI", "ScreenDPIScaling", "Screen DPI scaling"},
    {"lbCoordDecimals", "CoordDecimals", "Coordinate decimals"},
    {"lbBackupDir", "BackupDir", "Backup files directory"},
    {"lbSkins", "SkinStyle", "Skin style"},
    {"lbFont", "DrawingFont", "Drawing font"},
    {"lbDegChar", "DegreeCharacter", "Degree character"},
    {"lbMaxCurves", "MaxCurvesOnAGraph", "Maximum curves on a diagram"},
    {"lbWheelFormat", "WheelSizeFormat", "Wheel size format"},
    {"Button1", "Default", "Default"},
    {"bOK", "Close", "Close"},
    {"sbClearMsgDlgAns", "ClearMsgBoxAns", "Clear message box auto-answers"},
    {"sbShowShortcuts", "ShowShortcuts", "Show shortcuts"},
    {"cbReloadFiles", "ReloadFiles", "Reopen the last files at start"},
    {"cbTravelOneBtn", "TravelModeOneBtn", "Travel with one mouse button"},
    {"cbCheckUpdate", "CheckForNewVersion", "Check for new version"},
    {"cbMultiline", "MultilineTabs", "Multi-line tabs"},
    {"cbGraphOrigoSag", "GraphXOrigoAtSag", "Graph origin at sag"},
    {"cbScrollbarsExact", "ExactScrollbars", "Exact scroll bars"},
    {"cbShowGradients", "ShowGradients", "Show gradients"},
    {"cbGraphCrossHair", "GraphCrossHair", "Graph cross-hair"},
    {"lbProxyServer", "ProxyServer", "Server"},
    {"lbProxyPort", "ProxyPort", "Port"},
};

}  // namespace

TSettingsForm::TSettingsForm(const QStringList& Codes, const QStringList& Names, int* MaxCurves,
                             QWidget* parent)
    : TBaseForm(parent), fLanguageNames(Names) {
  setObjectName(QStringLiteral("SettingsForm"));
  setModal(true);
  fTarget.LanguageCodes = Codes;
  // The names are listed in the order of InternalSkinNames. SkinPicked goes from the list entry
  // back to the internal name by position, so neither sorting nor filtering may happen here.
  for (const QString& s : TSkinContainerForm::InternalSkinNames()) fTarget.SkinNames << ListedSkinName(s);
  fTarget.MaxCurves = MaxCurves;
  // The font is changed only when the dialog ends with OK; on false the caller's font is as it
  // was.
  ChooseFont = [this](QFont& f) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, f, this, Tr("DrawingFont", "Drawing font"));
    if (ok) f = chosen;
    return ok;
  };
  ChooseFolder = [this](const QString& start) {
    return QFileDialog::getExistingDirectory(this, Tr("SavePath", "Save to folder"), start);
  };
  BuildForm();
}

void TSettingsForm::BuildForm() {
  setMinimumSize(700, 580);
  resize(870, 587);
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);
  auto* left = new QGridLayout;
  columns->addLayout(left, 3);
  int row = 0;
  // Each call takes the next grid row, as row is captured by reference. An extra widget shares the
  // second column with the first one, which gets the spare width.
  auto line = [&](const char* label, QWidget* w, QWidget* extra = nullptr) {
    left->addWidget(Caption(this, label), row, 0);
    if (extra) {
      auto* h = new QHBoxLayout;
      h->addWidget(w, 1);
      h->addWidget(extra);
      left->addLayout(h, row, 1);
    } else {
      left->addWidget(w, row, 1);
    }
    ++row;
  };
  line("lbLang", List(this, "cbLang"));
  line("lbSkins", List(this, "cbSkins"));
  QComboBox* renderMode = List(this, "cbRenderMode");
  QComboBox* quality = List(this, "cbGLQuality");
  // As wide as their longest entry ("Hardware accelerated (OpenGL)"), in any font and language.
  for (QComboBox* box : {renderMode, quality}) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  line("lbRenderMode", renderMode, quality);
  auto* fontRow = new QWidget(this);
  auto* fh = new QHBoxLayout(fontRow);
  fh->setContentsMargins(0, 0, 0, 0);
  fh->addWidget(Named(fontRow, "sbFont", new QPushButton), 1);
  fh->addWidget(Named(fontRow, "imGraph", new QLabel));
  fh->addWidget(List(fontRow, "cbFontSizeGraph"));
  fh->addWidget(Named(fontRow, "imBike", new QLabel));
  fh->addWidget(List(fontRow, "cbFontSizeBike"));
  line("lbFont", fontRow);
  line("lbScreenDPI", List(this, "cbScreenDPI"));
  line("lbPerpStep", Named(this, "InchEdit1", new TInchEdit));
  line("lbPerpLen", Named(this, "InchEdit2", new TInchEdit));
  line("lbCrossSize", Named(this, "InchEdit3", new TInchEdit));
  line("lbUnit", List(this, "cbUnit"));
  line("lbMassUnit", List(this, "cbMassUnit"));
  line("lbForceUnit", List(this, "cbForceUnit"));
  line("lbPressUnit", List(this, "cbPressUnit"));
  line("lbShockUnit", List(this, "cbShockUnit"));
  auto* deg = Named(this, "eDegChar", new QLineEdit);
  deg->setMaxLength(2);
  line("lbDegChar", deg, Named(this, "Button1", new QPushButton));
  line("lbCoordDecimals", UpDown(this, "EditWithButtons1"));
  line("lbMaxCurves", UpDown(this, "EditWithButtons2"));
  line("lbWheelFormat", List(this, "cbWheelFormat"));
  fLimitNote = Named(this, "lbLimitNote", new QLabel);
  fLimitNote->setTextFormat(Qt::PlainText);
  fLimitNote->setWordWrap(true);
  fLimitNote->hide();
  // The note spans both columns below the last setting. The increment leaves row at the empty row
  // after it, and the stretch set there takes up the spare height, so the lines above stay
  // together.
  left->addWidget(fLimitNote, row++, 0, 1, 2);
  left->setRowStretch(row, 1);

  auto* right = new QVBoxLayout;
  columns->addLayout(right, 2);
  for (const char* name : {"cbReloadFiles", "cbTravelOneBtn", "cbCheckUpdate", "cbShowGradients",
                           "cbGraphOrigoSag", "cbScrollbarsExact", "cbMultiline", "cbGraphCrossHair"})
    right->addWidget(Tick(this, name));
  auto* proxy = Named(this, "gbProxy", new QGroupBox);
  auto* pg = new QGridLayout(proxy);
  pg->addWidget(Tick(proxy, "cbProxy"), 0, 0, 1, 2);
  // Adds a caption and an edit in one row of the proxy box and returns the edit, so that the port
  // can get its validator and the password its echo mode.
  auto edit = [&](int r, const char* label, const char* name) {
    pg->addWidget(Caption(proxy, label), r, 0);
    auto* e = Named(proxy, name, new QLineEdit);
    pg->addWidget(e, r, 1);
    return e;
  };
  edit(1, "lbProxyServer", "eProxyServer");
  // A line edit does not own its validator, so the proxy box is made its parent and deletes it.
  edit(2, "lbProxyPort", "eProxyPort")->setValidator(new QIntValidator(0, 65535, proxy));
  edit(3, "lbProxyUser", "eProxyUser");
  QLineEdit* pswd = edit(4, "lbProxyPswd", "eProxyPswd");
  pswd->setEchoMode(QLineEdit::Password);  // never shown
  fProxyNote = Named(proxy, "lbProxyNotRemembered", new QLabel);
  fProxyNote->setTextFormat(Qt::PlainText);
  fProxyNote->setWordWrap(true);
  fProxyNote->hide();
  pg->addWidget(fProxyNote, 5, 0, 1, 2);
  right->addWidget(proxy);
  right->addWidget(Named(this, "sbClearMsgDlgAns", new QPushButton));
  auto* backup = new QHBoxLayout;
  backup->addWidget(Caption(this, "lbBackupDir"), 1);
  backup->addWidget(Named(this, "sbSelectBackupDir", new QPushButton(QStringLiteral("..."))));
  backup->addWidget(Named(this, "sbShowBackupDir", new QToolButton));
  right->addLayout(backup);
  auto* shortcuts = Named(this, "sbShowShortcuts", new QPushButton);
  // Stays hidden until SetShowShortcuts is given a function to call.
  shortcuts->hide();
  right->addWidget(shortcuts);
  right->addStretch(1);
  auto* ok = Named(this, "bOK", new QPushButton);
  ok->setDefault(true);
  top->addWidget(ok, 0, Qt::AlignRight);

  auto* cbLang = findChild<QComboBox*>("cbLang");
  // The activated signal comes from a user's choice only. When FillControls or UnitChanged sets an
  // index in code, these handlers are not run; currentIndexChanged would call them then as well.
  connect(cbLang, &QComboBox::activated, this, &TSettingsForm::LanguageChanged);
  connect(findChild<QComboBox*>("cbSkins"), &QComboBox::activated, this, &TSettingsForm::SkinPicked);
  connect(findChild<QComboBox*>("cbUnit"), &QComboBox::activated, this, [this] { UnitChanged(); });
  for (const char* name : {"cbRenderMode", "cbGLQuality"})
    connect(findChild<QComboBox*>(name), &QComboBox::activated, this, [this] { UpdateEnabled(); });
  // Like activated above, clicked is not sent by setChecked, so filling the tick from its setting
  // does not run ProxyTicked.
  connect(findChild<QCheckBox*>("cbProxy"), &QCheckBox::clicked, this, [this] { ProxyTicked(); });
  connect(findChild<QPushButton*>("sbFont"), &QPushButton::clicked, this, [this] { FontClicked(); });
  connect(findChild<QPushButton*>("Button1"), &QPushButton::clicked, this,
          [this] { findChild<QLineEdit*>("eDegChar")->setText(QStringLiteral("\u00B0")); });
  connect(findChild<QPushButton*>("sbClearMsgDlgAns"), &QPushButton::clicked, this,
          [this] { ClearAnswersClicked(); });
  connect(findChild<QPushButton*>("sbSelectBackupDir"), &QPushButton::clicked, this,
          [this] { SelectBackupDir(); });
  connect(findChild<QToolButton*>("sbShowBackupDir"), &QToolButton::clicked, this,
          [this] { ShowBackupDir(); });
  connect(shortcuts, &QPushButton::clicked, this, [this] {
    if (fShowShortcuts) fShowShortcuts();
  });
  connect(ok, &QPushButton::clicked, this, [this] { CloseClicked(); });
  auto* digits = findChild<TEditWithButtons*>("EditWithButtons1");
  // The up and down buttons have stepped the value already; it is held to its range.
  digits->OnClick = [this, digits](TEditButton) { Clamp(digits, 0, 1); };
  // The number of curves is held from 2 to 4: a step that ends at 5 is put back to 4, one that
  // ends at 1 to 2.
  auto* curves = findChild<TEditWithButtons*>("EditWithButtons2");
  curves->OnClick = [this, curves](TEditButton) { Clamp(curves, 2, 4); };
  // Sent when the edit is left or Enter is pressed. With true, the limited fields are brought into
  // range and noted, and unreadable text waits until Close.
  connect(curves->Editor(), &QLineEdit::editingFinished, this, [this] { TakeTypedNumbers(true); });
}

void TSettingsForm::SetShowShortcuts(std::function<void()> Show) {
  fShowShortcuts = std::move(Show);
  // The member is tested and not the parameter, which has been moved from. An empty function hides
  // the button again.
  findChild<QPushButton*>("sbShowShortcuts")->setVisible(static_cast<bool>(fShowShortcuts));
}

// Only a change from off to on counts: a check that was on already when the dialog was shown gives
// false. The old value is replaced at the next showing, so ask before that.
bool TSettingsForm::CheckUpdateSwitchedOn() const {
  return GlobalSettings().CheckForNewVersion && !fCheckUpdate0;
}

void TSettingsForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  // Spontaneous events come from the window system, for example when a minimized window is
  // restored. Going on would fill the controls anew and lose what the user has typed.
  if (e->spontaneous()) return;
  // The lists are as wide as their entries, which a translation may lengthen: the window is never
  // narrower than its controls need whole.
  if (QLayout* l = layout()) {
    // The minimum only grows: expandedTo takes the larger width and height, so the 700 by 580 set
    // in BuildForm remains the lower bound.
    setMinimumSize(minimumSize().expandedTo(l->totalMinimumSize()));
    resize(size().expandedTo(minimumSize()));
  }
  const int dpi = CurrentMonitorDPI();
  // A width of 0 marks the first showing. The size is kept as it would be at 96 DPI: 870 pixels at
  // 144 DPI are kept as 580, and a later showing at 192 DPI makes them 1160. Multiplying before
  // dividing matters, as 96 / 144 alone is 0 in whole numbers.
  if (fW0 == 0) {
    fW0 = width() * 96 / dpi;
    fH0 = height() * 96 / dpi;
  } else {
    resize(fW0 * dpi / 96, fH0 * dpi / 96);
  }
  LoadIcons();
  CenterOnScreen();
  // Opened from the keyboard as often as not (Alt+P): the control that has the focus shows it from
  // the start, not only after the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
  // Every showing starts at the top, not on the control the last one was left on.
  findChild<QComboBox*>("cbLang")->setFocus(Qt::ActiveWindowFocusReason);
  fCheckUpdate0 = GlobalSettings().CheckForNewVersion;
  fQuality0 = GlobalSettings().RenderQuality;
  fLimitNotes.clear();
  fLimitNote->clear();
  fLimitNote->hide();
  TakeShownState();
  FillControls();
  // Read back from the edit once it is filled, so that StorePassword compares the edit with its
  // own first text and an untouched password counts as unchanged.
  fProxyPassword0 = findChild<QLineEdit*>("eProxyPswd")->text();
}

void TSettingsForm::LoadIcons() {
  const int h = findChild<QComboBox*>("cbFontSizeGraph")->sizeHint().height();
  for (const auto& [label, name] : {std::pair{"imGraph", "graph"}, {"imBike", "bikesmall"}}) {
    // Stays null when loading throws. The label then gets an empty pixmap, and the dialog still
    // opens.
    std::unique_ptr<TBitmapEx> b;
    try {
      b = GetLibIcon(QString::fromLatin1(name), 0, h, 0, false);
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("Settings picture"));  // the place stays empty
    }
    findChild<QLabel*>(label)->setPixmap(b ? QPixmap::fromImage(b->Image()) : QPixmap());
  }
  SetButtonGlyph(findChild<QToolButton*>("sbShowBackupDir"), QStringLiteral("open"),
                 h - ScaleToCurrentFormDPI(6));
}

void TSettingsForm::LoadTexts() {
  setWindowTitle(Tr("Settings", "Program settings"));
  for (const TCaption& c : kCaptions) {
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(c.Control));
    const QString text = Tr(c.Key, c.Default);
    if (auto* l = qobject_cast<QLabel*>(w))
      l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      b->setText(text);
  }
  findChild<QGroupBox*>("gbProxy")->setTitle(QString());
  findChild<QCheckBox*>("cbProxy")->setText(Tr("HTTPProxy", "HTTP Proxy"));
  fProxyNote->setText(Tr("ProxyPasswordNotRemembered",
                         "No keyring is available: the password is kept until the program ends only."));
}

// The order of the entries carries meaning: StoreControls passes on the index of a list, not its
// text, and the language and skin handlers use it as a position. Inserting or moving an entry
// therefore changes what a stored number stands for.
void TSettingsForm::FillLists() {
  auto fill = [this](const char* name, const QStringList& items) {
    auto* box = findChild<QComboBox*>(QString::fromLatin1(name));
    box->clear();
    box->addItems(items);
  };
  fill("cbLang", fLanguageNames);
  // "None" takes entry 0, so the first skin is entry 1; SkinPicked subtracts that one again.
  QStringList skins = {Tr("None", "None")};
  skins << fTarget.SkinNames;
  fill("cbSkins", skins);
  fill("cbRenderMode",
       {Tr("softwarerenderer", "Software renderer"), Tr("hwrenderer", "Hardware accelerated (OpenGL)"),
        Tr("hwrenderer2", "Hardware accelerated (SKIA)")});
  findChild<QWidget*>("lbRenderMode")->setVisible(findChild<QComboBox*>("cbRenderMode")->count() > 1);
  fill("cbGLQuality", {Tr("NoMultisampling", "No multisampling"), Tr("Multisampling2x", "2x multisampling"),
                       Tr("Multisampling4x", "4x multisampling")});
  // A list sized to its entries keeps the minimum it had when empty: the layout would cut them.
  for (const char* name : {"cbRenderMode", "cbGLQuality"}) {
    auto* box = findChild<QComboBox*>(QString::fromLatin1(name));
    box->setMinimumWidth(box->sizeHint().width());
  }
  fill("cbFontSizeGraph", FontScales());
  fill("cbFontSizeBike", FontScales());
  fill("cbScreenDPI", DPIScales());
  // UnitChanged casts the index to TMetricType, so these entries must keep the order of that enum.
  fill("cbUnit", {Tr("Inch", "Inch"), Tr("mm", "mm"), Tr("cm", "cm"), Tr("m", "m")});
  fill("cbMassUnit", {QStringLiteral("kg"), Tr("lbs", "lbs")});
  fill("cbForceUnit", {QStringLiteral("N"), QStringLiteral("lbf")});
  fill("cbPressUnit", {QStringLiteral("Bar"), QStringLiteral("PSI")});
  fill("cbShockUnit", {Tr("lbsin", "lbs/in"), Tr("N/mm", "N/mm")});
  fill("cbWheelFormat",
       {QStringLiteral("%s (DxT)"), QStringLiteral("%s %s (D1/D2)"), QStringLiteral("%s %s (T-D)")});
}

// The order matters: the lists are emptied and built anew, which loses their selection, so the
// values from the rows can be set only afterwards. The Kind of a row decides the cast, so it must
// fit the control of that name, and the control must exist, as the pointer is used untested.
void TSettingsForm::FillControls() {
  fFilling = true;
  LoadTexts();
  FillLists();
  for (const TSettingRow& r : SettingRows(fTarget)) {
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(r.Control));
    const QVariant v = r.Read();
    switch (r.Kind) {
      case scCheck:
        static_cast<QCheckBox*>(w)->setChecked(v.toBool());
        break;
      case scList:
        static_cast<QComboBox*>(w)->setCurrentIndex(v.toInt());
        break;
      case scPercentList: {
        auto* box = static_cast<QComboBox*>(w);
        box->setCurrentIndex(PercentEntry(box, v.toDouble()));
        break;
      }
      case scLength:
        static_cast<TInchEdit*>(w)->SetValue(v.toDouble());
        break;
      case scWhole:
        // A whole number may sit in an edit with buttons or in a plain line edit, so the type is
        // asked here; StoreControls makes the same distinction.
        if (auto* e = qobject_cast<TEditWithButtons*>(w))
          e->SetValue(v.toInt());
        else
          static_cast<QLineEdit*>(w)->setText(QString::number(v.toInt()));
        break;
      case scText:
        static_cast<QLineEdit*>(w)->setText(v.toString());
        break;
      case scFontButton:
        static_cast<QAbstractButton*>(w)->setText(v.toString());
        break;
    }
  }
  // Kept for later; not offered.
  findChild<QCheckBox*>("cbGraphOrigoSag")->setChecked(false);
  // Being hidden also matters for storing: StoreControls passes over a hidden control whose row
  // says srWhenVisible, so its setting keeps its value.
  for (const char* name : {"cbGraphOrigoSag", "cbWheelFormat", "lbWheelFormat", "cbGraphCrossHair"})
    findChild<QWidget*>(name)->hide();
  UpdateEnabled();
  fFilling = false;
}

void TSettingsForm::UpdateEnabled() {
  const bool proxy = findChild<QCheckBox*>("cbProxy")->isChecked();
  for (const char* name : {"eProxyServer", "eProxyPort", "eProxyUser", "eProxyPswd"})
    findChild<QWidget*>(name)->setEnabled(proxy);
  // Multisampling can be chosen for entry 1 only, the OpenGL renderer. Disabling the list has two
  // more effects: a row marked srWhenEnabled is not stored, and CloseClicked sees no change of
  // quality.
  findChild<QComboBox*>("cbGLQuality")
      ->setEnabled(findChild<QComboBox*>("cbRenderMode")->currentIndex() == 1);
  fProxyNote->setVisible(!GetSecretStore().KeyringAvailable());
}

void TSettingsForm::StoreControls() {
  for (const TSettingRow& r : SettingRows(fTarget)) {
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(r.Control));
    // A row without a Store is only shown. For visibility isHidden is asked, which is true only
    // for a control hidden itself; isVisible would also be false while the whole dialog is not on
    // screen, and such rows would then be lost.
    if (!r.Store || (r.When == srWhenVisible && w->isHidden()) ||
        (r.When == srWhenEnabled && !w->isEnabled()))
      continue;
    switch (r.Kind) {
      case scCheck:
        r.Store(static_cast<QCheckBox*>(w)->isChecked());
        break;
      case scList:
        r.Store(static_cast<QComboBox*>(w)->currentIndex());
        break;
      case scPercentList:
        r.Store(PercentFactor(static_cast<QComboBox*>(w)->currentText()));
        break;
      case scLength:
        r.Store(static_cast<TInchEdit*>(w)->Value());
        break;
      case scWhole:
        // The edit holds a floating-point value, so it is rounded and not cut off: 2.9999 is
        // stored as 3, where a bare cast would give 2.
        if (auto* e = qobject_cast<TEditWithButtons*>(w))
          r.Store(static_cast<int>(std::lround(e->Value())));
        else
          r.Store(static_cast<QLineEdit*>(w)->text().toInt());
        break;
      case scText:
        r.Store(static_cast<QLineEdit*>(w)->text());
        break;
      // Nothing to store: FontClicked has written the font into the settings already, and the
      // button shows just its family name.
      case scFontButton:
        break;
    }
  }
  RefreshDPIForAllForms();
  // The text is built from the proxy settings that THTTPGet holds, after the loop has stored all
  // rows.
  GlobalSettings().HTTPProxySettings = THTTPGet::SettingsToStr();
  UpdateEnabled();
}

void TSettingsForm::StorePassword() {
  // The password goes to the keyring, the rest of the proxy into the settings text; only Close
  // writes it, as a cancelled dialog must leave the keyring as it was.
  const QString password = findChild<QLineEdit*>("eProxyPswd")->text();
  // An untouched password leaves the keyring alone. Emptying the edit is a change like any other
  // and goes on to the store.
  if (password == fProxyPassword0) return;
  bool remembered = true;
  GlobalSettings().HTTPProxySettings = StoreProxySettings(GetSecretStore(), &remembered);
  // The new password becomes the one to compare with, so a second call with the same text writes
  // nothing.
  fProxyPassword0 = password;
  if (!remembered) GetLogger()->Log(QStringLiteral("Proxy password not remembered: no keyring"));
}

void TSettingsForm::LanguageChanged(int Entry) {
  // The entry is used as an index into the codes, which stand in the same order as the names in
  // the list; an entry outside them is ignored.
  if (fFilling || Entry < 0 || Entry >= fTarget.LanguageCodes.size()) return;
  const QString code = fTarget.LanguageCodes[Entry].toLower();
  GlobalSettings().LangExt = code;
  InitLanguage(code);
  // A language may name the font its letters need.
  const QString font = GetLanguageHandler()->GetString(QStringLiteral("__Font"), QStringLiteral("-"));
  // Two conditions must hold: the language has the entry, and its value is not "-", which stands
  // for no font. Otherwise the drawing font stays as it is. Only the family is replaced, so bold,
  // italic and size are kept.
  if (GetLanguageHandler()->HasString(QStringLiteral("__Font"), false) && font != QStringLiteral("-"))
    GlobalSettings().DrawingFont.setFamily(font);
  FillControls();
}

void TSettingsForm::SkinPicked(int Entry) {
  if (fFilling || Entry < 0) return;
  const QStringList& names = TSkinContainerForm::InternalSkinNames();
  // Entry 3 means names[2]. Entry 0 switches the skin off and passes an empty name, as does an
  // entry past the end of the names.
  SetSkin(Entry > 0, Entry > 0 && Entry <= names.size() ? names[Entry - 1] : QString());
  raise();
  activateWindow();
}

void TSettingsForm::UnitChanged() {
  if (fFilling) return;
  // The lengths are read in the unit they were shown in, then shown in the new one.
  auto* unit = findChild<QComboBox*>("cbUnit");
  const int chosen = unit->currentIndex();
  // With the old unit back in the list, a refused number can simply end the change: the list and
  // the lengths on show still agree. It also keeps StoreControls from reading the new unit before
  // the lengths are stored.
  unit->setCurrentIndex(GetMetricType());
  if (!TakeTypedNumbers(false)) return;
  StoreControls();
  // The clamp keeps the cast within the enum; without a selection the index is -1 and becomes 0.
  SetMetricType(static_cast<TMetricType>(std::clamp(chosen, 0, int(mtM))));
  FillControls();
  if (UnitsChanged) UnitsChanged();
}

void TSettingsForm::ProxyTicked() {
  if (fFilling) return;
  THTTPProxy p = THTTPGet::ProxySettings();
  p.Enabled = findChild<QCheckBox*>("cbProxy")->isChecked();
  THTTPGet::SetProxySettings(p);
  GlobalSettings().HTTPProxySettings = THTTPGet::SettingsToStr();
  // FillControls sets the password edit to the stored value again. A password that was typed but
  // not yet stored by Close is therefore held here and put back.
  const QString typed = findChild<QLineEdit*>("eProxyPswd")->text();
  FillControls();
  if (!typed.isEmpty()) findChild<QLineEdit*>("eProxyPswd")->setText(typed);
  // Has to come after FillControls, whose UpdateEnabled enables the edit: a disabled control does
  // not take the focus.
  if (p.Enabled) findChild<QLineEdit*>("eProxyServer")->setFocus();
}

void TSettingsForm::FontClicked() {
  QFont f = GlobalSettings().DrawingFont;
  if (!ChooseFont || !ChooseFont(f)) return;
  // Family and style are copied one by one and the size is left out, so a size picked in the font
  // dialog has no effect; the font size lists of this dialog are separate.
  QFont& d = GlobalSettings().DrawingFont;
  d.setFamily(f.family());
  d.setBold(f.bold());
  d.setItalic(f.italic());
  d.setUnderline(f.underline());
  d.setStrikeOut(f.strikeOut());
  findChild<QPushButton*>("sbFont")->setText(d.family());
}

void TSettingsForm::ClearAnswersClicked() {
  ClearMsgDlgAnswers();
  ShowInfoDlg(Tr("OK", "OK"), 1000, true);
}

void TSettingsForm::SelectBackupDir() {
  if (!ChooseFolder) return;
  QString dir = ChooseFolder(GlobalSettings().BackupDir);
  if (dir.isEmpty()) return;
  // The stored folder ends in a slash, so a file name can be appended directly: "backup" becomes
  // "backup/", while a root "/" stays as it is.
  if (!dir.endsWith(u'/')) dir += u'/';
  GlobalSettings().BackupDir = dir;
}

void TSettingsForm::ShowBackupDir() {
  ShellOpen(GlobalSettings().BackupDir);
}

bool TSettingsForm::TakeTypedNumbers(bool LimitedOnly) {
  for (const TSettingRow& r : SettingRows(fTarget)) {
    // A row has a range only when Hi is above Lo; two equal bounds mean there is nothing to check.
    // Rows that are never stored are left out as well.
    if (!(r.Hi > r.Lo) || !r.Store || (LimitedOnly && !r.Limit)) continue;
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(r.Control));
    auto* buttons = qobject_cast<TEditWithButtons*>(w);
    QLineEdit* edit = buttons ? buttons->Editor() : qobject_cast<QLineEdit*>(w);
    // Disabled fields are not checked, so a bad number in a switched-off group does not keep the
    // dialog from closing.
    if (!edit || !w->isEnabled()) continue;
    const QString caption = findChild<QLabel*>(QString::fromLatin1(r.Label))->text();
    // A length is read in the default mode; the other numbers must be whole.
    const TNumMode mode = r.Kind == scLength ? nmDefault : nmInteger;
    // The two calls differ in what happens outside the range: a row with Limit gets the nearer end
    // and a message, one without it is refused.
    const TTypedNumber v = r.Limit ? LimitTypedNumber(caption, edit->text(), mode, r.Lo, r.Hi)
                                   : ReadTypedNumber(caption, edit->text(), mode, r.Lo, r.Hi);
    if (!v.OK) {
      // Leaving the edit is no time for a message box; Close tells it.
      if (LimitedOnly) continue;
      // The first refused number ends the loop, so one message appears at a time. Its text is
      // selected for typing over it.
      ShowErrorDlg(v.Message);
      edit->setFocus();
      edit->selectAll();
      return false;
    }
    // A number within its range is left as typed; nothing is written back.
    if (!v.Limited) continue;
    if (buttons)
      buttons->SetValue(v.Value);
    else
      static_cast<TInchEdit*>(w)->SetValue(v.Value);
    // The note line has room for the last message only, while the list keeps them all. After two
    // limited fields the line shows the second, and CloseClicked tells both.
    fLimitNotes << v.Message;
    fLimitNote->setText(v.Message);
    fLimitNote->show();
  }
  return true;
}

void TSettingsForm::CloseClicked() {
  if (!TakeTypedNumbers(false)) return;
  // What was taken instead of a typed number is told once more: the dialog is about to go.
  if (!fLimitNotes.isEmpty()) ShowInfoDlg(fLimitNotes.join(u'\n'));
  StoreControls();
  StorePassword();
  int result = Accepted;
  const TGlobals& g = GlobalSettings();
  // The list is compared with its entry at the showing, so going from 4x to 2x and back to 4x asks
  // nothing.
  const auto* quality = findChild<QComboBox*>("cbGLQuality");
  // A new multisampling level needs a restart only when an OpenGL canvas already runs with another.
  const bool qualityChanged = quality->isEnabled() && quality->currentIndex() != fQuality0 &&
                              !TGLEngine::GetGLVersion().isEmpty() &&
                              quality->currentIndex() != TDrawingGLE::Multisampling();
  // Must come after StoreControls, as it compares the settings just stored with the renderer the
  // program is running with.
  if (g.RenderModeSetting != g.RenderMode || qualityChanged) {
    const QString buttons = Tr("Restart", "Restart") + u',' + Tr("Later", "Later");
    const int answer =
        MessageDlg2(Tr("rendermodechanged", "Restarting software is needed to activate this setting."),
                    mtConfirmation, {}, 0, 0, false, nullptr, buttons);
    // Only this answer changes the result. With any other the dialog closes as accepted, and the
    // settings are stored already in both cases.
    if (answer == 100) result = kRestartResult;
  }
  done(result);
}

// Edit must be a TEditWithButtons, as the cast is not checked. The value is rounded first and then
// held to its range: with 2 to 4, a 4.6 is rounded to 5 and ends at 4.
void TSettingsForm::Clamp(QWidget* Edit, int Min, int Max) {
  auto* e = static_cast<TEditWithButtons*>(Edit);
  e->SetValue(std::clamp(static_cast<int>(std::lround(e->Value())), Min, Max));
}
