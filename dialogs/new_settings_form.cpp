/*
 * Runs the new-bike wizard: a dialog that swaps pages in a stacked widget and collects link mode,
 * subtype, dimensions, drivetrain and titles for CreateBikeFromWizard. Next goes through bOKClick,
 * which hands the current page to the template route or the picture route; the route stores the
 * page's input, then sets the next page or accepts the dialog. PageControl1Change is the entry
 * step after a page change, so what the new page shows must be stored before it runs. lastPages is
 * the history that Back unwinds. ShowParametersForm reuses the form as a one-page settings dialog,
 * with SingleGeoPageMode changing captions and route.
 */
#include "dialogs/new_settings_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "appframe/dpi_metrics_style.h"
#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "appframe/picture_provider.h"
#include "appframe/radio_button.h"
#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "dialogs/click_actions.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/drivetrain_lists.h"
#include "dialogs/params_page.h"
#include "dialogs/radio_group.h"
#include "dialogs/template_previews.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "geometry/display_units.h"
#include "projectwindow/combo_fillers.h"

namespace {

struct TPageInfo {
  const char* Control;
  const char* Caption;
};
// Indexed by the page constants. The order must also match the order in which the constructor adds
// the pages, because SetPage uses one number both for the stacked widget and for the caption here.
constexpr TPageInfo kPages[TNewSettingsForm::kPageCount] = {
    {"TabSheet6", "Method"},         {"TabSheet3", "FrameType"},       {"TabSheet2", "PolygonType"},
    {"TabSheet4", "ShockPlacement"}, {"TabSheet1", "ShockQuivert"},    {"TabSheet5", "Calibration"},
    {"TabSheet7", "SubType"},        {"TabSheetParams", "Parameters"}, {"TabSheet8", "Drivetrain"},
    {"TabSheet9", "Titles"}};

// Unscaled sizes in pixels; DPIChanged puts them through ScaleToCurrentFormDPI before it applies
// them again.
const QSize kPreviewSize(360, 220);
const int kMethodPictureWidth = 80;
// The dynamic property in which a method label keeps its picture's name, so that ShowMethodPicture
// can load the original again for another width instead of scaling an already scaled pixmap.
const char* const kPictureProperty = "methodPicture";

// The parameters page at its full size where the screen has room, scrolled where it has not (a
// 720-pixel screen would otherwise hide the form's buttons below its edge).
class TPageScroller : public QScrollArea {
 public:
  explicit TPageScroller(QWidget* Parent) : QScrollArea(Parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // QScrollArea's own hint is capped at a size derived from the font, so the page's full hint is
  // passed on. The scroll bar's width is added because horizontal scrolling is off: without it the
  // vertical bar would cover the page's right edge.
  QSize sizeHint() const override {
    const QSize page = widget() ? widget()->sizeHint() : QSize();
    return {page.width() + verticalScrollBar()->sizeHint().width(), page.height()};
  }
  // The width stays that of the page, but the height may shrink to 120, which is what lets
  // FitFormToPage hold the form to the screen's height.
  QSize minimumSizeHint() const override {
    const QSize page = widget() ? widget()->minimumSizeHint() : QSize();
    return {page.width() + verticalScrollBar()->sizeHint().width(), 120};
  }
};

// A list as large as one at 96 DPI times the form's scale: its rows and names grow with the font.
class TFormList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // At a factor of 1.5, a base hint of 256 x 192 becomes 384 x 288.
  QSize sizeHint() const override {
    const double factor = TDpiMetricsStyle::FormFactor(this);
    const QSize s = QListWidget::sizeHint();
    return {int(std::lround(s.width() * factor)), int(std::lround(s.height() * factor))};
  }
};

QListWidget* NewList(QWidget* Parent, const char* Name) {
  auto* l = new TFormList(Parent);
  l->setObjectName(QString::fromLatin1(Name));
  return l;
}

// The translation key serves as the object name too, so renaming a key also changes the name by
// which the label can be found.
QLabel* NewLabel(QWidget* Parent, const char* Key) {
  auto* l = new QLabel(DlgText(QString::fromLatin1(Key)), Parent);
  l->setObjectName(QString::fromLatin1(Key));
  l->setWordWrap(true);
  return l;
}

// The default second shock end by link mode.
int DefaultShock2(int Mode) {
  if (Mode == 0 || Mode == 1) return 1;
  if (Mode >= 2 && Mode <= 4) return 3;
  if (Mode == 5 || Mode == 6) return 5;
  if (Mode == 8 || Mode == 9) return 3;
  return 1;
}

// The picture of a way to start, Width pixels wide.
void ShowMethodPicture(QLabel* Image, int Width) {
  const QImage img = GetLibPicture(Image->property(kPictureProperty).toString());
  if (!img.isNull()) Image->setPixmap(QPixmap::fromImage(img.scaledToWidth(Width, Qt::SmoothTransformation)));
  Image->setFixedWidth(Width);
}

// A row past the end clears the selection instead: row 3 in a list of three names gives -1. The
// lists are filled by link mode and may be shorter than the default row expects.
void SelectRow(QListWidget* L, int Row) {
  L->setCurrentRow(Row < L->count() ? Row : -1);
}

}  // namespace

