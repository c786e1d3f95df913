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

#include "appframe/message_dialogs.h"
#include "appframe/named_widgets.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_lib.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"
#include "mainwindow/main_form.h"
#include "mainwindow/open_web_rows.h"
#include "mainwindow/open_web_search.h"
#include "mainwindow/web_library.h"
#include "projectwindow/combo_fillers.h"

namespace {

QString Tr(const QString& key) {
  return MsgDlgLangStr(key, key);
}

const QString kSection = QStringLiteral("OpenDialog");
constexpr int kFirstModelYear = 1997;

// An icon of the icon archive; none when the archive lacks it.
QIcon LibIcon(const char* name) {
  try {
    if (auto bitmap = GetLibIcon(QString::fromLatin1(name), 0, 0, -1, false))
      return QIcon(QPixmap::fromImage(bitmap->Image()));
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("OpenDialog icon"));
  }
  return {};
}

// The precision column: a square in the level's colour before the name.
class TPrecisionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant level = index.data(Qt::UserRole);
    if (!level.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem text(option);
    initStyleOption(&text, index);
    const int shift = 12;
    text.rect.adjust(shift, 0, 0, 0);
    QStyledItemDelegate::paint(painter, option, QModelIndex());  // background and selection
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &text, painter, option.widget);
    painter->fillRect(QRect(option.rect.left() + 1, option.rect.top() + 4, 8, 9),
                      PrecisionColor(level.toInt()));
  }
};
const QChar kSep(0x00FF);

}  // namespace

