/*
 * Runs the dialog in which the user picks bike files from a folder or from the web library and
 * leaves their paths in FileList. Rows arrive in fRows, from ListFolder or from the web search's
 * callback, and are sorted there; FillGrid then copies those that pass the filters and the search
 * text to fShown, in the same order as the grid's rows. Opening and deleting go back from a grid
 * row to fShown by number, so the two must be refilled together. showEvent reads the settings and
 * resets the filters before it loads rows, and done stops the web search and writes the settings
 * back.
 */
#include "mainwindow/open_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "appframe/button_glyph.h"
#include "appframe/dpi_metrics_style.h"
#include "appframe/flow_layout.h"
#include "appframe/message_dialogs.h"
#include "appframe/named_widgets.h"
#include "appframe/wait_cursor.h"
#include "appframe/work_area.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/bitmap_lib.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"
#include "foundation/system_font.h"
#include "mainwindow/main_form.h"
#include "mainwindow/open_web_rows.h"
#include "mainwindow/open_web_search.h"
#include "mainwindow/web_library.h"
#include "projectwindow/combo_fillers.h"

namespace {

QString Tr(const QString& key) {
  return MsgDlgLangStr(key, key);
}

// Settings section used by both ReadSettings and WriteSettings; a change on one side alone would
// lose the saved sort order and search history.
const QString kSection = QStringLiteral("OpenDialog");
constexpr int kFirstModelYear = 1997;

// The precision column: a square in the level's colour before the name.
class TPrecisionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The level comes from Qt::UserRole, which FillGrid sets on column 6 for undamaged rows only. A
  // damaged row and the "no files" row have no such value and are drawn as ordinary cells.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant level = index.data(Qt::UserRole);
    if (!level.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // One pass of the style for the cell without its text (background, selection, focus), then the
    // square and the name 12 pixels in: the style must not write the name a second time.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QString name = cell.text;
    cell.text.clear();
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    // The square and the indent are sized at 96 DPI, as the row height is.
    const double factor = TDpiMetricsStyle::FormFactor(cell.widget);
    // With a factor of 1.5 the indent of 12 becomes 18, and the text starts 20 pixels in with the
    // fixed 2 added; the square of 8 by 9 becomes 12 by 14, as 13.5 rounds away from zero.
    const auto scaled = [factor](int n) { return int(std::lround(n * factor)); };
    const QRect textRect = option.rect.adjusted(scaled(12) + 2, 0, -2, 0);
    // The font and pen are set for this cell only; save and restore keep them from leaking into
    // the next cells, which the view paints with the same painter.
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(
        cell.palette.color(cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                           cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(cell.font).elidedText(name, Qt::ElideRight, textRect.width()));
    // The square is filled after the style has drawn the background, so a selected row's highlight
    // does not cover it.
    painter->restore();
    painter->fillRect(QRect(option.rect.left() + 1, option.rect.top() + scaled(4), scaled(8), scaled(9)),
                      PrecisionColor(level.toInt()));
  }
};
// Joins the search terms into one settings string in WriteSettings and splits them again in
// ReadSettings. With another character here, a history saved earlier would come back as a single
// long term.
const QChar kSep(0x00FF);

}  // namespace

// Compares the current folder before and after the tree has handled the key and reports a move
// through OnKeyMoved. The index is persistent so that it still means the same folder if rows are
// inserted or removed while the key is handled. A key that leaves the folder as it was, such as
// one that only expands it, reports nothing.
void TFolderTree::keyPressEvent(QKeyEvent* e) {
  // Only the user's keys: the model moves the current folder too, when a folder goes away.
  const QPersistentModelIndex before = currentIndex();
  QTreeView::keyPressEvent(e);
  if (currentIndex() != before && currentIndex().isValid() && OnKeyMoved) OnKeyMoved(currentIndex());
}

// The order of the calls matters: SetTexts and ResetFilters write into the widgets and the web
// part that BuildForm creates, and FitLeastSize comes last because the least size depends on the
// texts already set.
TOpenForm1::TOpenForm1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("OpenForm1"));
  setWindowTitle(QStringLiteral("Open file(s)"));
  const QScreen* screen = QGuiApplication::primaryScreen();
  // In the screen's pixels; the form's sizes are at 96 DPI until it is scaled as it shows.
  const QSize start = StartSize(screen ? screen->availableGeometry().size() : QSize(1100, 600));
  resize(ScaleFromCurrentMonitorDPI(start.width()), ScaleFromCurrentMonitorDPI(start.height()));
  // Kept as a replaceable function, so that the way the process's current folder is changed can be
  // swapped; ListFolder takes a false result as a failure and tells the user.
  ChangeCurrentFolder = [](const QString& Folder) { return QDir::setCurrent(Folder); };
  BuildForm();
  SetTexts();
  ResetFilters();
  FitLeastSize();
}

void TOpenForm1::FitLeastSize() {
  // The design's least size at the form's DPI, and never less than the filter row and the
  // buttons need in their texts and fonts: a smaller window would cut them.
  QSize least =
      QSize(ScaleToCurrentFormDPI(862), ScaleToCurrentFormDPI(246)).expandedTo(layout()->totalMinimumSize());
  // Never more than the work area has room for with the frame: the lists scroll instead.
  const QRect area = WorkAreaAt(geometry().center());
  // The cap wins over the design size: on a work area 800 pixels wide with 10 pixels of frame
  // across, a least width of 862 comes down to 790. An empty area means none is known, and no cap
  // is applied.
  if (!area.isEmpty()) least = least.boundedTo(area.size().shrunkBy(FrameMarginsOf(this)));
  // Set only on a change, because event() comes here on layout requests and a new minimum size can
  // itself ask for another layout.
  if (least != minimumSize()) setMinimumSize(least);
}