TNewSettingsForm::TNewSettingsForm(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("NewSettingsForm"));
  auto* main = new QVBoxLayout(this);
  lbPageCaption = new QLabel(this);
  lbPageCaption->setObjectName(QStringLiteral("lbPageCaption"));
  QFont bold = lbPageCaption->font();
  bold.setBold(true);
  lbPageCaption->setFont(bold);
  main->addWidget(lbPageCaption);
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  main->addWidget(PageControl1, 1);
  BuildMethodPage();
  BuildListPages();
  BuildCalibrationPage();
  // Page 6 (subtypes) sits between the calibration and the parameters.
  QWidget* sub = AddPage(kPages[pgSubType].Control);
  auto* sv = new QVBoxLayout(sub);
  sv->addWidget(NewLabel(sub, "SubType"));
  lbSubType = NewList(sub, "lbSubType");
  sv->addWidget(lbSubType);
  imgSubtype = new QLabel(sub);
  imgSubtype->setObjectName(QStringLiteral("imgSubtype"));
  imgSubtype->setFixedSize(kPreviewSize);
  // Follows the current row rather than the click, so moving through the list with the arrow keys
  // updates the preview as well.
  connect(lbSubType, &QListWidget::currentRowChanged, this, [this] { lbSubTypeClick(); });
  connect(lbSubType, &QListWidget::itemDoubleClicked, this, [this] { bOKClick(); });
  TClickActions::Install(imgSubtype, nullptr, [this] { bOKClick(); });
  sv->addSpacing(12);
  sv->addWidget(imgSubtype);
  auto* scroller = new TPageScroller(PageControl1);
  scroller->setObjectName(QStringLiteral("sbParams"));
  fParams = new TParamsPage(scroller);
  // The scroll area takes ownership of the parameters page here; fParams is just a pointer to it.
  scroller->setWidget(fParams);
  PageControl1->addWidget(scroller);
  BuildDrivetrainPage();
  BuildTitlesPage();

  auto* buttons = new QHBoxLayout;
  bPrev = new QPushButton(this);
  bPrev->setObjectName(QStringLiteral("bPrev"));
  bOK = new QPushButton(this);
  bOK->setObjectName(QStringLiteral("bOK"));
  bOK->setDefault(true);
  bCancel = new QPushButton(this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  buttons->addStretch(1);
  buttons->addWidget(bPrev);
  buttons->addWidget(bOK);
  buttons->addWidget(bCancel);
  main->addLayout(buttons);
  connect(bOK, &QPushButton::clicked, this, &TNewSettingsForm::bOKClick);
  connect(bPrev, &QPushButton::clicked, this, &TNewSettingsForm::bPrevClick);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The paste button follows the clipboard while the method page is up.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] {
      if (isVisible() && Page() == pgMethod) CheckImagePaste();
    });

  CanStepBack = true;
  // The helper bike and a first drivetrain choice exist before the form is shown, so
  // ShowParametersForm can fill pages without going through FormShow first.
  fParams->CreateHelperBike();
  SelectDriveSetup(QStringLiteral("1 x 11"));
  SetTexts();
}

TNewSettingsForm::~TNewSettingsForm() = default;

TTemplateParams& TNewSettingsForm::BikeParams() {
  return fParams->BikeParams;
}
TFrameCalculator* TNewSettingsForm::FHelper() const {
  return fParams->FHelper();
}

// The page's number is simply the count of pages added before it, so the calls must come in the
// order of kPages.
QWidget* TNewSettingsForm::AddPage(const char* Name) {
  auto* page = new QWidget(PageControl1);
  page->setObjectName(QString::fromLatin1(Name));
  PageControl1->addWidget(page);
  return page;
}

// Both radio buttons have the page as their parent, which makes them exclusive in Qt although they
// sit in different columns. That is why bOKClick needs to read rbTemplate alone to know the route.
void TNewSettingsForm::BuildMethodPage() {
  QWidget* page = AddPage(kPages[pgMethod].Control);
  auto* grid = new QHBoxLayout(page);
  rbPic = new TRadioButton(page);
  rbPic->setObjectName(QStringLiteral("rbPic"));
  rbPic->setChecked(true);
  rbTemplate = new TRadioButton(page);
  rbTemplate->setObjectName(QStringLiteral("rbTemplate"));
  for (auto [rb, picture, key, name] : {std::tuple{rbPic, "bikepic.jpg", "OpenSidePic", "Image1"},
                                        std::tuple{rbTemplate, "bike", "UseTemplate", "Image2"}}) {
    auto* column = new QVBoxLayout;
    auto* image = new QLabel(page);
    image->setObjectName(QString::fromLatin1(name));
    // A click on the picture chooses its method; a double-click on the picture or the button (its
    // label is the button's text) goes on as Next does.
    QRadioButton* method = rb;
    auto choose = [method] { method->setChecked(true); };
    auto chooseAndNext = [this, method] {
      method->setChecked(true);
      bOKClick();
    };
    TClickActions::Install(image, choose, chooseAndNext);
    TClickActions::Install(rb, nullptr, chooseAndNext);
    image->setProperty(kPictureProperty, QString::fromLatin1(picture));
    ShowMethodPicture(image, kMethodPictureWidth);
    column->addWidget(image);
    column->addWidget(rb);
    rb->setText(DlgText(QString::fromLatin1(key)));
    grid->addLayout(column);
  }
  sbPasteImage = new QToolButton(page);
  sbPasteImage->setObjectName(QStringLiteral("sbPasteImage"));
  // Stays disabled until CheckImagePaste finds an image on the clipboard.
  sbPasteImage->setEnabled(false);
  const QImage paste = GetLibPicture(QStringLiteral("paste"));
  if (!paste.isNull()) sbPasteImage->setIcon(QIcon(QPixmap::fromImage(paste)));
  connect(sbPasteImage, &QToolButton::clicked, this, &TNewSettingsForm::sbPasteImageClick);
  grid->addWidget(sbPasteImage, 0, Qt::AlignTop);
}