TOpenForm1::TOpenForm1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("OpenForm1"));
  setMinimumSize(862, 246);
  const QScreen* screen = QGuiApplication::primaryScreen();
  resize(StartSize(screen ? screen->availableGeometry().size() : QSize(1100, 600)));
  ChangeCurrentFolder = [](const QString& Folder) { return QDir::setCurrent(Folder); };
  BuildForm();
  ResetFilters();
}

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
  lv->addWidget(new QLabel(Tr(QStringLiteral("Location")), left));
  fPath = new QLineEdit(left);
  fPath->setObjectName(QStringLiteral("cbPath"));
  lv->addWidget(fPath);
  fDirs = new QFileSystemModel(this);
  fDirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  fDirs->setRootPath(QDir::rootPath());
  fTree = new QTreeView(left);
  fTree->setObjectName(QStringLiteral("tvFolders"));
  fTree->setModel(fDirs);
  for (int c = 1; c < fDirs->columnCount(); ++c) fTree->hideColumn(c);
  fTree->setHeaderHidden(true);
  lv->addWidget(fTree, 1);

  auto* right = new QWidget(split);
  auto* rv = new QVBoxLayout(right);
  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(Tr(QStringLiteral("Filters")), right));
  cbTravel = new QComboBox(right);
  cbTravel->setObjectName(QStringLiteral("cbTravel"));
  cbTravel->addItem(Tr(QStringLiteral("All")));
  cbTravel->addItems(TravelFilterItems());
  cbYear = new QComboBox(right);
  cbYear->setObjectName(QStringLiteral("cbYear"));
  FillYearCombo(cbYear, Tr(QStringLiteral("All")));
  cbPrecision = new QComboBox(right);
  cbPrecision->setObjectName(QStringLiteral("cbPrecision"));
  cbPrecision->addItem(Tr(QStringLiteral("All")));
  for (int p = 1; p <= ppManufacturer; ++p)
    cbPrecision->addItem(TFrameCalculator::GetPrecisionString(static_cast<TProjectPrecision>(p), false));
  cbSearch = new QComboBox(right);
  cbSearch->setObjectName(QStringLiteral("cbSearch"));
  cbSearch->setEditable(true);
  cbSearch->setInsertPolicy(QComboBox::NoInsert);
  cbSearch->setMinimumWidth(160);
  QPushButton* clear = NamedButton(right, "btClearSearch", QString(), false);
  QPushButton* clearHistory = NamedButton(right, "btClearHistory", QString(), false);
  clearHistory->setToolTip(GetLanguageHandler()->GetSentence(QStringLiteral("Delete_SearchHistory")));
  for (auto [label, w] :
       {std::pair{"TravelRange", cbTravel}, {"ModelYear", cbYear}, {"MinPrecision", cbPrecision}}) {
    filters->addWidget(new QLabel(Tr(QString::fromLatin1(label)), right));
    filters->addWidget(w);
  }
  filters->addWidget(cbSearch, 1);
  filters->addWidget(clear);
  filters->addWidget(clearHistory);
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
  sgFiles->horizontalHeader()->setSectionsClickable(true);
  sgFiles->installEventFilter(this);
  rv->addWidget(sgFiles, 1);
  auto* bottom = new QHBoxLayout;
  lbCount = new QLabel(right);
  lbCount->setObjectName(QStringLiteral("lbCount"));
  bottom->addWidget(lbCount, 1);
  btReauthor = NamedButton(right, "btReauthor", Tr(QStringLiteral("Reauthor")), false);
  btReauthor->hide();
  btDelete = NamedButton(right, "btDelete", QString(), false);
  btDelete->setToolTip(Tr(QStringLiteral("Delete")));
  btOpen = NamedButton(right, "btOpen", Tr(QStringLiteral("Open")), false);
  QPushButton* cancel = NamedButton(right, "btCancel", Tr(QStringLiteral("Cancel")), false);
  bottom->addWidget(btReauthor);
  bottom->addWidget(btDelete);
  bottom->addWidget(btOpen);
  bottom->addWidget(cancel);
  rv->addLayout(bottom);
  fWeb = InstallWebSearch(
      this, bottom, [this] { return Filters(); },
      [this](std::vector<TOpenFileRow> rows) {
        fRows = std::move(rows);
        SortOpenRows(fRows, fSortColumn, fSortAsc);
        FillGrid();
      });
  split->setStretchFactor(1, 3);
  split->setSizes({width() / 4, width() - width() / 4});
  auto* main = new QVBoxLayout(this);
  main->addWidget(split);

  connect(back, &QPushButton::clicked, this, &TOpenForm1::Back);
  connect(fwd, &QPushButton::clicked, this, &TOpenForm1::Forward);
  connect(up, &QPushButton::clicked, this, &TOpenForm1::Parent);
  connect(root, &QPushButton::clicked, this, &TOpenForm1::Root);
  connect(fPath, &QLineEdit::returnPressed, this, &TOpenForm1::PathEntered);
  connect(fTree, &QTreeView::clicked, this, [this](const QModelIndex& i) { ListFolder(fDirs->filePath(i)); });
  for (QComboBox* c : {cbTravel, cbYear, cbPrecision})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
  connect(cbSearch, &QComboBox::editTextChanged, this, [this] { FillGrid(); });
  connect(cbSearch->lineEdit(), &QLineEdit::editingFinished, this, &TOpenForm1::AddSearchHistory);
  connect(clear, &QPushButton::clicked, this, [this] { cbSearch->setEditText(QString()); });
  connect(clearHistory, &QPushButton::clicked, this, &TOpenForm1::ClearSearchHistory);
  connect(btDelete, &QPushButton::clicked, this, &TOpenForm1::DeleteSelected);
  auto* del = new QShortcut(QKeySequence::Delete, sgFiles);
  del->setContext(Qt::WidgetShortcut);
  connect(del, &QShortcut::activated, this, [this] {
    if (CanDelete()) DeleteSelected();
  });
  connect(btReauthor, &QPushButton::clicked, this, &TOpenForm1::Reauthor);
  auto* showReauthor = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), this);
  connect(showReauthor, &QShortcut::activated, this, [this] { btReauthor->show(); });
  sgFiles->setItemDelegateForColumn(6, new TPrecisionDelegate(sgFiles));
  const std::pair<QPushButton*, const char*> icons[] = {{back, "back"},
                                                        {fwd, "forward"},
                                                        {btDelete, "delete"},
                                                        {btOpen, "open"},
                                                        {cancel, "cancel"},
                                                        {clear, "search24del"},
                                                        {clearHistory, "search24delhistory"}};
  for (const auto& [button, icon] : icons) button->setIcon(LibIcon(icon));
  if (clear->icon().isNull()) clear->setText(QStringLiteral("x"));
  if (btDelete->icon().isNull()) btDelete->setText(Tr(QStringLiteral("Delete")));
  if (clearHistory->icon().isNull()) clearHistory->setText(QStringLiteral("xx"));
  connect(sgFiles->horizontalHeader(), &QHeaderView::sectionClicked, this, &TOpenForm1::SortBy);
  connect(sgFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TOpenForm1::UpdateButtons);
  connect(sgFiles, &QTableView::doubleClicked, this, [this] {
    if (btOpen->isEnabled()) btOpen->click();
  });
  connect(btOpen, &QPushButton::clicked, this, [this] {
    FileList.clear();
    const QModelIndexList sel = sgFiles->selectionModel()->selectedRows();
    std::vector<int> rows;
    for (const QModelIndex& i : sel) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
      if (r < static_cast<int>(fShown.size())) FileList << fShown[static_cast<size_t>(r)].FullPath;
    QString dir = fFolder;
    if (!dir.endsWith('/')) dir += '/';
    GlobalSettings().OpenDir = dir;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QSize TOpenForm1::StartSize(const QSize& WorkArea) {
  const int w = std::min(WorkArea.width(), std::max(WorkArea.width() * 4 / 5, 1100));
  const int h = WorkArea.width() > 0 ? WorkArea.height() * w / WorkArea.width() : WorkArea.height();
  return {w, std::min(h, WorkArea.height())};
}

void TOpenForm1::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  FileList.clear();
  ReadSettings();
  ResetFilters();
  QString folder = GlobalSettings().OpenDir;
  if (folder.endsWith('/') && folder.size() > 1) folder.chop(1);
  if (folder.isEmpty() || !QDir(folder).exists()) {
    folder.clear();
    for (const QString& f :
         {GetDocumentsFolder() + QStringLiteral("Bikes"), GetDocumentsFolder(), GetProgramFolder()})
      if (QDir(f).exists()) {
        folder = f;
        break;
      }
  }
  const bool web = StartWithweblib;
  StartWithweblib = false;
  const int showing = ++fShowing;
  // The folder panel goes for a library search and comes back for folders; the form keeps the
  // width of the file list.
  if (web != fFolderPanel->isHidden()) {
    // A hidden panel has no width of its own: the one it had is kept.
    if (web) fFolderPanelWidth = fFolderPanel->width();
    fFolderPanel->setVisible(!web);
    resize(web ? width() - fFolderPanelWidth : width() + fFolderPanelWidth, height());
  }
  if (web) {
    fFolder = folder;
    fRows.clear();
    FillGrid();
    // The search starts once the dialog is up, so that its name and e-mail question has a parent.
    QTimer::singleShot(100, this, [this, showing] {
      if (isVisible() && showing == fShowing && fWeb->Restart) fWeb->Restart(false);
    });
  } else {
    ListFolder(folder);
  }
  sgFiles->setFocus();
}

void TOpenForm1::done(int r) {
  fWeb->Stop();
  WriteSettings();
  TBaseForm::done(r);
}

void TOpenForm1::SetCaption() {
  const QString f = ShortenStr(fFolder, 60, Tr(QStringLiteral("DotDotDot")));
  setWindowTitle(Tr(QStringLiteral("Open")) + QStringLiteral(" (") + f + ')');
}

bool TOpenForm1::ListFolder(const QString& Folder, bool FromHistory) {
  if (fListing) return false;
  QString f = QDir::cleanPath(Folder);
  if (f.isEmpty() || !QDir(f).exists()) {
    GetLogger()->Log(llWarning, QStringLiteral("Opendlg invalid path: ") + Folder);
    return false;
  }
  fListing = true;
  fWeb->Leave();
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
  const bool changed = !isVisible() || ChangeCurrentFolder(f);
  QApplication::setOverrideCursor(Qt::BusyCursor);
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
  fListing = false;
  return true;
}

TOpenFilters TOpenForm1::Filters() const {
  TOpenFilters f;
  TravelRangeOfItem(cbTravel->currentIndex(), cbTravel->currentText(), &f.TMin, &f.TMax);
  f.Year = cbYear->currentData().toInt();
  f.MinPrecision = cbPrecision->currentIndex() > 0 ? cbPrecision->currentIndex() : -1;
  return f;
}

void TOpenForm1::FillGrid() {
  const TOpenFilters filters = Filters();
  const QString search = cbSearch->currentText();
  fShown.clear();
  for (const TOpenFileRow& r : fRows)
    if (RowPassesFilters(r, filters) && RowMatchesSearch(r, search)) fShown.push_back(r);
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
      if (c == 6) t = t.section(' ', 1);   // the digit neither
      auto* item = new QStandardItem(t);
      if (c == 6) item->setData(r.Precision, Qt::UserRole);
      items << item;
    }
    fModel->appendRow(items);
  }
  if (fShown.empty()) fModel->appendRow(new QStandardItem(Tr(QStringLiteral("NoFiles"))));
  lbCount->setText(fShown.empty() ? QString()
                                  : QStringLiteral("%1 ").arg(fShown.size()) + Tr(QStringLiteral("items")));
  SetColumnWidths();
  UpdateButtons();
}

