/*
 * Runs the export dialog: it builds an image page and a data table page, keeps their controls in
 * step with the bike and the chosen kind, and turns them into option records for the export run.
 * SaveFormat links the parts: showEvent picks the page and button from it, SetEnableds writes it
 * back when the user may switch pages, and RunExport reads it to tell tables from pictures. The
 * form is reused, so TAppExportDialogs lends it a window and a bike for one showing, from an idle
 * task, and clears both afterwards.
 */
#include "dialogs/data_export_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "appframe/button_glyph.h"
#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "appframe/radio_button.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/export_sizes.h"
#include "dialogs/movie_maker.h"
#include "dialogs/radio_group.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"
#include "platform/registry.h"
#include "projectwindow/project_window.h"

namespace {

QString Tr(const char* Key, const char* Default) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromLatin1(Default));
}

const QString kSection = QStringLiteral("Export");
// Where an older version kept the dialog's controls.
const QString kLegacyKey = QStringLiteral("Software\\Quivert2013\\Export\\Ombrel\\DataExportForm");

// Returns the widget with its own type, so that a control can be made, named and assigned in one
// expression.
template <class T>
T* Named(T* w, const char* Name) {
  w->setObjectName(QString::fromLatin1(Name));
  return w;
}

// The list entry of a stored index, or the given fall-back when the index is outside the list.
int ValidIndex(int Index, int Count, int Fallback) {
  // A stored -1 for no choice also gives the fall-back. With a Count of 4, index 3 is kept, while
  // 4 and -1 become Fallback. Fallback itself is not checked, so an empty list returns it as it
  // is.
  return Index >= 0 && Index < Count ? Index : Fallback;
}

}  // namespace

TDataExportForm::TDataExportForm(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("DataExportForm"));
  setModal(true);
  // Build comes first because it makes the controls that the lines below set.
  Build();
  // Creation: every content ticked, the hidden options hidden, the first page active.
  for (int i = 0; i < clWhat->count(); ++i) clWhat->item(i)->setCheckState(Qt::Checked);
  // Of these four, SetEnableds shows the speed label and bar again, for movies. The ticks of
  // cbRebound and cbFRSame are still loaded, saved and passed on by PageOptions while the boxes
  // are hidden.
  cbRebound->hide();
  Label3->hide();
  sbAnimSpeed->hide();
  cbFRSame->hide();
  // The range must be set before the first LoadSettings, which takes the maximum, 5, as the speed
  // when none is stored.
  sbAnimSpeed->setRange(1, 5);
  cbCSVType->setCurrentIndex(0);
  // The texts are made from the sizes the pictures get, so that they cannot tell another.
  static const char* const kPixels[] = {"0.3MP", "0.5MP", "~1MP"};
  QStringList curveSizes;
  for (int i = 0; i < 3; ++i) {
    const QSize size = CurvePictureSize(i);
    curveSizes
        << QStringLiteral("%1x%2 (%3)").arg(size.width()).arg(size.height()).arg(QLatin1String(kPixels[i]));
  }
  rgRes1->SetItems(curveSizes);
  rgRes1->SetItemIndex(1);
  fPages->setCurrentIndex(0);
}

TDataExportForm::~TDataExportForm() = default;

void TDataExportForm::Build() {
  auto* main = new QVBoxLayout(this);
  fPages = Named(new QTabWidget(this), "PageControl1");
  // The pages are added before the signal is connected. QTabWidget reports a page change when its
  // first tab is added, and the handler could then reach SetEnableds before bSave exists.
  fPages->addTab(BuildImagesPage(), Tr("Images", "Images"));
  fPages->addTab(BuildCSVPage(), Tr("CSVFiles", "CSV Files"));
  main->addWidget(fPages);
  connect(fPages, &QTabWidget::currentChanged, this, [this](int index) {
    // Set while showEvent arranges the pages; it calls SetEnableds itself once everything is
    // filled.
    if (fAllowPageChange) return;
    // The pages are switched by the kind only, and never for a bike whose values are hidden.
    if (DisableTabChange || Protected()) {
      // Tables live on page 1 and the other formats on page 0, so a move to the wrong page is
      // undone here.
      const int want = SaveFormat == sfText ? 1 : 0;
      if (index != want) {
        // Keeps the move back from entering this handler again.
        const QSignalBlocker block(fPages);
        fPages->setCurrentIndex(want);
      }
      return;
    }
    SetEnableds();
  });

  auto* bottom = new QHBoxLayout;
  lDir = Named(new QLabel(this), "lDir");
  bChDir = Named(new QPushButton(QStringLiteral("..."), this), "bChDir");
  bOpenFolder = Named(new QPushButton(this), "bOpenFolder");
  bOpenFolder->setText(Tr("OpenFolder", "Open folder"));
  bSave = Named(new QPushButton(Tr("Save", "Save"), this), "bSave");
  bSave->setDefault(true);
  bCancel = Named(new QPushButton(Tr("Cancel", "Cancel"), this), "bCancel");
  bottom->addWidget(lDir, 1);
  bottom->addWidget(bChDir);
  bottom->addWidget(bOpenFolder);
  bottom->addWidget(bSave);
  bottom->addWidget(bCancel);
  main->addLayout(bottom);
  connect(bChDir, &QPushButton::clicked, this, &TDataExportForm::bChDirClick);
  connect(bOpenFolder, &QPushButton::clicked, this, [this] {
    // A hook that is set takes the place of the shell. ChooseFolder, OnError and ConfigureMovie
    // replace their dialogs in the same way further down.
    if (OpenFolder)
      OpenFolder(ExportFolder());
    else
      ShellOpen(ExportFolder());
  });
  connect(bSave, &QPushButton::clicked, this, &TDataExportForm::bSaveClick);
  connect(bCancel, &QPushButton::clicked, this, [this] {
    fAborted = true;
    reject();
  });
}