// Adds four pages in a row: frame type, polygon type, shock placement and shock link. Moving one
// of these blocks shifts the page numbers. The element lists stay empty here, as FillElementLists
// fills them at each showing.
void TNewSettingsForm::BuildListPages() {
  QWidget* frame = AddPage(kPages[pgFrameType].Control);
  auto* fv = new QVBoxLayout(frame);
  fv->addWidget(NewLabel(frame, "SelectFrameType"));
  lbFrameType = NewList(frame, "lbFrameType");
  fv->addWidget(lbFrameType);
  imgFrameType = new QLabel(frame);
  imgFrameType->setObjectName(QStringLiteral("imgFrameType"));
  imgFrameType->setFixedSize(kPreviewSize);
  fv->addSpacing(12);
  fv->addWidget(imgFrameType);
  connect(lbFrameType, &QListWidget::currentRowChanged, this, [this] { lbFrameTypeClick(); });
  connect(lbFrameType, &QListWidget::itemDoubleClicked, this, [this] { bOKClick(); });
  TClickActions::Install(imgFrameType, nullptr, [this] { bOKClick(); });

  QWidget* poly = AddPage(kPages[pgPolyType].Control);
  auto* pv = new QVBoxLayout(poly);
  pv->addWidget(NewLabel(poly, "ThisHasBeenA"));
  lbPolyType = NewList(poly, "lbPolyType");
  pv->addWidget(lbPolyType);
  pv->addWidget(NewLabel(poly, "Polygon"));

  QWidget* shock = AddPage(kPages[pgShockPlacement].Control);
  auto* sv = new QVBoxLayout(shock);
  sv->addWidget(NewLabel(shock, "SelectShockPlacement"));
  sv->addWidget(NewLabel(shock, "ShockEnd1AttachedTo"));
  lbShock1 = NewList(shock, "lbShock1");
  sv->addWidget(lbShock1);
  sv->addWidget(NewLabel(shock, "ShockEnd2AttachedTo"));
  lbShock2 = NewList(shock, "lbShock2");
  sv->addWidget(lbShock2);

  QWidget* link = AddPage(kPages[pgShockQuivert].Control);
  auto* lv = new QVBoxLayout(link);
  lv->addWidget(NewLabel(link, "ShockQuivertAttachedTo"));
  lbShockQuivert = NewList(link, "lbShockQuivert");
  lv->addWidget(lbShockQuivert);
}

void TNewSettingsForm::BuildCalibrationPage() {
  QWidget* page = AddPage(kPages[pgCalibration].Control);
  auto* v = new QVBoxLayout(page);
  v->addWidget(NewLabel(page, "HowToCalibrate"));
  // Button and Edit are references to the form's member pointers, so assigning through a row in
  // the loop below sets rbWBB, eWBB and the others, although the row itself is const.
  struct TRow {
    QRadioButton*& Button;
    TInchEdit*& Edit;
    const char* Name;
    const char* EditName;
    const char* Key;
    double Value;
  };
  for (const TRow& r :
       {TRow{rbWBB, eWBB, "rbWBB", "eWBB", "KnownBBRW", 425},
        TRow{rbWheelBase, eWheelBase, "rbWheelBase", "eWheelBase", "KnownWB", 1100},
        TRow{rbShockLength, eShockLength, "rbShockLength", "eShockLength", "KnownSHLen", 200}}) {
    auto* row = new QHBoxLayout;
    // The page is the parent of the three buttons, which keeps them exclusive across the separate
    // row layouts.
    r.Button = new TRadioButton(DlgText(QString::fromLatin1(r.Key)), page);
    r.Button->setObjectName(QString::fromLatin1(r.Name));
    r.Edit = new TInchEdit(page);
    r.Edit->setObjectName(QString::fromLatin1(r.EditName));
    // The known dimensions are in millimetres whatever the user's unit.
    r.Edit->SetMode(nmFloat);
    r.Edit->SetValue(r.Value);
    row->addWidget(r.Button, 1);
    row->addWidget(r.Edit);
    row->addWidget(new QLabel(GetLanguageHandler()->GetMeasureUnitStr(false, false, mtMM), page));
    v->addLayout(row);
  }
  rbWBB->setChecked(true);
  v->addStretch(1);
}

void TNewSettingsForm::BuildDrivetrainPage() {
  QWidget* page = AddPage(kPages[pgDrivetrain].Control);
  auto* h = new QHBoxLayout(page);
  rgDriveTrain = new TRadioGroup(page);
  rgDriveTrain->setObjectName(QStringLiteral("rgDriveTrain"));
  rgCrank = new TRadioGroup(page);
  rgCrank->setObjectName(QStringLiteral("rgCrank"));
  rgCassette = new TRadioGroup(page);
  rgCassette->setObjectName(QStringLiteral("rgCassette"));
  // Only the setup group has items at this point; crank and cassette get theirs from
  // rgDriveTrainClick, since they depend on the setup chosen.
  for (TRadioGroup* g : {rgDriveTrain, rgCrank, rgCassette}) h->addWidget(g, 0, Qt::AlignTop);
  rgDriveTrain->SetItems(DriveSetupItems());
  connect(rgDriveTrain, &TRadioGroup::Clicked, this, [this] { rgDriveTrainClick(); });
}