void TOpenForm1::SortBy(int Column) {
  if (Column == fSortColumn)
    fSortAsc = !fSortAsc;
  else {
    fSortColumn = Column;
    fSortAsc = true;
  }
  SortOpenRows(fRows, fSortColumn, fSortAsc);
  FillGrid();
}

void TOpenForm1::UpdateButtons() {
  btOpen->setEnabled(!fShown.empty() && sgFiles->selectionModel()->hasSelection());
  btDelete->setEnabled(CanDelete());
}

bool TOpenForm1::CanDelete() const {
  return btOpen->isEnabled() && (!fWeb->WebResults() || fWeb->MyFiles());
}

void TOpenForm1::SetColumnWidths() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const int reference = std::max(screen ? screen->availableGeometry().width() / 2 : 0, 1000);
  for (int c = 0; c < kOpenColumns; ++c) sgFiles->setColumnWidth(c, OpenColumnWidth(c, reference));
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

void TOpenForm1::ClearSearchHistory() {
  const QString current = cbSearch->currentText();
  cbSearch->blockSignals(true);
  cbSearch->clear();
  cbSearch->setEditText(current);
  cbSearch->blockSignals(false);
}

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
  ListFolder(fFolder, true);
  if (!failed.isEmpty()) ShowErrorDlg(Tr(QStringLiteral("CouldNotDelete")) + u'\r' + failed.join(u'\r'));
}