QWidget* TDataExportForm::BuildImagesPage() {
  auto* page = Named(new QWidget(this), "TabSheetImages");
  auto* g = new QGridLayout(page);
  rbMovie = Named(new TRadioButton(QStringLiteral("AVI MP4 GIF"), page), "rbMovie");
  rbJPEG = Named(new TRadioButton(QStringLiteral("JPEG,BMP"), page), "rbJPEG");
  rbDXF = Named(new TRadioButton(QStringLiteral("DXF"), page), "rbDXF");
  rbSVG = Named(new TRadioButton(QStringLiteral("SVG"), page), "rbSVG");
  auto* kinds = new QHBoxLayout;
  for (QRadioButton* b : {rbJPEG, rbMovie, rbDXF, rbSVG}) {
    kinds->addWidget(b);
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      // A change of kind toggles two buttons, the one going off and the one coming on. Reacting to
      // the second alone runs SetEnableds once.
      if (on) SetEnableds();
    });
  }
  g->addLayout(kinds, 0, 0, 1, 2);
  bCurves = Named(new QCheckBox(Tr("Curves", "Curves"), page), "bCurves");
  rgRes1 = Named(new TRadioGroup(page), "rgRes1");
  rgRes1->setTitle(Tr("Resolution", "Resolution"));
  bFrame = Named(new QCheckBox(Tr("FrameImages", "Frame images"), page), "bFrame");
  lbZoom = Named(new QLabel(page), "lbZoom");
  cbZoom = Named(new QComboBox(page), "cbZoom");
  rgRes2 = Named(new TRadioGroup(page), "rgRes2");
  rgRes2->setTitle(Tr("Resolution", "Resolution"));
  Label2 = Named(new QLabel(Tr("TravelStepsBetweenPics", "Travel steps between pics"), page), "Label2");
  eStep = Named(new QLineEdit(QStringLiteral("10"), page), "eStep");
  cbShowTitle = Named(new QCheckBox(Tr("ShowTitle", "Show title"), page), "cbShowTitle");
  cbShowValues = Named(new QCheckBox(Tr("ShowValuesOnFrames", "Show current values on frame images"), page),
                       "cbShowValues");
  cbHideGrid = Named(new QCheckBox(Tr("HideGrid", "Hide grid"), page), "cbHideGrid");
  cbThick = Named(new QCheckBox(Tr("ThickLines", "Thick lines"), page), "cbThick");
  cbFRSame = Named(new QCheckBox(Tr("FRSame", "Front/rear same %"), page), "cbFRSame");
  cbRebound = Named(new QCheckBox(Tr("ReboundToo", "Rebound too"), page), "cbRebound");
  Label3 = Named(new QLabel(Tr("AnimationSpeed", "Animation speed"), page), "Label3");
  sbAnimSpeed = Named(new QScrollBar(Qt::Horizontal, page), "sbAnimSpeed");
  cbImageFormat = Named(new QComboBox(page), "cbImageFormat");
  // PageOptions turns the index into a file extension through kExt, and the settings store the
  // index, so the order must stay the same in both places: 0 is jpg, 1 is png, 2 is bmp.
  cbImageFormat->addItems({QStringLiteral("JPEG"), QStringLiteral("PNG"), QStringLiteral("BMP")});
  cbHideWaterMark =
      Named(new QCheckBox(Tr("HideWaterMark", "Hide watermark message"), page), "cbHideWaterMark");

  auto* left = new QVBoxLayout;
  left->addWidget(bCurves);
  left->addWidget(rgRes1);
  left->addWidget(cbImageFormat);
  left->addStretch();
  auto* right = new QGridLayout;
  right->addWidget(bFrame, 0, 0, 1, 2);
  right->addWidget(lbZoom, 1, 0);
  right->addWidget(cbZoom, 1, 1);
  right->addWidget(rgRes2, 2, 0, 1, 2);
  right->addWidget(Label2, 3, 0);
  right->addWidget(eStep, 3, 1);
  // The boxes follow below the fixed rows 0 to 3. Seven of them fill rows 4 to 10, which puts the
  // speed label and bar in row 11.
  int row = 4;
  for (QWidget* w : std::initializer_list<QWidget*>{cbShowTitle, cbShowValues, cbHideGrid, cbThick, cbFRSame,
                                                    cbRebound, cbHideWaterMark})
    right->addWidget(w, row++, 0, 1, 2);
  right->addWidget(Label3, row, 0);
  right->addWidget(sbAnimSpeed, row, 1);
  g->addLayout(left, 1, 0);
  g->addLayout(right, 1, 1);
  connect(bCurves, &QCheckBox::toggled, this, &TDataExportForm::SetEnableds);
  connect(bFrame, &QCheckBox::toggled, this, &TDataExportForm::SetEnableds);
  // The frame sizes on offer depend on the zoom entry, so a new zoom refills them.
  connect(cbZoom, &QComboBox::currentIndexChanged, this, [this] { FillFrameSizes(); });
  return page;
}