// Creates the widgets first, then the web part, and connects the signals last. The handlers use
// fWeb, fModel and the buttons, so a signal raised while the lists are still being filled must not
// reach them.
void TOpenForm1::BuildForm() {
  auto* split = new QSplitter(this);
  auto* left = new QWidget(split);
  fFolderPanel = left;
  auto* lv = new QVBoxLayout(left);
  auto* nav = new QHBoxLayout;
  QPushButton* back = NamedButton(left, "btBack", QStringLiteral("<"), false);
  QPushButton* fwd = NamedButton(left, "btForward", QStringLiteral(">"), false);
  QPushButton* root = NamedButton(left, "btRoot", QStringLiteral("/"), false);
  QPushButton* up = NamedButton(left, "btParent", QStringLiteral(".."), false);
  for (QPushButton* b : {back, fwd, root, up}) nav->addWidget(b);
  lv->addLayout(nav);
  lbLocation = new QLabel(left);
  lv->addWidget(lbLocation);
  fPath = new QLineEdit(left);
  fPath->setObjectName(QStringLiteral("cbPath"));
  lv->addWidget(fPath);
  fDirs = new QFileSystemModel(this);
  fDirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  fDirs->setRootPath(QDir::rootPath());
  fTree = new TFolderTree(left);
  fTree->setObjectName(QStringLiteral("tvFolders"));
  fTree->setModel(fDirs);
  // Column 0 holds the folder name; the model's further columns, such as size and date, are
  // hidden.
  for (int c = 1; c < fDirs->columnCount(); ++c) fTree->hideColumn(c);
  fTree->setHeaderHidden(true);
  lv->addWidget(fTree, 1);

  auto* right = new QWidget(split);
  auto* rv = new QVBoxLayout(right);
  // The filters wrap onto a second line where one is too short for them in the form's font.
  auto* filters = new TFlowLayout;
  lbFilters = new QLabel(right);
  filters->addWidget(lbFilters);
  cbTravel = new QComboBox(right);
  cbTravel->setObjectName(QStringLiteral("cbTravel"));
  cbTravel->addItem(QString());
  cbTravel->addItems(TravelFilterItems());
  cbYear = new QComboBox(right);
  cbYear->setObjectName(QStringLiteral("cbYear"));
  cbPrecision = new QComboBox(right);
  cbPrecision->setObjectName(QStringLiteral("cbPrecision"));
  // One blank item for "All" at index 0 and one for each level up to ppManufacturer, so an item's
  // index is its precision level. SetTexts fills in the names and Filters uses the index as the
  // number, so the items must not be reordered.
  for (int p = 0; p <= ppManufacturer; ++p) cbPrecision->addItem(QString());
  // A label and its list keep together.
  const auto group = [right, filters](std::initializer_list<QWidget*> Members) {
    auto* box = new QWidget(right);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : Members) {
      w->setParent(box);
      row->addWidget(w);
    }
    filters->addWidget(box);
  };
  // The labels are members that do not exist yet, so the loop takes their addresses and stores
  // each new label through them, for SetTexts to fill in later.
  for (auto [label, w] : {std::pair{&lbTravel, cbTravel}, {&lbYear, cbYear}, {&lbPrecision, cbPrecision}}) {
    // Room for a short item in the font of the moment; the open list shows the long ones whole.
    w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    w->setMinimumContentsLength(8);
    *label = new QLabel(right);
    group({*label, w});
  }
  cbSearch = new QComboBox(right);
  cbSearch->setObjectName(QStringLiteral("cbSearch"));
  cbSearch->setEditable(true);
  // Typed text is not added by the combo box itself; AddSearchHistory does it, trimmed, sorted and
  // without repeats.
  cbSearch->setInsertPolicy(QComboBox::NoInsert);
  QPushButton* clear = NamedButton(right, "btClearSearch", QString(), false);
  btClearHistory = NamedButton(right, "btClearHistory", QString(), false);
  group({cbSearch, clear, btClearHistory});
  rv->addLayout(filters);
  fModel = new QStandardItemModel(this);
  sgFiles = new QTableView(right);
  sgFiles->setObjectName(QStringLiteral("sgFiles"));
  sgFiles->setModel(fModel);
  sgFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sgFiles->setShowGrid(false);
  sgFiles->setAlternatingRowColors(true);
  sgFiles->verticalHeader()->hide();
  sgFiles->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Lowers the header's own minimum so that it cannot hold the rows above the height SetGridLook
  // gives them.
  sgFiles->verticalHeader()->setMinimumSectionSize(1);
  SetGridLook(CurrentPixelsPerInch());
  sgFiles->horizontalHeader()->setSectionsClickable(true);
  // Sends the grid's keys through eventFilter first, for Return and the search by first letter.
  sgFiles->installEventFilter(this);
  rv->addWidget(sgFiles, 1);
  lbCount = new QLabel(right);
  lbCount->setObjectName(QStringLiteral("lbCount"));
  btReauthor = NamedButton(right, "btReauthor", QString(), false);
  btReauthor->hide();
  btDelete = NamedButton(right, "btDelete", QString(), false);
  btOpen = NamedButton(right, "btOpen", QString(), false);
  btCancel = NamedButton(right, "btCancel", QString(), false);
  QHBoxLayout* bottom = ButtonRow({lbCount}, {btReauthor, btDelete, btOpen, btCancel});
  rv->addLayout(bottom);
  // The library's counterpart of ListFolder: the rows of a search replace those of the folder,
  // then are sorted and shown the same way. The filters are handed over as a function, so they are
  // read when asked for and not as they stand now. This must run before the connections below and
  // before the lookup of the web part's buttons by name.
  fWeb = InstallWebSearch(
      this, bottom, [this] { return Filters(); },
      [this](std::vector<TOpenFileRow> rows) {
        fRows = std::move(rows);
        SortOpenRows(fRows, fSortColumn, fSortAsc);
        FillGrid();
        SetCaption();
      });
  split->setStretchFactor(1, 3);
  split->setSizes({width() / 4, width() - width() / 4});
  auto* main = new QVBoxLayout(this);
  main->addWidget(split);
  cbSearch->setMinimumWidth(ScaleToCurrentFormDPI(160));

  connect(back, &QPushButton::clicked, this, &TOpenForm1::Back);
  connect(fwd, &QPushButton::clicked, this, &TOpenForm1::Forward);
  connect(up, &QPushButton::clicked, this, &TOpenForm1::Parent);
  connect(root, &QPushButton::clicked, this, &TOpenForm1::Root);
  connect(fPath, &QLineEdit::returnPressed, this, &TOpenForm1::PathEntered);
  // A click and a key move are listened to, not every change of the tree's current index, because
  // ListFolder sets that index itself and would otherwise be called again from within its own
  // work.
  connect(fTree, &QTreeView::clicked, this, [this](const QModelIndex& i) { ListFolder(fDirs->filePath(i)); });
  fTree->OnKeyMoved = [this](const QModelIndex& i) {
    if (isVisible()) ListFolder(fDirs->filePath(i));
  };
  // A changed filter only picks again from fRows; neither the folder nor the library is read anew.
  for (QComboBox* c : {cbTravel, cbYear, cbPrecision})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
  connect(cbSearch, &QComboBox::editTextChanged, this, [this] { FillGrid(); });
  // The grid follows each change of the text, but a term enters the history only when editing
  // ends, by Return or by leaving the box, so half-typed words stay out of it.
  connect(cbSearch->lineEdit(), &QLineEdit::editingFinished, this, &TOpenForm1::AddSearchHistory);
  connect(clear, &QPushButton::clicked, this, [this] { cbSearch->setEditText(QString()); });
  connect(btClearHistory, &QPushButton::clicked, this, &TOpenForm1::ClearSearchHistory);
  connect(btDelete, &QPushButton::clicked, this, &TOpenForm1::DeleteSelected);
  // Bound to the grid's own focus: in the search or path box the Delete key keeps deleting
  // characters.
  auto* del = new QShortcut(QKeySequence::Delete, sgFiles);
  del->setContext(Qt::WidgetShortcut);
  connect(del, &QShortcut::activated, this, [this] {
    if (CanDelete()) DeleteSelected();
  });
  connect(btReauthor, &QPushButton::clicked, this, &TOpenForm1::Reauthor);
  // The re-author button stays hidden until this key combination is pressed; after that it remains
  // on the form, as nothing hides it again.
  auto* showReauthor = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), this);
  connect(showReauthor, &QShortcut::activated, this, [this] { btReauthor->show(); });
  // Column 6 must stay the one for which FillGrid stores the level. The view does not take
  // ownership of a delegate, so the grid is given as its parent to delete it.
  sgFiles->setItemDelegateForColumn(6, new TPrecisionDelegate(sgFiles));
  const std::pair<QPushButton*, const char*> icons[] = {{back, "back"},
                                                        {fwd, "forward"},
                                                        {btDelete, "delete"},
                                                        {btOpen, "open"},
                                                        {btCancel, "cancel"},
                                                        {clear, "search24del"},
                                                        {btClearHistory, "search24delhistory"}};
  for (const auto& [button, icon] : icons) {
    SetButtonGlyph(button, QString::fromLatin1(icon));
    // The size it takes at 96 DPI, for the scaled glyph at another.
    fGlyphs.push_back({button, QString::fromLatin1(icon), button->iconSize().height()});
  }
  // The web part's buttons got their pictures where it was built; they scale with the others.
  const std::pair<const char*, const char*> webIcons[] = {
      {"bWeb", "search"}, {"bMyFiles", "myfiles"}, {"bAbortSearch", "stop"}};
  for (const auto& [name, icon] : webIcons)
    if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
      fGlyphs.push_back({b, QString::fromLatin1(icon), b->iconSize().height()});
  if (clear->icon().isNull()) clear->setText(QStringLiteral("x"));
  if (btClearHistory->icon().isNull()) btClearHistory->setText(QStringLiteral("xx"));
  try {
    if (const auto magnifier = LoadLibIcon(QStringLiteral("search24"), 0, 0, -1, false); magnifier)
      cbSearch->lineEdit()->addAction(QIcon(QPixmap::fromImage(magnifier->Image())),
                                      QLineEdit::LeadingPosition);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("search box picture"));  // the box works without it
  }
  connect(sgFiles->horizontalHeader(), &QHeaderView::sectionClicked, this, &TOpenForm1::SortBy);
  // Tied to the selection model that belongs to fModel. FillGrid clears and refills that model and
  // keeps this connection; setting another model on the grid would bring a new selection model
  // without it.
  connect(sgFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TOpenForm1::UpdateButtons);
  connect(sgFiles, &QTableView::doubleClicked, this, [this] {
    if (btOpen->isEnabled()) btOpen->click();
  });
  // Collects the paths in grid order, not in the order in which the rows were selected. The bounds
  // check leaves out the "no files" row, which stands at row 0 while fShown is empty.
  connect(btOpen, &QPushButton::clicked, this, [this] {
    FileList.clear();
    const QModelIndexList sel = sgFiles->selectionModel()->selectedRows();
    std::vector<int> rows;
    for (const QModelIndex& i : sel) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
      if (r < static_cast<int>(fShown.size())) FileList << fShown[static_cast<size_t>(r)].FullPath;
    // Library files come from no folder: the folder to open from stays the one it was.
    if (!fWeb->WebResults()) {
      QString dir = fFolder;
      // The stored folder ends with a slash, and the root, which is a slash already, gets no
      // second one; showEvent takes it off again.
      if (!dir.endsWith('/')) dir += '/';
      GlobalSettings().OpenDir = dir;
    }
    accept();
  });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Called again at each showing, so it only replaces texts of items that exist and adds none. A