void TNewSettingsForm::BuildTitlesPage() {
  QWidget* page = AddPage(kPages[pgTitles].Control);
  auto* v = new QVBoxLayout(page);
  v->addWidget(NewLabel(page, "SetTitles"));
  eBrand = new QLineEdit(page);
  eBrand->setObjectName(QStringLiteral("eBrand"));
  eModelName = new QLineEdit(page);
  eModelName->setObjectName(QStringLiteral("eModelName"));
  cbYear = new QComboBox(page);
  cbYear->setObjectName(QStringLiteral("cbYear"));
  cbFrameSize = new QComboBox(page);
  cbFrameSize->setObjectName(QStringLiteral("cbFrameSize"));
  // Editable, so FrameSize is free text and need not be one of the listed sizes.
  cbFrameSize->setEditable(true);
  cbFrameSize->addItems({"XS", "S", "M", "L", "XL", "XXL"});
  for (int inch : {14, 15, 16, 17, 18, 19, 21, 23}) cbFrameSize->addItem(QString::number(inch) + '"');
  // The first pair fixes the element type as a key with a QWidget pointer; the cast there is what
  // lets the braced entries after it hold different widget classes.
  for (auto [key, w] : {std::pair{"Brand", static_cast<QWidget*>(eBrand)},
                        {"Model", eModelName},
                        {"ModelYear", cbYear},
                        {"Frame Size", cbFrameSize}}) {
    v->addWidget(NewLabel(page, key));
    v->addWidget(w);
  }
  v->addStretch(1);
}

// Reads SingleGeoPageMode, so it has to run again whenever that flag changes; FormShow does so on
// entry and ShowParametersForm after it has cleared the flag.
void TNewSettingsForm::SetTexts() {
  setWindowTitle(DlgText(SingleGeoPageMode ? QStringLiteral("Settings") : QStringLiteral("NewBikeCaption")));
  bOK->setText(DlgText(SingleGeoPageMode ? QStringLiteral("OK") : QStringLiteral("Next")));
  bCancel->setText(DlgText(QStringLiteral("Cancel")));
  bPrev->setText(DlgText(QStringLiteral("Back")));
  rgDriveTrain->setTitle(DlgText(QStringLiteral("Drivetrain")));
  rgCrank->setTitle(DlgText(QStringLiteral("Crank")));
  rgCassette->setTitle(DlgText(QStringLiteral("Cassette")));
  sbPasteImage->setToolTip(DlgText(QStringLiteral("Paste")));
  fParams->SetTexts();
}

// Switches the page and its caption but does not fill the page: that is left to
// PageControl1Change, so a caller can still load data in between, as the template route does with
// the helper bike. A number out of range is ignored.
void TNewSettingsForm::SetPage(int Page) {
  if (Page < 0 || Page >= kPageCount) return;
  PageControl1->setCurrentIndex(Page);
  lbPageCaption->setText(DlgText(QString::fromLatin1(kPages[Page].Caption)));
  // Sized for the page it shows, by whichever route it came.
  if (isVisible()) FitFormToPage();
}

int TNewSettingsForm::Page() const {
  return PageControl1->currentIndex();
}

// The list is sorted for display, so the row has to be translated through LinkModeListOrder; it is
// not the mode number itself. Without a selected row the result is mode 0.
int TNewSettingsForm::SelectedLinkMode() const {
  const int row = lbFrameType->currentRow();
  return row >= 0 && row < LinkModeCount ? LinkModeListOrder()[static_cast<size_t>(row)] : 0;
}

// Resets the wizard's state for a new showing. It does not choose a page: the one that is current
// stays, which ShowParametersForm relies on when it sets its page before calling ShowModal.
void TNewSettingsForm::FormShow() {
  // Drops the bike of an earlier run, which CreateBikeFromWizard would otherwise clone if its link
  // mode happened to match.
  fShownBike.reset();
  SetTexts();
  lastPages.clear();
  DoImagePaste = false;
  bPrev->setEnabled(false);
  bPrev->setVisible(!SingleGeoPageMode);
  {
    // Clearing and refilling would fire currentRowChanged and draw previews along the way; with
    // signals blocked, the preview is drawn once by the direct call below.
    const QSignalBlocker quiet(lbFrameType);
    lbFrameType->clear();
    for (int mode : LinkModeListOrder()) lbFrameType->addItem(GetLinkModeName(mode));
    lbFrameType->setCurrentRow(0);
  }
  lbFrameTypeClick();
  FillElementLists();
  // An existing choice is kept, because ShowParametersForm has already selected the setup of the
  // edited bike by now.
  if (rgDriveTrain->ItemIndex() < 0) SelectDriveSetup(QStringLiteral("1 x 11"));
  PageControl1Change();
  FillYearCombo(cbYear, QStringLiteral(" "), Today);
  cbYear->setCurrentIndex(cbYear->findText(QString::number(Today.year())));
  eBrand->setText(QStringLiteral("MegaBike"));
  // The upper bound of bounded is exclusive, so the factor runs from 1 to 100 and the number from
  // 100 to 10000; a draw of 37 gives "SuperCool 3700".
  eModelName->setText(QStringLiteral("SuperCool %1").arg(100 * QRandomGenerator::global()->bounded(1, 101)));
  fParams->RefreshNote()->hide();
}

int TNewSettingsForm::ShowModal() {
  FormShow();
  // In the middle of the screen from the first page on, as every later page keeps it.
  CenterOnScreen();
  // ExecModal, when set, takes the place of the dialog's own event loop and supplies the result.
  return ExecModal ? ExecModal() : exec();
}