QWidget* TDataExportForm::BuildCSVPage() {
  auto* page = Named(new QWidget(this), "TabSheetCSV");
  auto* v = new QVBoxLayout(page);
  v->addWidget(new QLabel(Tr("SaveDots", "Save..."), page));
  auto* every = new QHBoxLayout;
  every->addWidget(new QLabel(Tr("Every", "Every"), page));
  udStep2 = Named(new QSpinBox(page), "udStep2");
  // The spin box clamps what it is given, so a step of 0 from SetCSVSettings becomes 1 and 500
  // becomes 200.
  udStep2->setRange(1, 200);
  udStep2->setValue(10);
  every->addWidget(udStep2);
  every->addWidget(new QLabel(Tr("thPosition", "th position"), page));
  every->addStretch();
  v->addLayout(every);
  clWhat = Named(new QListWidget(page), "clWhat");
  // The row number is used as the TCSVExportContent value in GetCSVSettings and SetCSVSettings, so
  // the order here must match that enum.
  for (const char* c : {"Frame geometry", "Forces (Vertical)", "Shock compression", "Leverage ratio",
                        "Axle path", "Chain growth", "Pedal-kickback", "Anti-squat", "Anti-rise"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(c), clWhat);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A list item shows no box until it has a check state. The constructor ticks them all later.
    item->setCheckState(Qt::Unchecked);
  }
  v->addWidget(clWhat);
  auto* allNone = new QHBoxLayout;
  bCSVAll = Named(new QPushButton(Tr("All", "All"), page), "bCSVAll");
  bCSVNone = Named(new QPushButton(Tr("None", "None"), page), "bCSVNone");
  allNone->addWidget(bCSVAll);
  allNone->addWidget(bCSVNone);
  allNone->addStretch();
  v->addLayout(allNone);
  // The slots below hold copies of this lambda, because the local one is gone by the time a button
  // is pressed.
  const auto tickAll = [this](Qt::CheckState s) {
    for (int i = 0; i < clWhat->count(); ++i) clWhat->item(i)->setCheckState(s);
  };
  connect(bCSVAll, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Checked); });
  connect(bCSVNone, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Unchecked); });
  auto* dec = new QHBoxLayout;
  dec->addWidget(Named(new QLabel(Tr("DecimalSign", "Decimal sign"), page), "lbDecSign"));
  cbDecimalSep = Named(new QComboBox(page), "cbDecimalSep");
  // GetCSVSettings takes the first character of the chosen entry as the decimal sign, so each text
  // must begin with the sign itself.
  cbDecimalSep->addItems({QStringLiteral(". (dot)"), QStringLiteral(", (comma)")});
  dec->addWidget(cbDecimalSep);
  dec->addWidget(Named(new QLabel(Tr("FileType", "File Type"), page), "lbCSVType"));
  cbCSVType = Named(new QComboBox(page), "cbCSVType");
  // The index is cast to TCSVType, so the order must match that enum.
  cbCSVType->addItems({QStringLiteral("CSV (; separator)"), QStringLiteral("TXT (space separator)")});
  dec->addWidget(cbCSVType);
  v->addLayout(dec);
  return page;
}

// False without a bike. When true, the user cannot change pages, the finest zoom entry is left
// out, and FrameSizeItems is told of it.
bool TDataExportForm::Protected() const {
  return Bike && Bike->Protection == plHideValues;
}

// With CSVConfigOnlyMode the folder comes from the CSV settings handed in, otherwise from the
// program's settings. A missing final slash is added, so "out" becomes "out/". An empty folder
// stays empty, so that bSaveClick can tell that none is set instead of seeing the root.
QString TDataExportForm::ExportFolder() const {
  QString dir = CSVConfigOnlyMode ? CSS.ResDir : GlobalSettings().ExportDir;
  if (!dir.isEmpty() && !dir.endsWith(u'/')) dir += u'/';
  return dir;
}