// button whose picture did not load gets its name as text.
void TOpenForm1::SetTexts() {
  lbLocation->setText(Tr(QStringLiteral("Location")));
  lbFilters->setText(Tr(QStringLiteral("Filters")));
  lbTravel->setText(Tr(QStringLiteral("TravelRange")));
  lbYear->setText(Tr(QStringLiteral("ModelYear")));
  lbPrecision->setText(Tr(QStringLiteral("MinPrecision")));
  cbTravel->setItemText(0, Tr(QStringLiteral("All")));
  cbPrecision->setItemText(0, Tr(QStringLiteral("All")));
  for (int p = 1; p <= ppManufacturer; ++p)
    cbPrecision->setItemText(p,
                             TFrameCalculator::GetPrecisionString(static_cast<TProjectPrecision>(p), false));
  btReauthor->setText(Tr(QStringLiteral("Reauthor")));
  btOpen->setText(Tr(QStringLiteral("Open")));
  btCancel->setText(Tr(QStringLiteral("Cancel")));
  btDelete->setToolTip(Tr(QStringLiteral("Delete")));
  if (btDelete->icon().isNull()) btDelete->setText(Tr(QStringLiteral("Delete")));
  btClearHistory->setToolTip(GetLanguageHandler()->GetSentence(QStringLiteral("Delete_SearchHistory")));
  if (fWeb->SetTexts) fWeb->SetTexts();
}