bool TNewSettingsForm::focusNextPrevChild(bool Next) {
  // The ways to start are one Tab stop, and it has the focus from the showing on, unseen: the first
  // Tab shows the focus there instead of leaving the page for the default button, which looks the
  // same with the focus as without.
  QWidget* focus = focusWidget();
  // Once the attribute is set the condition fails, so the next Tab moves the focus normally. The
  // direct update is needed because setting the attribute does not repaint the button.
  if ((focus == rbPic || focus == rbTemplate) && !testAttribute(Qt::WA_KeyboardFocusChange)) {
    setAttribute(Qt::WA_KeyboardFocusChange);
    focus->update();
    return true;
  }
  return TBaseForm::focusNextPrevChild(Next);
}

void TNewSettingsForm::FillElementLists() {
  QStringList names;
  for (const QString& id : ElementIDsByMode(ElementsLinkMode).split(',')) {
    // The first empty entry ends the list, while an entry of blanks is merely skipped: "A, ,B,,C"
    // yields A and B.
    if (id.isEmpty()) break;
    if (!id.trimmed().isEmpty()) names << GetLanguageHandler()->GetElemName(id.trimmed());
  }
  for (QListWidget* l : {lbPolyType, lbShock1, lbShock2, lbShockQuivert}) l->clear();
  lbPolyType->addItems(names);
  lbShock1->addItems(names);
  lbShock2->addItems(names);
  // Leaves out the first element and the last two: six names give the second, third and fourth.
  // With three names or fewer the list stays empty, and the default row 2 below selects something
  // only from six names on.
  if (names.size() > 3) lbShockQuivert->addItems(names.mid(1, names.size() - 3));
  SelectRow(lbPolyType, 0);
  SelectRow(lbShock1, 0);
  SelectRow(lbShock2, DefaultShock2(ElementsLinkMode));
  SelectRow(lbShockQuivert, 2);
}

// Runs once SetPage has made the page current. Next skips it when the dialog has closed or the
// parameters page has refused a value.
void TNewSettingsForm::PageControl1Change() {
  const int page = Page();
  if (page == pgMethod) CheckImagePaste();
  if (page == pgParams) fParams->PageEntry();
  // The first enabled, visible, focusable control of the page takes the focus.
  QWidget* current = PageControl1->currentWidget();
  for (QWidget* w : current->findChildren<QWidget*>()) {
    // isVisibleTo is used rather than isVisible because FormShow gets here before the dialog is on
    // screen, when isVisible would still be false for the page's controls.
    if (w->isEnabled() && w->isVisibleTo(current) && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus();
      break;
    }
  }
  bPrev->setEnabled(CanStepBack && !lastPages.isEmpty());
  FitFormToPage();
}

void TNewSettingsForm::FitFormToPage() {
  // Only the active page counts for the size: the form fits it, not the largest page.
  for (int i = 0; i < PageControl1->count(); ++i) {
    // Ignored makes the stacked widget's size hint disregard a page, so the hidden ones must be
    // set to it again after each page change.
    const QSizePolicy::Policy p = i == Page() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    PageControl1->widget(i)->setSizePolicy(p, p);
  }
  PageControl1->adjustSize();
  adjustSize();
  // A stacked widget takes the height its tallest page has at a width, shown or not: the active
  // page alone decides.
  QWidget* page = PageControl1->currentWidget();
  int pageHeight = page->sizeHint().height();
  if (page->hasHeightForWidth())
    pageHeight = std::max(pageHeight, page->heightForWidth(PageControl1->sizeHint().width()));
  // Swaps the stacked widget's share of the form's height for the active page's: a form hint of
  // 620 with a stack hint of 500 and a page of 300 gives 420. On a work area 720 high with a frame
  // of 30, the limit below is 720 - 40 - 40 = 640, so 420 stands.
  const int wanted = sizeHint().height() - PageControl1->sizeHint().height() + pageHeight;
  // Never taller than the screen: the parameters page scrolls instead.
  const QRect area = DesktopRect();
  const int frame = isVisible() ? frameGeometry().height() - height() : 0;
  // Room for the window's frame and a margin: a window manager may place it off centre.
  const int most = area.height() - std::max(frame, 40) - 40;
  // adjustSize holds a window to two thirds of the screen; the page may have the rest.
  if (most > 0) resize(width(), std::min(std::max(wanted, minimumSizeHint().height()), most));
  if (isVisible()) CenterOnScreen();
}

void TNewSettingsForm::SetFullParams(bool Template) {
  using enum TParamGroup;
  // The template route offers the groups of a complete bike and works with the helper bike; the
  // picture route is limited to its own group and does without the helper.
  fParams->EditGroups = Template ? TParamGroups{pgGeo, pgTyres, pgTubes, pgDriveTrain, pgShock, pgTravel}
                                 : TParamGroups{pgFromPicture};
  fParams->UseHelper = Template;
}

void TNewSettingsForm::ShowCheckError(const QString& Error) {
  // A value the page refuses is an error, not a piece of information.
  if (!Error.isEmpty()) ShowErrorDlg(DlgErrorText(Error));
}

// Handles Next, OK and the double-clicks. The route returns true when it has accepted the dialog;
// after that no page entry may follow. False with an empty Error means that a page, new or
// unchanged, is to be entered.
void TNewSettingsForm::bOKClick() {
  const int page = Page();
  // In single-page mode ShowParametersForm has already set the groups, and they must not be
  // replaced by the wizard's.
  if (page == pgMethod && !SingleGeoPageMode) SetFullParams(rbTemplate->isChecked());
  QString error;
  const bool closed = rbTemplate->isChecked() || SingleGeoPageMode ? NextOnTemplateRoute(page, error)
                                                                   : NextOnPictureRoute(page, error);
  ShowCheckError(error);
  if (closed) return;
  if (!error.isEmpty() && Page() == pgParams) {
    // The page stays as typed; the page-entry step would refill it from the stored values.
    fParams->FocusFailedField();
    return;
  }
  PageControl1Change();
}