void TDataExportForm::UpdateDirLabel() {
  lDir->setText(Tr("SavePath", "Save to:") + u' ' + ShortenStrMiddle(ExportFolder(), 60));
}

// ---- settings

std::vector<TDataExportForm::TCheckSetting> TDataExportForm::CheckSettings() const {
  // LoadSettings and SaveSettings both walk this table, so a key and its box cannot differ between
  // reading and writing. The third value is the state used when the key is not stored.
  return {{"JPEGChecked", rbJPEG, true},
          {"MovieChecked", rbMovie, false},
          {"DXFChecked", rbDXF, false},
          {"SVGChecked", rbSVG, false},
          {"HideWaterMarkChecked", cbHideWaterMark, false},
          {"CurvesChecked", bCurves, true},
          {"FrameChecked", bFrame, true},
          {"ShowTitleChecked", cbShowTitle, true},
          {"ShowValuesChecked", cbShowValues, true},
          {"HideGridChecked", cbHideGrid, false},
          {"ThickChecked", cbThick, false},
          {"FRSameChecked", cbFRSame, true},
          {"ReboundChecked", cbRebound, true}};
}

void TDataExportForm::LoadSettings() {
  TRegistryIniFile& ini = SettingsIni();
  // SaveSettings writes JPEGChecked each time, so its absence means that nothing has been saved in
  // this section yet. The older settings are then tried, and if there are none the defaults below
  // apply.
  if (!ini.ValueExists(kSection, QStringLiteral("JPEGChecked")) && LoadLegacySettings()) return;
  for (const TCheckSetting& c : CheckSettings())
    c.Box->setChecked(ini.ReadBool(kSection, QString::fromLatin1(c.Key), c.Default));
  eStep->setText(ini.ReadString(kSection, QStringLiteral("StepText"), QStringLiteral("10")));
  cbImageFormat->setCurrentIndex(ValidIndex(
      ini.ReadInteger(kSection, QStringLiteral("ImageFormatItemIndex"), 0), cbImageFormat->count(), 0));
  // The zoom list is refilled on every showing; the entry is selected there.
  cbZoom->setProperty("stored", ini.ReadInteger(kSection, QStringLiteral("ZoomItemIndex"), 0));
  // With nothing stored, -1 falls outside the list and gives the middle entry, index 1 of the
  // three sizes.
  rgRes1->SetItemIndex(ValidIndex(ini.ReadInteger(kSection, QStringLiteral("Res1ItemIndex"), -1),
                                  int(rgRes1->Items().size()), int(rgRes1->Items().size()) / 2));
  // The frame sizes depend on the bike and the zoom, so the index waits in a property until
  // FillFrameSizes has made the list. The curve sizes above are fixed since the constructor and
  // can be selected at once.
  rgRes2->setProperty("stored", ini.ReadInteger(kSection, QStringLiteral("Res2ItemIndex"), -1));
  sbAnimSpeed->setValue(
      ini.ReadInteger(kSection, QStringLiteral("AnimSpeedPosition"), sbAnimSpeed->maximum()));
}

// Reads the older texts, named by control and property. True means that the old key exists, even
// if none of its values could be used; LoadSettings then stops there, and a control without a
// usable value stays as it is.
bool TDataExportForm::LoadLegacySettings() {
  TRegistry reg;
  if (!reg.KeyExists(kLegacyKey)) return false;
  const auto text = [&](const char* name) {
    return reg.ReadString(kLegacyKey, QString::fromLatin1(name), QString());
  };
  const auto boolean = [&](const char* name, QAbstractButton* box) {
    // An empty text leaves the box alone. "True" in upper or lower case, or "1", ticks it, and
    // other texts untick it.
    const QString t = text(name);
    if (!t.isEmpty()) box->setChecked(t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == "1");
  };
  const auto integer = [&](const char* name, const std::function<void(int)>& set) {
    bool ok = false;
    // An empty text or one that is not a whole number leaves ok false, and the control is not
    // touched.
    const int v = text(name).toInt(&ok);
    if (ok) set(v);
  };
  boolean("rbJPEG.Checked", rbJPEG);
  boolean("rbMovie.Checked", rbMovie);
  integer("rgRes1.ItemIndex", [this](int v) { rgRes1->SetItemIndex(v); });
  integer("rgRes2.ItemIndex", [this](int v) { rgRes2->setProperty("stored", v); });
  boolean("cbHideWaterMark.Checked", cbHideWaterMark);
  if (const QString t = text("eStep.Text"); !t.isEmpty()) eStep->setText(t);
  integer("cbZoom.ItemIndex", [this](int v) { cbZoom->setProperty("stored", v); });
  boolean("bCurves.Checked", bCurves);
  boolean("bFrame.Checked", bFrame);
  boolean("cbShowTitle.Checked", cbShowTitle);
  boolean("cbShowValues.Checked", cbShowValues);
  boolean("cbHideGrid.Checked", cbHideGrid);
  boolean("cbThick.Checked", cbThick);
  boolean("cbFRSame.Checked", cbFRSame);
  boolean("cbRebound.Checked", cbRebound);
  integer("sbAnimSpeed.Position", [this](int v) { sbAnimSpeed->setValue(v); });
  integer("udStep2.Position", [this](int v) { udStep2->setValue(v); });
  integer("cbImageFormat.ItemIndex",
          [this](int v) { cbImageFormat->setCurrentIndex(ValidIndex(v, cbImageFormat->count(), 0)); });
  integer("cbDecimalSep.ItemIndex",
          [this](int v) { cbDecimalSep->setCurrentIndex(ValidIndex(v, cbDecimalSep->count(), 0)); });
  return true;
}