// Four fifths of the work area's width, but at least 1100 and never wider than the area; the
// height keeps the area's proportions. For 1920 x 1080 this gives 1536 x 864. For 1280 x 720 the
// four fifths would be 1024, so 1100 is taken and the height is 720 * 1100 / 1280, cut to 618. A
// width of zero skips the division.
QSize TOpenForm1::StartSize(const QSize& WorkArea) {
  const int w = std::min(WorkArea.width(), std::max(WorkArea.width() * 4 / 5, 1100));
  const int h = WorkArea.width() > 0 ? WorkArea.height() * w / WorkArea.width() : WorkArea.height();
  return {w, std::min(h, WorkArea.height())};
}

// Gives 19 at 96 DPI and 24 at 120, from 23.75; at 144 the exact value 28.5 goes to the even 28.
int TOpenForm1::GridRowHeight(int Dpi) {
  // Rounded as the form's own sizes are, halves to even.
  return static_cast<int>(std::nearbyint(19.0 * Dpi / 96));
}

// Gives 7 at 96 DPI and, from 10.5, 10 at 144. The lower bound of 1 is there because Qt refuses a
// point size of zero.
int TOpenForm1::GridFontSize(int Dpi) {
  return std::max(1, static_cast<int>(std::nearbyint(7.0 * Dpi / 96)));
}

void TOpenForm1::SetGridLook(int Dpi) {
  QFont font;
  SetSystemUIFont(font);
  font.setPointSize(GridFontSize(Dpi));
  sgFiles->setFont(font);
  sgFiles->horizontalHeader()->setFont(font);
  sgFiles->verticalHeader()->setDefaultSectionSize(GridRowHeight(Dpi));
  QPalette colours = sgFiles->palette();
  // The inactive group gets the same colours, so the selected rows look no different when another
  // window has the focus.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(g, QPalette::Base, Qt::white);
    colours.setColor(g, QPalette::AlternateBase, QColor(0xF8, 0xF8, 0xF8));
    colours.setColor(g, QPalette::Highlight, QColor(0xC0, 0xC0, 0xC0));
    colours.setColor(g, QPalette::HighlightedText, Qt::black);
  }
  sgFiles->setPalette(colours);
}

void TOpenForm1::DPIChanged(int NewDPI, int OldPPI, float Ratio) {
  TBaseForm::DPIChanged(NewDPI, OldPPI, Ratio);
  // The scaling of the form scales the grid's figures by the change; they are set whole instead,
  // so that rounding does not add up over changes.
  SetGridLook(NewDPI);
  SetColumnWidths();
  cbSearch->setMinimumWidth(ScaleToCurrentFormDPI(160));
  // Each glyph is scaled from its size at 96 DPI and not from its present one, so repeated changes
  // do not drift. Buttons without a picture show text and are passed over.
  for (const TGlyph& g : fGlyphs)
    if (!g.Button->icon().isNull()) SetButtonGlyph(g.Button, g.Name, ScaleToCurrentFormDPI(g.Size));
  FitLeastSize();
}