bool TNewSettingsForm::NextOnTemplateRoute(int Page, QString& Error) {
  fParams->EnableParamsByGroups();
  // Pushed before the page is processed, so a case that stays on its page has to take the entry
  // off again, as the parameters page does on an error; otherwise Back would lead to the same
  // page.
  lastPages << QString::number(Page);
  switch (Page) {
    case pgMethod:
      SetPage(pgFrameType);
      BikeParams().Edit.CreateNewFramePolygons = true;
      CanStepBack = rbTemplate->isChecked();
      break;
    case pgFrameType:
      // Typ must be set before ListTemplates, which lists the templates of Typ.
      Typ = SelectedLinkMode();
      // With fewer than two templates there is nothing to choose and the subtype page is skipped.
      // The list is emptied so that its current row is -1, which LoadHelperFromTemplate and the
      // parameters step turn into template 0 instead of reusing a row from another frame type.
      if (TemplateCount(Typ) < 2) {
        lbSubType->clear();
        SetPage(pgParams);
        // Comes before the page-entry step in bOKClick, so that the parameters page fills itself
        // from the new helper and not from the former one.
        LoadHelperFromTemplate();
      } else {
        ListTemplates();
        SetPage(pgSubType);
      }
      break;
    case pgSubType:
      SetPage(pgParams);
      LoadHelperFromTemplate();
      break;
    case pgParams: {
      if (!fParams->ReadParamsPage(true, Error)) {
        lastPages.removeLast();  // the page stays
        return false;
      }
      SubTyp = std::max(lbSubType->currentRow(), 0);
      if (QWidget* f = focusWidget(); f && f != bOK) f->clearFocus();  // runs the field's leave step
      fParams->RefreshGeometry();
      if (SingleGeoPageMode) {
        accept();
        return true;
      }
      // What the page shows is what the new bike gets: it is made from the trial bike itself.
      fShownBike = fParams->ShownBike();
      SetPage(pgDrivetrain);
      break;
    }
    case pgDrivetrain:
      StoreDrivetrain();
      if (SingleGeoPageMode) {
        accept();
        return true;
      }
      SetPage(pgTitles);
      break;
    case pgTitles:
      ReadTitles();
      return true;
    default:
      break;
  }
  bPrev->setEnabled(CanStepBack);
  return false;
}

// There is no next page on this route: each page that passes its check closes the dialog with
// accept. lastPages is left alone for the same reason.
bool TNewSettingsForm::NextOnPictureRoute(int Page, QString& Error) {
  switch (Page) {
    case pgCalibration: {
      const TInchEdit* known = rbWBB->isChecked()         ? eWBB
                               : rbWheelBase->isChecked() ? eWheelBase
                                                          : eShockLength;
      // A known length of practically zero is refused. The message is shown here and Error stays
      // empty, so bOKClick keeps the dialog open without a second message. The cast is there
      // because Value is called through a pointer to const.
      if (std::abs(const_cast<TInchEdit*>(known)->Value()) <= 1e-5) {
        ShowInfoDlg(DlgText(QStringLiteral("EnterValidNumbers")));
        return false;
      }
      break;
    }
    case pgParams:
      if (!fParams->ReadParamsPage(true, Error)) return false;
      fParams->RefreshGeometry();
      break;
    case pgDrivetrain:
      StoreDrivetrain();
      break;
    case pgTitles:
      ReadTitles();
      return true;
    default:
      break;
  }
  accept();
  return true;
}

// The items' texts are themselves the cog definitions, which CreateBikeFromWizard passes to
// SetupDriveTrain as they are.
void TNewSettingsForm::StoreDrivetrain() {
  BikeParams().Drivetrain.FCogsDef = rgCrank->Text();
  BikeParams().Drivetrain.RCogsDef = rgCassette->Text();
}

// Goes back along the pages really visited: with a single template the history at the drivetrain
// page is 0, 1, 7, so Back leads to the parameters and then to the frame type, not to the subtype
// page.
void TNewSettingsForm::bPrevClick() {
  if (lastPages.isEmpty()) return;
  SetPage(lastPages.takeLast().toInt());
  PageControl1Change();
}

// Stores the titles and closes the dialog as accepted. Brand and model are trimmed, so a field of
// blanks counts as empty and CreateBikeFromWizard leaves that name of the bike as it was. With no
// year selected, ModelYear becomes 0.
void TNewSettingsForm::ReadTitles() {
  Brandname = eBrand->text().trimmed();
  Modelname = eModelName->text().trimmed();
  ModelYear = cbYear->currentData().toInt();
  FrameSize = cbFrameSize->currentText();
  accept();
}

void TNewSettingsForm::DPIChanged(int NewDPI, int OldPPI, float Ratio) {
  TBaseForm::DPIChanged(NewDPI, OldPPI, Ratio);
  // The pictures are drawn for their size: drawn again at the new one.
  const QSize preview(ScaleToCurrentFormDPI(kPreviewSize.width()),
                      ScaleToCurrentFormDPI(kPreviewSize.height()));
  // The labels must be resized before the click handlers below run, because both previews are
  // drawn to the size of their label.
  imgFrameType->setFixedSize(preview);
  imgSubtype->setFixedSize(preview);
  for (const char* name : {"Image1", "Image2"})
    if (auto* image = findChild<QLabel*>(QString::fromLatin1(name)))
      ShowMethodPicture(image, ScaleToCurrentFormDPI(kMethodPictureWidth));
  if (lbFrameType->currentRow() >= 0) lbFrameTypeClick();
  if (lbSubType->count() > 0) lbSubTypeClick();
  FitFormToPage();
}