void TOpenForm1::WithdrawSelected() {
  QStringList ids;
  for (const QModelIndex& i : sgFiles->selectionModel()->selectedRows())
    if (i.row() < static_cast<int>(fShown.size())) ids << WebIDOfRow(fShown[static_cast<size_t>(i.row())]);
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
  for (const QString& id : ids)
    if (fWeb->Withdraw(withdraw, {id}) > 0) ShowInfoDlg(Tr(QStringLiteral("OK")), 2000);
  QApplication::restoreOverrideCursor();
  if (fWeb->Restart) fWeb->Restart(true);
}

void TOpenForm1::Reauthor() {
  const QString name = GetUserNameStr(true, true);
  const QString email = GetUserEMailStr();
  if (MessageDlg2(QStringLiteral("Re-author files to \"%1\" in files where author email is \"%2\" ?")
                      .arg(name, email),
                  mtConfirmation, MsgDlgButtons({mbYes, mbCancel})) != mrYes)
    return;
  QStringList done;
  for (const TOpenFileRow& r : fRows) {
    if (!RowPassesFilters(r, Filters())) continue;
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

void TOpenForm1::Back() {
  if (pathHistory.size() < 2) return;
  forwHistory << pathHistory.takeLast();
  ListFolder(pathHistory.last(), true);
}

void TOpenForm1::Forward() {
  if (forwHistory.isEmpty()) return;
  pathHistory << forwHistory.takeLast();
  ListFolder(pathHistory.last(), true);
}

void TOpenForm1::Parent() {
  QDir d(fFolder);
  if (d.cdUp()) ListFolder(d.path());
}

void TOpenForm1::Root() {
  ListFolder(QDir::rootPath());
}

void TOpenForm1::PathEntered() {
  const QString typed = fPath->text();
  if (ListFolder(typed)) return;
  ShowErrorDlg(QStringLiteral("Invalid path \"") + typed + '"');
  fPath->setText(fFolder);
}

void TOpenForm1::SelectByLetter(QChar C) {
  const QModelIndex current = sgFiles->selectionModel()->currentIndex();
  const int row = RowForTypedLetter(fShown, current.isValid() ? current.row() : -1, C);
  if (row < 0) return;
  sgFiles->selectionModel()->setCurrentIndex(fModel->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  sgFiles->scrollTo(fModel->index(row, 0));
}

bool TOpenForm1::eventFilter(QObject* o, QEvent* e) {
  if (o == sgFiles && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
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
  if (t.isEmpty() || cbSearch->findText(t) >= 0) return;
  QStringList items;
  for (int i = 0; i < cbSearch->count(); ++i) items << cbSearch->itemText(i);
  items << t;
  items.sort();
  const QString current = cbSearch->currentText();
  cbSearch->blockSignals(true);
  cbSearch->clear();
  cbSearch->addItems(items);
  cbSearch->setEditText(current);
  cbSearch->blockSignals(false);
}

void TOpenForm1::ReadSettings() {
  TRegistryIniFile& ini = SettingsIni();
  if (!ini.SectionExists(kSection)) return;
  fSortColumn = std::clamp(ini.ReadInteger(kSection, "SortColumn", 1), 0, kOpenColumns - 1);
  fSortAsc = ini.ReadBool(kSection, "SortAsc", true);
  const QString history = ini.ReadString(kSection, "SearchHistory", QString());
  cbSearch->blockSignals(true);
  cbSearch->clear();
  if (!history.isEmpty()) cbSearch->addItems(history.split(kSep));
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

TOpenForm1* GetOpenForm() {
  static QPointer<TOpenForm1> form;
  if (!form) form = new TOpenForm1(QApplication::activeWindow());
  return form;
}