// The CSV page is not stored here. Its choices live on in the controls of the reused form.
void TDataExportForm::SaveSettings() {
  TRegistryIniFile& ini = SettingsIni();
  for (const TCheckSetting& c : CheckSettings())
    ini.WriteBool(kSection, QString::fromLatin1(c.Key), c.Box->isChecked());
  ini.WriteString(kSection, QStringLiteral("StepText"), eStep->text());
  ini.WriteInteger(kSection, QStringLiteral("ImageFormatItemIndex"), cbImageFormat->currentIndex());
  ini.WriteInteger(kSection, QStringLiteral("ZoomItemIndex"), cbZoom->currentIndex());
  ini.WriteInteger(kSection, QStringLiteral("Res1ItemIndex"), rgRes1->ItemIndex());
  ini.WriteInteger(kSection, QStringLiteral("Res2ItemIndex"), rgRes2->ItemIndex());
  ini.WriteInteger(kSection, QStringLiteral("AnimSpeedPosition"), sbAnimSpeed->value());
}

void TDataExportForm::GetCSVSettings(TCSVExportSettings& CS) const {
  CS.Step = udStep2->value();
  // Emptied first because the loop only adds contents; an unticked row would otherwise keep an
  // earlier mark.
  CS.Content = {};
  for (int i = 0; i < clWhat->count() && i < kCSVExportContentCount; ++i)
    if (clWhat->item(i)->checkState() == Qt::Checked) CS.Content.Include(TCSVExportContent(i));
  CS.ResDir = ExportFolder();
  // ". (dot)" gives a dot and ", (comma)" a comma. With no entry selected the text is empty, and
  // at(0) must not be reached, so a dot is used.
  CS.DecimalSign = cbDecimalSep->currentText().isEmpty() ? QChar(u'.') : cbDecimalSep->currentText().at(0);
  // No selection is -1, which becomes the first type instead of an invalid enum value.
  CS.FileType = TCSVType(std::max(0, cbCSVType->currentIndex()));
  CS.ColWidth = 10;
}

void TDataExportForm::SetCSVSettings(const TCSVExportSettings& CS) {
  // The whole record is kept, because ExportFolder needs its ResDir with CSVConfigOnlyMode.
  CSS = CS;
  udStep2->setValue(CS.Step);
  cbCSVType->setCurrentIndex(int(CS.FileType));
  for (int i = 0; i < clWhat->count(); ++i)
    clWhat->item(i)->setCheckState(CS.Content.Contains(TCSVExportContent(i)) ? Qt::Checked : Qt::Unchecked);
}

// Takes a snapshot of the CSV page as control states, not as export settings, so that
// SetCSVChoices can put back exactly what was shown, a missing selection (-1) included.
TDataExportForm::TCSVChoices TDataExportForm::CSVChoices() const {
  TCSVChoices c;
  c.Step = udStep2->value();
  for (int i = 0; i < clWhat->count(); ++i) c.Content << clWhat->item(i)->checkState();
  c.DecimalSign = cbDecimalSep->currentIndex();
  c.FileType = cbCSVType->currentIndex();
  return c;
}

void TDataExportForm::SetCSVChoices(const TCSVChoices& C) {
  udStep2->setValue(C.Step);
  // Stops at the shorter of the two lists, so a snapshot with fewer states leaves the remaining
  // ticks alone.
  for (int i = 0; i < clWhat->count() && i < C.Content.size(); ++i) clWhat->item(i)->setCheckState(C.Content[i]);
  cbDecimalSep->setCurrentIndex(C.DecimalSign);
  cbCSVType->setCurrentIndex(C.FileType);
}

// ---- showing and states

void TDataExportForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  // A window shown again after being minimised is not a new opening.
  if (!e->spontaneous()) fOpenedCSV = CSVChoices();
  // A small icon beside the caption at the form's DPI; the button's height is not laid out yet.
  SetButtonGlyph(bOpenFolder, QStringLiteral("open"), ScaleToCurrentFormDPI(16));
  bSave->setEnabled(true);
  // Must run before the lists are filled below: it leaves the stored zoom and frame size indexes
  // as properties, which FillZoomList and FillFrameSizes take up.
  if (!CSVConfigOnlyMode) LoadSettings();
  QRadioButton* kind = nullptr;
  switch (SaveFormat) {
    case sfImage:
      kind = rbJPEG;
      break;
    case sfMovie:
      kind = rbMovie;
      break;
    case sfDXF:
      kind = rbDXF;
      break;
    case sfSVG:
      kind = rbSVG;
      break;
    // Tables have no radio button, so kind stays null and the page alone shows the choice.
    case sfText:
      break;
    default:
      // Not an export kind: the dialog closes at once.
      QTimer::singleShot(0, this, [this] { reject(); });
      // The reject waits for the event loop, since the window is still being shown at this point.
      // The rest of the setup is skipped.
      return;
  }
  if (kind) kind->setChecked(true);
  const int page = SaveFormat == sfText ? 1 : 0;
  // Hiding the current tab makes Qt move to another page. The flag stops the page handler from
  // reacting while the tabs are half arranged.
  fAllowPageChange = true;
  // With DisableTabChange the page that belongs to SaveFormat is the one tab left; otherwise both
  // are shown.
  fPages->setTabVisible(0, !DisableTabChange || page == 0);
  fPages->setTabVisible(1, !DisableTabChange || page == 1);
  fPages->setCurrentIndex(page);
  fAllowPageChange = false;
  if (rgRes1->ItemIndex() < 0) rgRes1->SetItemIndex(int(rgRes1->Items().size()) / 2);
  fAborted = false;
  setWindowTitle(Tr("ExportCaption", "Export"));
  UpdateDirLabel();
  lbZoom->setText(Tr("Zoom", "Zoom"));
  // The order matters: the frame sizes are made for the selected zoom entry, and SetEnableds needs
  // the finished controls.
  FillZoomList();
  FillFrameSizes();
  SetEnableds();
}

// Accept, reject and closing the window all end here. Unless the dialog was accepted, the CSV page
// goes back to the snapshot taken at opening, because the form is reused and would show the
// dropped choices next time.
void TDataExportForm::done(int r) {
  if (r != QDialog::Accepted) SetCSVChoices(fOpenedCSV);
  TBaseForm::done(r);
}

void TDataExportForm::FillZoomList() {
  const QVariant stored = cbZoom->property("stored");
  // An index left by LoadSettings is used once and then cleared, so that a later refill keeps the
  // user's own selection.
  const int keep = stored.isValid() ? stored.toInt() : cbZoom->currentIndex();
  cbZoom->setProperty("stored", QVariant());
  // Without the block, clearing and refilling would run FillFrameSizes on an unfinished list.
  const QSignalBlocker block(cbZoom);
  cbZoom->clear();
  cbZoom->addItem(Tr("ZoomExtents", "Zoom to extents"));
  cbZoom->addItem(Tr("KeepZoom", "Keep zoom"));
  // PageOptions reads the scale back from the text of entries 2 and up, so these texts are data as
  // well as captions and must stay readable for ZoomEntryScale.
  if (GetMetricType() != mtInch) {
    cbZoom->addItem(QStringLiteral("2 mm : 1 pixel"));
    if (!Protected()) cbZoom->addItem(QStringLiteral("1 mm : 1 pixel"));
  } else {
    cbZoom->addItem(QStringLiteral("1\" : 10 pixel"));
    if (!Protected()) cbZoom->addItem(QStringLiteral("1\" : 20 pixel"));
  }
  // A bike with hidden values has three entries, 0 to 2, so a stored 3 falls back to 0, zoom to
  // extents.
  cbZoom->setCurrentIndex(ValidIndex(keep, cbZoom->count(), 0));
}

void TDataExportForm::FillFrameSizes() {
  double w = 0, h = 0;
  if (Bike) {
    double xm = 0, ym = 0, xx = 0, yx = 0;
    // Bounds that cannot be calculated count as 0 by 0, the same as no bike, so the list is still
    // filled and the dialog still opens.
    try {
      Bike->GetBounds(xm, ym, xx, yx, true, false);
      w = xx - xm;
      h = yx - ym;
    } catch (const std::exception&) {
      w = h = 0;
    }
  }
  const QVariant stored = rgRes2->property("stored");
  const int keep = stored.isValid() ? stored.toInt() : rgRes2->ItemIndex();
  rgRes2->setProperty("stored", QVariant());
  const QStringList items = FrameSizeItems(cbZoom->currentIndex(), cbZoom->currentText(),
                                           GetMetricType() == mtInch, w, h, Protected());
  rgRes2->SetItems(items);
  // An index that no longer fits gives the middle entry; with five sizes that is index 2.
  rgRes2->SetItemIndex(ValidIndex(keep, int(items.size()), int(items.size()) / 2));
}