// Draws one picture from the previews of the selected mode's templates, together with the number
// of templates that have a text. It is also called directly, to redraw after a refill or a DPI
// change.
void TNewSettingsForm::lbFrameTypeClick() {
  const int mode = SelectedLinkMode();
  std::vector<QImage> pictures;
  int withText = 0;
  for (int i = 0; i < TemplateCount(mode); ++i) {
    if (TemplateText(mode, i)) ++withText;
    pictures.push_back(TemplatePreview(mode, i));
  }
  imgFrameType->setPixmap(QPixmap::fromImage(FrameTypePreview(imgFrameType->size(), pictures, withText)));
}

// Signals are blocked while the list is rebuilt, so the preview is drawn once at the end rather
// than for each change of row.
void TNewSettingsForm::ListTemplates() {
  const QSignalBlocker quiet(lbSubType);
  lbSubType->clear();
  for (int i = 0; i < TemplateCount(Typ); ++i) lbSubType->addItem(TemplateDisplayName(TemplateEntry(Typ, i)));
  lbSubType->setCurrentRow(0);
  lbSubTypeClick();
}

void TNewSettingsForm::lbSubTypeClick() {
  const int sub = std::max(lbSubType->currentRow(), 0);
  imgSubtype->setPixmap(QPixmap::fromImage(SubtypePreview(imgSubtype->size(), TemplatePreview(Typ, sub))));
}

// Makes the parameters page's helper bike from the selected template. The cached bike is dropped
// first, as it belonged to the earlier selection; without a template text the helper stays as it
// is.
void TNewSettingsForm::LoadHelperFromTemplate() {
  fShownBike.reset();
  const int mode = SelectedLinkMode();
  const int sub = std::max(lbSubType->currentRow(), 0);
  if (!TemplateText(mode, sub)) return;
  // The old helper's figures are read into BikeParams before the new bike is made from them, so
  // the order matters: dimensions carry over when the user goes back and picks another template.
  if (TFrameCalculator* helper = FHelper()) helper->GetParams(BikeParams(), false, false);
  fParams->SetHelper(CreateBikeFromTemplate(mode, sub, BikeParams()), true);
}

// The click handler is called directly so that crank and cassette match the setup at once. A setup
// that is not in the list has index -1.
void TNewSettingsForm::SelectDriveSetup(const QString& Setup) {
  rgDriveTrain->SetItemIndex(static_cast<int>(DriveSetupItems().indexOf(Setup)));
  rgDriveTrainClick();
}

void TNewSettingsForm::rgDriveTrainClick() {
  int f = 0;
  int r = 0;
  // Without a setup that can be parsed, both dependent lists are emptied, which leaves them
  // without a selection; ShowParametersForm checks for this before it takes over their texts.
  if (rgDriveTrain->ItemIndex() < 0 || !ParseDriveSetup(rgDriveTrain->Text(), f, r)) {
    rgCrank->SetItems({});
    rgCassette->SetItems({});
    return;
  }
  const TCogChoice crank = CrankChoice(f);
  const TCogChoice cassette = CassetteChoice(r);
  // Up to 8 items stand in one column; from 9 on they are split into two.
  rgCrank->SetItems(crank.Items, crank.Items.size() > 8 ? 2 : 1);
  rgCrank->SetItemIndex(crank.Selected);
  rgCassette->SetItems(cassette.Items, cassette.Items.size() > 8 ? 2 : 1);
  rgCassette->SetItemIndex(cassette.Selected);
  // The lists' new buttons come where the lists are in the Tab order, not after the form's buttons;
  // the unticked ones too, as the arrows make one of them the group's Tab stop.
  QWidget* previous = nullptr;
  for (const TRadioGroup* g : {rgDriveTrain, rgCrank, rgCassette}) {
    for (QRadioButton* b : g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
      if (previous) QWidget::setTabOrder(previous, b);
      previous = b;
    }
  }
  // Other lists, maybe in two columns: the form grows with them.
  if (isVisible() && Page() == pgDrivetrain) FitFormToPage();
}

void TNewSettingsForm::CheckImagePaste() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
  sbPasteImage->setEnabled(mime && mime->hasImage());
}

// The clipboard is checked again because its content may have changed since the button was
// enabled. rbPic has to be ticked before bOKClick, which picks the route by the radio buttons; the
// picture route then closes the dialog with DoImagePaste set for the caller.
void TNewSettingsForm::sbPasteImageClick() {
  CheckImagePaste();
  if (!sbPasteImage->isEnabled()) return;
  rbPic->setChecked(true);
  DoImagePaste = true;
  bOKClick();
}