// Prepares each showing of the same form object. The settings are read before any rows are loaded,
// as they hold the sort column and direction, and the filters are reset before the grid is filled.
void TOpenForm1::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  FileList.clear();
  // A search of an earlier showing is over; its buttons start afresh.
  fWeb->Leave();
  // In the language of this showing, which may differ from the last one's.
  SetTexts();
  ReadSettings();
  ResetFilters();
  FitLeastSize();
  QString folder = GlobalSettings().OpenDir;
  // "/home/a/" becomes "/home/a", while the root keeps its only character.
  if (folder.endsWith('/') && folder.size() > 1) folder.chop(1);
  if (folder.isEmpty() || !QDir(folder).exists()) {
    folder.clear();
    QStringList candidates;
    try {
      const QString documents = GetDocumentsFolder();
      // "Bikes" is appended directly, so the documents path has to end with a separator.
      candidates << documents + QStringLiteral("Bikes") << documents;
    } catch (const std::exception& error) {
      GetLogger()->Log(error, QStringLiteral("open dialog folder"));  // told at the start
    }
    // The first candidate that exists wins. If none does, the folder stays empty, and ListFolder
    // turns it down with a warning in the log.
    candidates << GetProgramFolder();
    for (const QString& f : candidates)
      if (QDir(f).exists()) {
        folder = f;
        break;
      }
  }
  // The request for a library search holds for one showing; a caller has to set it again before
  // the next.
  const bool web = StartWithweblib;
  StartWithweblib = false;
  // Numbers the showings, so that the delayed start below can tell whether the form was closed and
  // shown again in the meantime; a timer of an earlier showing then does nothing.
  const int showing = ++fShowing;
  // The folder panel goes for a library search and comes back for folders; the form keeps the
  // width of the file list.
  if (web != fFolderPanel->isHidden()) {
    // A hidden panel has no width of its own: the one it had is kept, at 96 DPI, as the scale may
    // change before it comes back.
    if (web) fFolderPanelWidth = std::lround(fFolderPanel->width() * 96.0 / CurrentPixelsPerInch());
    fFolderPanel->setVisible(!web);
    const int panel = ScaleToCurrentFormDPI(fFolderPanelWidth);
    resize(web ? width() - panel : width() + panel, height());
    if (!web) {
      // Grown by the panel, the dialog stays within the work area; the panel takes back its width
      // and the file list the rest.
      const QMargins frame = FrameMarginsOf(this);
      const QRect fitted = FitIntoArea(geometry().marginsAdded(frame), WorkAreaAt(geometry().center()));
      resize(fitted.marginsRemoved(frame).size().expandedTo(minimumSize()));
      MoveFrameTo(this, fitted.topLeft());
      // Lays the form out at once, so that the splitter's width read below is that of the resized
      // form.
      layout()->activate();
      auto* split = static_cast<QSplitter*>(fFolderPanel->parentWidget());
      const int rest = split->width() - split->handleWidth() - panel;
      split->setSizes({panel, std::max(rest, 0)});
    }
  }
  if (web) {
    // The folder is only remembered here, not read; the grid starts empty and is filled by the
    // search's callback.
    fFolder = folder;
    fRows.clear();
    FillGrid();
    SetCaption();
    // The search starts once the dialog is up, so that its name and e-mail question has a parent.
    QTimer::singleShot(100, this, [this, showing] {
      if (isVisible() && showing == fShowing && fWeb->Restart) fWeb->Restart(false);
    });
  } else {
    ListFolder(folder);
  }
  sgFiles->setFocus();
}

// Both accept and reject end here, so the search is stopped and the settings are written however
// the dialog is closed.
void TOpenForm1::done(int r) {
  fWeb->Stop();
  WriteSettings();
  TBaseForm::done(r);
}

void TOpenForm1::SetCaption() {
  const QString where = fWeb->WebResults() || fFolderPanel->isHidden()
                            ? Tr(QStringLiteral("SearchWebLib"))
                            : ShortenStr(fFolder, 60, Tr(QStringLiteral("DotDotDot")));
  setWindowTitle(Tr(QStringLiteral("Open")) + QStringLiteral(" (") + where + ')');
}

// Makes a folder the current one and fills the grid from it. Returns false, with the earlier list
// left in place, for a folder that does not exist or when a listing is already under way.
// FromHistory is true for Back, Forward and a reload of the same folder, which must not add to the
// history.
bool TOpenForm1::ListFolder(const QString& Folder, bool FromHistory) {
  if (fListing) return false;
  QString f = QDir::cleanPath(Folder);
  if (f.isEmpty() || !QDir(f).exists()) {
    GetLogger()->Log(llWarning, QStringLiteral("Opendlg invalid path: ") + Folder);
    return false;
  }
  fListing = true;
  // Left before the caption and the grid are set, since both ask fWeb whether library rows are
  // shown.
  fWeb->Leave();
  // The last entry is the folder on show. After A, B, C and one step back the lists hold A, B and
  // C forward; opening D now gives A, B, D and empties the forward list. Opening the same folder
  // again changes neither.
  if (!FromHistory && (pathHistory.isEmpty() || pathHistory.last() != f)) {
    pathHistory << f;
    forwHistory.clear();
  }
  fFolder = f;
  fPath->setText(f);
  const QModelIndex idx = fDirs->index(f);
  fTree->collapseAll();
  fTree->setCurrentIndex(idx);
  fTree->scrollTo(idx);
  SetCaption();
  // While the form is hidden, the process's current folder is left alone and this counts as
  // success. A failure is only noted here and told after the files are listed, so the user still
  // sees the folder's contents.
  const bool changed = !isVisible() || ChangeCurrentFolder(f);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // An error while reading leaves an empty list; it is caught here so that the cursor is restored
  // and fListing is released, without which later calls would be refused.
  try {
    fRows = ListProjectFolder(f, &fWrongItems);
  } catch (const std::exception& e) {
    GetLogger()->Log(llError, QStringLiteral("OpenDialog:") + QString::fromUtf8(e.what()));
    fRows.clear();
  }
  QApplication::restoreOverrideCursor();
  SortOpenRows(fRows, fSortColumn, fSortAsc);
  FillGrid();
  if (!changed) {
    lbCount->clear();
    ShowErrorDlg(MsgDlgLangStr(QStringLiteral("ErrorChangingFolder"),
                               QStringLiteral("Error changing current folder.")));
  }
  // Released only after the error dialog, so a call that comes in while it is open is refused.
  fListing = false;
  return true;
}