// Brings the controls in line with the kind, the ticks and the page; it runs after a change to one
// of these and at the end of showEvent.
void TDataExportForm::SetEnableds() {
  const bool J = rbJPEG->isChecked(), M = rbMovie->isChecked(), D = rbDXF->isChecked(),
             S = rbSVG->isChecked();
  cbRebound->setEnabled(M);
  cbFRSame->setEnabled(true);
  Label3->setVisible(M);
  sbAnimSpeed->setVisible(M);
  cbImageFormat->setVisible(J);
  rgRes2->setEnabled(!(D || S));
  cbHideGrid->setEnabled(J || M);
  cbThick->setEnabled(J || M || S);
  cbHideWaterMark->setEnabled(!D);
  bCurves->setEnabled(J);
  // bCurves must be enabled or disabled first, because this line asks for its new state. Curve
  // sizes are therefore open for the JPEG kind only, and only with curves ticked.
  rgRes1->setEnabled(bCurves->isChecked() && bCurves->isEnabled());
  eStep->setEnabled(bFrame->isChecked() && bFrame->isEnabled());
  cbZoom->setEnabled((J || M) && bFrame->isChecked() && bFrame->isEnabled());
  // There must be something to save: frames, curves or the table page.
  bSave->setEnabled(bFrame->isChecked() || bCurves->isChecked() || fPages->currentIndex() == 1);
  // The pages differ in height, and the movie options come and go. A content that scrolls (a small
  // screen) keeps the window's size: it would take the scroll area's hint, less than the content needs.
  if (isVisible() && !findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) adjustSize();
  // With DisableTabChange the format given from outside stands. Otherwise the page decides first,
  // then the radio button; with no button checked the old format stays.
  if (!DisableTabChange) {
    if (fPages->currentIndex() == 1)
      SaveFormat = sfText;
    else
      SaveFormat = J ? sfImage : M ? sfMovie : D ? sfDXF : S ? sfSVG : SaveFormat;
  }
}

// Turns the controls into one record for the export run.
TExportPageOptions TDataExportForm::PageOptions() const {
  TExportPageOptions o;
  // A tick on a disabled box does not count. Curves ticked for pictures stay ticked when the kind
  // changes to DXF, but are left out here. The grid and line options below follow the same rule.
  o.Curves = bCurves->isChecked() && bCurves->isEnabled();
  o.Frames = bFrame->isChecked();
  o.CurveSize = CurvePictureSize(rgRes1->ItemIndex());
  // The size is read back from the text of the chosen entry. QSize counts as empty when either
  // side is 0 or less, so a text without a usable size gives 640 by 480.
  o.FrameSize = ParseFrameSize(rgRes2->Text());
  if (o.FrameSize.isEmpty()) o.FrameSize = QSize(640, 480);
  o.ZoomIndex = std::max(0, cbZoom->currentIndex());
  // Entries 0 and 1 name no fixed scale and get 1.0. From index 2 on, the scale is read from a
  // text such as "2 mm : 1 pixel".
  o.Scale = o.ZoomIndex >= 2 ? ZoomEntryScale(cbZoom->currentText(), GetMetricType() == mtInch) : 1.0;
  // A step that is not accepted leaves the record's own default. bSaveClick has already refused
  // such a step when frames are ticked.
  if (const TTypedNumber step = FrameStep(); step.OK) o.Step = static_cast<int>(step.Value);
  o.ShowTitle = cbShowTitle->isChecked();
  o.ShowValues = cbShowValues->isChecked();
  o.HideGrid = cbHideGrid->isChecked() && cbHideGrid->isEnabled();
  o.Thick = cbThick->isChecked() && cbThick->isEnabled();
  o.FRSame = cbFRSame->isChecked();
  o.Rebound = cbRebound->isChecked();
  o.HideWaterMark = cbHideWaterMark->isChecked();
  o.AnimSpeed = sbAnimSpeed->value();
  static const char* const kExt[] = {"jpg", "png", "bmp"};
  // The clamp turns a missing selection, -1, into jpg and keeps the index inside the table.
  o.ImageExt = QString::fromLatin1(kExt[std::clamp(cbImageFormat->currentIndex(), 0, 2)]);
  return o;
}

// ---- folder and saving

void TDataExportForm::bChDirClick() {
  const QString start = ExportFolder();
  const QString dir = ChooseFolder
                          ? ChooseFolder(start)
                          : QFileDialog::getExistingDirectory(this, Tr("SavePath", "Save to:"), start);
  // An empty answer means that the choice was cancelled, and the old folder stays.
  if (dir.isEmpty()) return;
  const QString withSlash = dir.endsWith(u'/') ? dir : dir + u'/';
  // When the dialog only sets up CSV options, the folder stays in their record and the program's
  // export folder is not changed.
  if (!CSVConfigOnlyMode) GlobalSettings().ExportDir = withSlash;
  CSS.ResDir = withSlash;
  UpdateDirLabel();
}

// bSaveClick and PageOptions both read the step here, so the check and the export use the same
// limits.
TTypedNumber TDataExportForm::FrameStep() const {
  return ReadTypedNumber(Label2->text(), eStep->text(), nmInteger, kMinFrameStep, kMaxFrameStep);
}

