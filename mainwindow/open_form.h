#pragma once
// The program's dialog for choosing bike project files: a folder tree, and a sortable list of the
// project files of the chosen folder with their data read from each file, narrowed by filters and a
// search box. After Open, FileList holds the full paths of the chosen rows in row order. One
// instance lives for the whole run.

#include <QSize>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <vector>

#include "appframe/base_form.h"
#include "mainwindow/open_file_list.h"

class TOpenWebSearch;

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The folder tree of the dialog: tells when the user's keys moved it to another folder.
class TFolderTree : public QTreeView {
 public:
  using QTreeView::QTreeView;
  std::function<void(const QModelIndex& Folder)> OnKeyMoved;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TOpenForm1 : public TBaseForm {
  Q_OBJECT

 public:
  explicit TOpenForm1(QWidget* parent = nullptr);

  // After Open: the chosen files' full paths.
  QStringList FileList;
  bool AllowMultiple = true;
  // Set before showing: the dialog opens on a web library search, without the folder panel.
  bool StartWithweblib = false;

  // The size the dialog starts with on a work area: its width, but at most the larger of 4/5 of it
  // and 1100, and the height in the same proportion.
  static QSize StartSize(const QSize& WorkArea);
  // The file grid's row height in pixels and the point size of its font (and its header's), the
  // user-interface font: 19 and 7 at 96 dots per inch, in proportion at others.
  static int GridRowHeight(int Dpi);
  static int GridFontSize(int Dpi);
  // Lists folder (Back and Forward pass FromHistory); false for a folder that does not exist.
  bool ListFolder(const QString& Folder, bool FromHistory = false);
  QString CurrentFolder() const { return fFolder; }
  void Back();
  void Forward();
  void Parent();
  // The root of the file system.
  void Root();
  // Enter in the path box: lists the typed folder, or says "Invalid path" and keeps the last one.
  void PathEntered();
  // A typed character: the next row of that first letter (see RowForTypedLetter).
  void SelectByLetter(QChar C);
  // Makes a listed folder the process's current folder, as a file dialog does; false on failure.
  std::function<bool(const QString&)> ChangeCurrentFolder;
  // Sorts by Column; the same column again reverses the direction.
  void SortBy(int Column);
  // Rebuilds the grid from the listing with the filters and the search text.
  void FillGrid();
  // The rows now shown, in grid order.
  const std::vector<TOpenFileRow>& ShownRows() const { return fShown; }
  int SortColumn() const { return fSortColumn; }
  bool SortAsc() const { return fSortAsc; }
  int WrongItems() const { return fWrongItems; }
  void UpdateButtons();
  // The chosen rows' files, in row order.
  QStringList SelectedFiles() const;
  // Button and key Delete. Local files: asks, then moves the chosen files to the desktop's trash
  // and lists the folder again. The user's own library files: asks, then withdraws them from the
  // library and lists them again. Other library results are not the user's to delete.
  void DeleteSelected();
  // Delete is offered for local rows and for the user's own library files.
  bool CanDelete() const;
  // Asks, then gives the user's name as author to the listed files that carry the user's e-mail;
  // local files only.
  void Reauthor();
  void ClearSearchHistory();
  // The web library mode; after Open with WebResults(), FileList holds library references.
  TOpenWebSearch* WebSearch() const { return fWeb; }

 protected:
  void showEvent(QShowEvent* e) override;
  void DPIChanged(int NewDPI, int OldPPI, float Ratio) override;
  void done(int r) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void BuildForm();
  // Captions and hints in the language of the moment.
  void SetTexts();
  // "Open (<folder>)", or "Open (Search web library)" for the library.
  void SetCaption();
  TOpenFilters Filters() const;
  void ReadSettings();
  void WriteSettings();
  void AddSearchHistory();
  void SetColumnWidths();
  // Font, row height and colours of the file grid at the DPI the form is scaled to.
  void SetGridLook(int Dpi);
  void FitLeastSize();

  // The button pictures and their sizes at 96 DPI.
  struct TGlyph {
    QPushButton* Button;
    QString Name;
    int Size;
  };
  std::vector<TGlyph> fGlyphs;
  void WithdrawSelected();
  void ResetFilters();

  QWidget* fFolderPanel = nullptr;
  int fFolderPanelWidth = 0;  // at 96 DPI
  // Counts the showings, so that a search queued for one never starts in a later one.
  int fShowing = 0;
  TFolderTree* fTree = nullptr;
  QFileSystemModel* fDirs = nullptr;
  QLineEdit* fPath = nullptr;
  QComboBox* cbTravel = nullptr;
  QComboBox* cbYear = nullptr;
  QComboBox* cbPrecision = nullptr;
  QComboBox* cbSearch = nullptr;
  QTableView* sgFiles = nullptr;
  QStandardItemModel* fModel = nullptr;
  QLabel* lbCount = nullptr;
  QLabel* lbLocation = nullptr;
  QLabel* lbFilters = nullptr;
  QLabel* lbTravel = nullptr;
  QLabel* lbYear = nullptr;
  QLabel* lbPrecision = nullptr;
  QPushButton* btClearHistory = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btOpen = nullptr;
  QPushButton* btDelete = nullptr;
  QPushButton* btReauthor = nullptr;
  QString fFolder;
  std::vector<TOpenFileRow> fRows;
  std::vector<TOpenFileRow> fShown;
  QStringList pathHistory, forwHistory;
  int fSortColumn = 1;
  bool fSortAsc = true;
  int fWrongItems = 0;
  bool fListing = false;
  TOpenWebSearch* fWeb = nullptr;
};

// The dialog, made on first use.
TOpenForm1* GetOpenForm();