// Turns the lists' choices into numbers. An entry without data gives year 0, and "All" at index 0
// gives a minimum precision of -1 instead of 0.
TOpenFilters TOpenForm1::Filters() const {
  TOpenFilters f;
  TravelRangeOfItem(cbTravel->currentIndex(), cbTravel->currentText(), &f.TMin, &f.TMax);
  f.Year = cbYear->currentData().toInt();
  f.MinPrecision = cbPrecision->currentIndex() > 0 ? cbPrecision->currentIndex() : -1;
  return f;
}

// Rebuilds fShown and the grid together from fRows, keeping the order of fRows. Reads nothing from
// disk, so it can run at each keystroke in the search box.
void TOpenForm1::FillGrid() {
  const TOpenFilters filters = Filters();
  const QString search = cbSearch->currentText();
  fShown.clear();
  for (const TOpenFileRow& r : fRows)
    if (RowPassesFilters(r, filters) && RowMatchesSearch(r, search)) fShown.push_back(r);
  // Clearing the model also drops its columns, headers and selection, so the titles are set again
  // here and the widths and buttons at the end.
  fModel->clear();
  fModel->setColumnCount(kOpenColumns);
  for (int c = 0; c < kOpenColumns; ++c) {
    QString title = Tr(QString::fromLatin1(kOpenColumnKeys[c]));
    if (c == 4 && fWeb && fWeb->WebResults()) title = Tr(QStringLiteral("Uploader"));
    if (c == fSortColumn) title += fSortAsc ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC");
    fModel->setHorizontalHeaderItem(c, new QStandardItem(title));
  }
  for (const TOpenFileRow& r : fShown) {
    QList<QStandardItem*> items;
    for (int c = 0; c < kOpenColumns; ++c) {
      QString t = r.Fields[static_cast<size_t>(c)];
      if (c == 3) t = WebDateCellText(t);  // neither the sort number nor a library ID is shown
      // Keeps what follows the first space: "3 Measured" is shown as "Measured". The row in fShown
      // keeps the whole field.
      if (c == 6) t = t.section(' ', 1);   // the digit neither
      auto* item = new QStandardItem(t);
      // The delegate draws its square only where this value is set, so a damaged row shows none.
      if (c == 6 && !r.Damaged) item->setData(r.Precision, Qt::UserRole);
      if (c == 1 && r.Damaged) item->setForeground(QColor(0xB0, 0x00, 0x00));
      items << item;
    }
    fModel->appendRow(items);
  }
  // While a library search runs the grid stays empty: "No files" would be its answer.
  if (fShown.empty() && !(fWeb && fWeb->Pending()))
    fModel->appendRow(new QStandardItem(Tr(QStringLiteral("NoFiles"))));
  // Counts fShown and not the model's rows, which include the "no files" line.
  lbCount->setText(fShown.empty() ? QString() : ItemCountText(qsizetype(fShown.size())));
  SetColumnWidths();
  UpdateButtons();
}

// A click on the sorted column turns the direction round; another column starts ascending. From
// column 1 ascending, clicks on 1, 3 and 1 give 1 descending, 3 ascending and 1 ascending. The
// sorting is done on fRows, so it also holds for rows that a filter hides now and shows later.
void TOpenForm1::SortBy(int Column) {
  const TWaitCursor busy;
  if (Column == fSortColumn)
    fSortAsc = !fSortAsc;
  else {
    fSortColumn = Column;
    fSortAsc = true;
  }
  SortOpenRows(fRows, fSortColumn, fSortAsc);
  FillGrid();
}

// The open button is set first, because CanDelete reads its state. The test on fShown keeps a
// selected "no files" row from enabling it.
void TOpenForm1::UpdateButtons() {
  btOpen->setEnabled(!fShown.empty() && sgFiles->selectionModel()->hasSelection());
  btDelete->setEnabled(CanDelete());
  // Library rows are no files of the user's to re-author.
  btReauthor->setEnabled(!fWeb || !fWeb->WebResults());
}

// Files of a folder can be deleted whenever they can be opened; library rows only while the list
// shows the user's own files.
bool TOpenForm1::CanDelete() const {
  return btOpen->isEnabled() && (!fWeb->WebResults() || fWeb->MyFiles());
}