void TDataExportForm::bSaveClick() {
  // In this mode the dialog just collects options: it closes as accepted without exporting or
  // saving the image settings.
  if (CSVConfigOnlyMode) {
    accept();
    return;
  }
  // A step that is not taken stops the export before anything is asked or written.
  if (const TTypedNumber step = FrameStep(); SaveFormat != sfText && bFrame->isChecked() && !step.OK) {
    if (OnError)
      OnError(step.Message);
    else
      ShowErrorDlg(step.Message);
    eStep->setFocus();
    eStep->selectAll();
    return;
  }
  // Without a usable folder the user gets one chance to choose. If there is still none, the next
  // line leaves the dialog open with nothing written.
  if (ExportFolder().isEmpty() || !QDir(ExportFolder()).exists()) bChDirClick();
  if (ExportFolder().isEmpty() || !QDir(ExportFolder()).exists()) return;
  // RunExport reports standard exceptions itself and returns normally, so the settings are saved
  // and the dialog closes after such an error too.
  RunExport();
  SaveSettings();
  accept();
}

void TDataExportForm::RunExport() {
  // Emptied before the early return, so that the files of an earlier run are not taken for this
  // one's.
  fWritten.clear();
  if (!PrjW || !PrjW->Bike()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, an exception not caught below included. Being declared
  // before the guard and the run, it is destroyed after them.
  struct TCursorBack {
    ~TCursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  const TExportingGuard exporting(*PrjW);
  TExportRun run(*PrjW, ExportFolder());
  run.AskReplace = AskReplace;
  run.OnError = OnError;
  try {
    // SaveFormat separates tables from pictures here; the kind of picture is then read from the
    // radio buttons.
    if (SaveFormat == sfText) {
      TCSVExportSettings s;
      GetCSVSettings(s);
      run.DataTables(s);
    } else {
      const TExportPageOptions o = PageOptions();
      if (rbMovie->isChecked()) {
        TMovieMaker mm(this, run.Target(QStringLiteral(".avi")), kSettingsKey, QString());
        if (OnError) mm.OnErrorMessage = OnError;
        // The movie is made only if its settings are confirmed, by the hook when one is set,
        // otherwise by the movie maker's own Configure.
        if (ConfigureMovie ? ConfigureMovie(mm) : mm.Configure()) run.Movie(o, mm);
      } else if (rbDXF->isChecked() || rbSVG->isChecked()) {
        run.Drawings(o, rbSVG->isChecked());
      } else {
        // The file names are collected first, so that AskBefore gets the full list before the
        // first picture is written. A refusal drops curves and frames together.
        QStringList targets;
        if (o.Curves) targets << run.CurveTargets(o.ImageExt);
        if (o.Frames) targets << run.FrameTargets(o, o.ImageExt);
        if (run.AskBefore(targets)) {
          if (o.Curves) run.CurvePictures(o.CurveSize, o.ImageExt);
          if (o.Frames) run.FramePictures(o);
        }
      }
    }
  } catch (const std::exception& e) {
    const QString msg = Tr("Error", "Error") + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    if (OnError)
      OnError(msg);
    else
      ShowErrorDlg(msg);
  }
  // Placed after the catch, so that files finished before an error are reported too.
  fWritten = run.Written();
}

// ---- the way from the project window

TAppExportDialogs::TAppExportDialogs() = default;
TAppExportDialogs::~TAppExportDialogs() = default;

// Made on first use and kept, which is why the CSV choices carry over from one showing to the
// next.
TDataExportForm* TAppExportDialogs::Form() {
  if (!fForm) fForm = std::make_unique<TDataExportForm>();
  return fForm.get();
}

void TAppExportDialogs::ShowExport(TProjectWindow& Wnd, TDataExportFormat Format) {
  // The dialog opens later, from an idle task, and the window may be gone by then; a QPointer
  // turns null in that case. This object is captured as a plain pointer and must outlive the task.
  QPointer<TProjectWindow> w(&Wnd);
  GetIdleManager()->AddSingleTask(TProcref([this, w, Format] {
                                    if (!w || !w->ValidWindow() || !w->Bike()) return;
                                    TDataExportForm* f = Form();
                                    // The format, window and bike must be set before exec, because
                                    // showEvent reads the format and the bike to choose the page
                                    // and fill the lists.
                                    f->SaveFormat = Format;
                                    f->PrjW = w;
                                    f->Bike = w->Bike();
                                    f->exec();
                                    // The form outlives this showing, so the borrowed pointers are
                                    // cleared. exec runs its own event loop, in which the window
                                    // can be destroyed, hence the second test of w before
                                    // redrawing.
                                    f->PrjW = nullptr;
                                    f->Bike = nullptr;
                                    if (w) w->RedrawAll(false);
                                  }),
                                  true, QStringLiteral("export"), 0, true);
}