// Edits P on a single page and returns true when it was accepted. BikeParams is the working copy;
// P is written only after acceptance and just for the groups in Allowed, so cancelling leaves it
// as it was. If Allowed contains pgDriveTrain, the drivetrain page is shown and only the
// drivetrain is written back.
bool TNewSettingsForm::ShowParametersForm(TTemplateParams& P, TParamGroups Allowed) {
  using enum TParamGroup;
  TTemplateParams& bp = BikeParams();
  bp = P;
  SingleGeoPageMode = true;
  fParams->EditGroups = Allowed;
  fParams->UseHelper = Allowed.Contains(pgGeo);
  SetPage(pgParams);
  fParams->EnableParamsByGroups();
  fParams->FillParamsPage();
  const bool drivetrain = Allowed.Contains(pgDriveTrain);
  if (drivetrain) {
    SetPage(pgDrivetrain);
    // Refills the crank and cassette lists, so it has to come before the search for the current
    // definitions in them.
    SelectDriveSetup(DriveSetupForDefs(P.Drivetrain.FCogsDef, P.Drivetrain.RCogsDef));
    // Definitions that are no item (counts still to be chosen) keep the lists' first choice.
    if (const qsizetype i = rgCrank->Items().indexOf(P.Drivetrain.FCogsDef); i >= 0)
      rgCrank->SetItemIndex(static_cast<int>(i));
    if (const qsizetype i = rgCassette->Items().indexOf(P.Drivetrain.RCogsDef); i >= 0)
      rgCassette->SetItemIndex(static_cast<int>(i));
  }
  hide();
  bool ok = ShowModal() == QDialog::Accepted;
  if (ok && drivetrain) {
    // An accepted but incomplete selection is turned into a refusal after a warning, so P keeps
    // its former drivetrain.
    if (rgDriveTrain->ItemIndex() < 0 || rgCrank->ItemIndex() < 0 || rgCassette->ItemIndex() < 0) {
      ShowWarningDlg(GetLanguageHandler()->GetString(QStringLiteral("selectionnotcomplete"),
                                                     QStringLiteral("Selection is not complete.")));
      ok = false;
    } else {
      P.Drivetrain.FCogsDef = rgCrank->Text();
      P.Drivetrain.RCogsDef = rgCassette->Text();
      // The current cogs are reset along with the definitions, so P does not keep a cog from the
      // former lists.
      P.Drivetrain.FCogs = 0;
      P.Drivetrain.RCogs = 0;
    }
  } else if (ok) {
    if (Allowed.Contains(pgGeo)) {
      P.FTravel = bp.FTravel;
      P.RTravel = bp.RTravel;
      P.ChainstayLength = bp.ChainstayLength;
      P.WheelBase = bp.WheelBase;
      P.ShockLength = bp.ShockLength;
      P.ForkA2C = bp.ForkA2C;
      P.BBHeight = bp.BBHeight;
      P.BBDrop = bp.BBDrop;
      P.TopTubeLength = bp.TopTubeLength;
      P.Stack = bp.Stack;
      P.Reach = bp.Reach;
      P.SeatTubeLength = bp.SeatTubeLength;
      P.SeatTubeOffset = bp.SeatTubeOffset;
      P.SeatTubeAngle = bp.SeatTubeAngle;
      P.HeadTubeLength = bp.HeadTubeLength;
      P.HeadAngle = bp.HeadAngle;
    }
    // Travel, shock length and stroke go together, so either group brings back all three: with
    // pgShock alone these change in P while its wheelbase, for instance, stays untouched.
    if (Allowed.Contains(pgGeo) || Allowed.Contains(pgShock)) {
      P.RTravel = bp.RTravel;
      P.ShockLength = bp.ShockLength;
      P.ShockStroke = bp.ShockStroke;
    }
    if (Allowed.Contains(pgTubes)) {
      P.FrameShape = bp.FrameShape;
      P.Edit.CreateNewFramePolygons = bp.Edit.CreateNewFramePolygons;
    }
    if (Allowed.Contains(pgTyres)) {
      P.RWSize1 = bp.RWSize1;
      P.RWSize2 = bp.RWSize2;
      P.FWSize1 = bp.FWSize1;
      P.FWSize2 = bp.FWSize2;
    }
    if (Allowed.Contains(pgDistortPolyCheckBox))
      P.Edit.DistortExistingPolygons = bp.Edit.DistortExistingPolygons;
  }
  fParams->ResetControls();
  // The flag has to be cleared before SetTexts, which then restores the wizard's captions, and
  // before bOKClick is used again, since the flag forces the template route.
  SingleGeoPageMode = false;
  SetTexts();
  return ok;
}

// Fills Res from the calculated bike and lets the user edit it. The page gets a clone of F as its
// helper, and the edited figures come back in Res; applying them to F is left to the caller. After
// a cancel Res still holds the figures read from F.
bool TNewSettingsForm::ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res,
                                          bool HideDisabledEdits) {
  // Clears the page's flag by destructor, so it is reset on leaving the function even when an
  // exception ends the dialog.
  struct TResetHide {
    TParamsPage* Page;
    ~TResetHide() { Page->HideDisabledEdits = false; }
  } resetHide{fParams};
  fParams->HideDisabledEdits = HideDisabledEdits;
  Res.Reset();
  F.GetParams(Res, true, false);
  fParams->SetHelper(F.Clone(true), false);
  // New frame outlines are suggested by default when HasPoly(0) reports none; the user's choice
  // can replace this if Allowed contains pgTubes.
  Res.Edit.CreateNewFramePolygons = !F.HasPoly(0);
  const bool ok = ShowParametersForm(Res, Allowed);
  if (ok && Allowed.Contains(TParamGroup::pgTubes)) {
    // The next automatic outlines use the sizes chosen here.
    std::array<float, 3>& sizes = GlobalSettings().TubeSizes;
    // The positions are fixed: top tube, down tube, seat tube. Each size is clamped before it is
    // stored, so the settings may differ from what Res holds.
    sizes[0] = static_cast<float>(ClampTubeSize(Res.FrameShape.TopTubeThick));
    sizes[1] = static_cast<float>(ClampTubeSize(Res.FrameShape.DownTubeThick));
    sizes[2] = static_cast<float>(ClampTubeSize(Res.FrameShape.SeatTubeThick));
  }
  return ok;
}