void TOpenForm1::SetColumnWidths() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // Half the screen's width, but at least 1000: a screen 1920 wide gives 960 and so 1000, one of
  // 2560 gives 1280.
  const int reference = std::max(screen ? screen->availableGeometry().width() / 2 : 0, 1000);
  // The reference is in the screen's pixels; the columns hold texts in the form's font.
  for (int c = 0; c < kOpenColumns; ++c)
    sgFiles->setColumnWidth(c, ScaleToCurrentFormDPI(OpenColumnWidth(c, reference)));
}

QStringList TOpenForm1::SelectedFiles() const {
  std::vector<int> rows;
  for (const QModelIndex& i : sgFiles->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  QStringList files;
  for (int r : rows)
    if (r < static_cast<int>(fShown.size())) files << fShown[static_cast<size_t>(r)].FullPath;
  return files;
}

// Empties the list but keeps the typed text. The signals are blocked because clear() also empties
// the edit box, which would refill the grid for a search text that is put back at once. The saved
// history follows when the dialog closes.
void TOpenForm1::ClearSearchHistory() {
  const QString current = cbSearch->currentText();
  cbSearch->blockSignals(true);
  cbSearch->clear();
  cbSearch->setEditText(current);
  cbSearch->blockSignals(false);
}

// Serves both kinds of rows: library rows go to WithdrawSelected, files of a folder to the trash
// after a question.
void TOpenForm1::DeleteSelected() {
  if (fWeb->WebResults()) {
    if (fWeb->MyFiles()) WithdrawSelected();
    return;
  }
  const QStringList files = SelectedFiles();
  if (files.isEmpty()) return;
  if (MessageDlg2(Tr(QStringLiteral("Delete")) + u' ' + Tr(QStringLiteral("QuestionSign")), mtConfirmation,
                  MsgDlgButtons({mbYes, mbNo})) != mrYes)
    return;
  // To the desktop's trash, from where the user can take a file back.
  QStringList failed;
  for (const QString& f : files) {
    QString inTrash;
    if (!QFile::moveToTrash(f, &inTrash)) failed << QFileInfo(f).fileName();
  }
  // Listed again as a history step, so the reload adds no entry. The files that could not be moved
  // are named afterwards, when the list already shows what is left.
  ListFolder(fFolder, true);
  if (!failed.isEmpty()) ShowErrorDlg(Tr(QStringLiteral("CouldNotDelete")) + u'\r' + failed.join(u'\r'));
}

void TOpenForm1::WithdrawSelected() {
  QStringList ids;
  for (const QModelIndex& i : sgFiles->selectionModel()->selectedRows())
    if (i.row() < static_cast<int>(fShown.size())) ids << WebIDOfRow(fShown[static_cast<size_t>(i.row())]);
  // Rows without a library ID yield an empty string and are dropped; if nothing remains, no
  // question is asked.
  ids.removeAll(QString());
  if (ids.isEmpty()) return;
  if (MessageDlg2(Tr(QStringLiteral("Delete")) + u' ' + Tr(QStringLiteral("QuestionSign")), mtConfirmation,
                  MsgDlgButtons({mbYes, mbNo})) != mrYes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The main window sends the withdrawal, as it sends every approval of a library bike.
  const auto withdraw = [](const QString& id) {
    return MainForm1 ? MainForm1->ApproveBike(false, id) : WebLibrary().ApproveLibraryFile(false, id);
  };
  // The IDs go out one at a time, so each gets its own result and its own confirmation when it
  // succeeds.
  for (const QString& id : ids)
    if (fWeb->Withdraw(withdraw, {id}) > 0) ShowInfoDlg(Tr(QStringLiteral("OK")), 2000);
  QApplication::restoreOverrideCursor();
  // Searches anew, so that the list shows the library after the withdrawals.
  if (fWeb->Restart) fWeb->Restart(true);
}

// Works through fRows, narrowed by the travel, year and precision lists; the search text and the
// selected rows play no part. Library rows are refused, as they are no local files.
void TOpenForm1::Reauthor() {
  if (fWeb->WebResults()) return;
  const QString name = GetUserNameStr(true, true);
  const QString email = GetUserEMailStr();
  if (MessageDlg2(QStringLiteral("Re-author files to \"%1\" in files where author email is \"%2\" ?")
                      .arg(name, email),
                  mtConfirmation, MsgDlgButtons({mbYes, mbCancel})) != mrYes)
    return;
  QStringList done;
  for (const TOpenFileRow& r : fRows) {
    if (!RowPassesFilters(r, Filters())) continue;
    // A file that fails is logged and the loop goes on, so one bad file does not hold up the
    // others; the closing message names only the files that were changed.
    try {
      if (ReauthorFile(r.FullPath, name, email)) done << QFileInfo(r.FullPath).fileName();
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("Re-author ") + r.FullPath);
    }
  }
  ShowInfoDlg(QStringLiteral("Re-authored files:\r") +
              (done.isEmpty() ? QStringLiteral("-") : done.join(u'\r')));
  ListFolder(fFolder, true);
}

// The last entry is the folder on show, so going back needs at least two. It moves to the forward
// list, and the one before it is listed without being entered again.
void TOpenForm1::Back() {
  if (pathHistory.size() < 2) return;
  forwHistory << pathHistory.takeLast();
  ListFolder(pathHistory.last(), true);
}

// Mirrors Back: the entry returns to the end of pathHistory before it is listed, so the last entry
// is again the folder on show.
void TOpenForm1::Forward() {
  if (forwHistory.isEmpty()) return;
  pathHistory << forwHistory.takeLast();
  ListFolder(pathHistory.last(), true);
}

// Goes through the history like any newly opened folder, so Back returns to the subfolder.
void TOpenForm1::Parent() {
  QDir d(fFolder);
  if (d.cdUp()) ListFolder(d.path());
}

void TOpenForm1::Root() {
  ListFolder(QDir::rootPath());
}

// On success ListFolder has already written the cleaned path into the box; on failure the box goes
// back to the folder still on show.
void TOpenForm1::PathEntered() {
  const QString typed = fPath->text();
  if (ListFolder(typed)) return;
  ShowErrorDlg(QStringLiteral("Invalid path \"") + typed + '"');
  fPath->setText(fFolder);
}

// The search starts from the current row, or from -1 when there is none; a negative result means
// no match and leaves the selection alone. Current row and selection move together, so Return then
// opens the row found.
void TOpenForm1::SelectByLetter(QChar C) {
  const QModelIndex current = sgFiles->selectionModel()->currentIndex();
  const int row = RowForTypedLetter(fShown, current.isValid() ? current.row() : -1, C);
  if (row < 0) return;
  sgFiles->selectionModel()->setCurrentIndex(fModel->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  sgFiles->scrollTo(fModel->index(row, 0));
}

bool TOpenForm1::event(QEvent* e) {
  // The base class handles the event first. The layout may still be missing when events arrive
  // during construction, hence the test below.
  const bool done = TBaseForm::event(e);
  // New texts or fonts laid out: the least size follows them.
  if (e->type() == QEvent::LayoutRequest && layout()) FitLeastSize();
  return done;
}

bool TOpenForm1::eventFilter(QObject* o, QEvent* e) {
  if (o == sgFiles && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    // Return in the list opens what is selected, as a double click does; the list has no editor.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        !(k->modifiers() & ~Qt::KeypadModifier)) {
      // Return is taken here even when nothing can be opened; passed on, it could reach the dialog
      // and press its default button.
      if (btOpen->isEnabled()) btOpen->click();
      return true;
    }
    // Only a single printable character without Ctrl, Alt or Meta selects by letter. A space and
    // combinations such as Ctrl+A go on to the grid, which has its own use for them.
    const QString text = k->text();
    if (text.size() == 1 && text[0].isPrint() && !text[0].isSpace() &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      SelectByLetter(text[0]);
      return true;
    }
  }
  return TBaseForm::eventFilter(o, e);
}

void TOpenForm1::ResetFilters() {
  // Every filter starts on "All", the year list with the years up to now.
  const QSignalBlocker travel(cbTravel), year(cbYear), precision(cbPrecision);
  FillYearCombo(cbYear, Tr(QStringLiteral("All")));
  for (QComboBox* c : {cbTravel, cbYear, cbPrecision}) c->setCurrentIndex(0);
}

void TOpenForm1::AddSearchHistory() {
  const QString t = cbSearch->currentText().trimmed();
  // findText compares the whole text and its case by default, so a term that differs only in case
  // counts as a new one.
  if (t.isEmpty() || cbSearch->findText(t) >= 0) return;
  QStringList items;
  for (int i = 0; i < cbSearch->count(); ++i) items << cbSearch->itemText(i);
  items << t;
  items.sort();
  const QString current = cbSearch->currentText();
  // The list is rebuilt in sorted order. Clearing and filling change the edit text on the way, so
  // the signals are blocked and the user's own text, spaces included, is put back.
  cbSearch->blockSignals(true);
  cbSearch->clear();
  cbSearch->addItems(items);
  cbSearch->setEditText(current);
  cbSearch->blockSignals(false);
}

// Without a saved section the sort order and the history stay as they are in the form.
void TOpenForm1::ReadSettings() {
  TRegistryIniFile& ini = SettingsIni();
  if (!ini.SectionExists(kSection)) return;
  // Held within the grid's columns, as the number comes from stored settings: a saved -5 becomes
  // 0, and one too large becomes the last column.
  fSortColumn = std::clamp(ini.ReadInteger(kSection, "SortColumn", 1), 0, kOpenColumns - 1);
  fSortAsc = ini.ReadBool(kSection, "SortAsc", true);
  const QString history = ini.ReadString(kSection, "SearchHistory", QString());
  cbSearch->blockSignals(true);
  cbSearch->clear();
  // Splitting an empty string would give one empty item, so an empty history adds nothing.
  if (!history.isEmpty()) cbSearch->addItems(history.split(kSep));
  // Filling an empty combo box makes its first item current and puts it in the edit box; without
  // this line the oldest term in the list would filter the grid.
  cbSearch->setEditText(QString());
  cbSearch->blockSignals(false);
}

void TOpenForm1::WriteSettings() {
  TRegistryIniFile& ini = SettingsIni();
  ini.WriteInteger(kSection, "SortColumn", fSortColumn);
  ini.WriteBool(kSection, "SortAsc", fSortAsc);
  QStringList items;
  for (int i = 0; i < cbSearch->count(); ++i) items << cbSearch->itemText(i);
  ini.WriteString(kSection, "SearchHistory", items.join(kSep));
}

// Builds the form at the first call and returns the same one after that, so the folder history and
// sort order last from one showing to the next. The form belongs to the window active at that
// first call; when it is destroyed with that window, the QPointer turns null and the next call
// builds a new one.
TOpenForm1* GetOpenForm() {
  static QPointer<TOpenForm1> form;
  if (!form) form = new TOpenForm1(QApplication::activeWindow());
  return form;
}
