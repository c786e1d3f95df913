#pragma once
// The one delegate of the typed field grid: it asks the owner for the editor of a field (get
// editor), loads the cell text into it by the editor's kind and lets the owner set it up (prepare
// edit), and hands the edited text back to the model, which checks and keeps it (store).

#include <QStyledItemDelegate>
#include <map>

class TAdvGridModel;

// What kind of editor a cell has, for the sign the grid draws over it.
enum TGridEditorKind { gekNone, gekEdit, gekCombo, gekButton };
TGridEditorKind GridEditorKindOf(const QWidget* Editor);

// What the grid asks its owner about editors.
class TAdvGridEditorHost {
 public:
  virtual ~TAdvGridEditorHost() = default;
  // A new editor for field ID with the given parent; nil: the field has no editor.
  virtual QWidget* GridGetEditor(int ID, QWidget* Parent) = 0;
  // Called after the cell text was loaded into the editor.
  virtual void GridPrepareEdit(int /*ID*/, QWidget* /*Editor*/) {}
  // The same two questions for a cell by its column and row (ID: the field on that row). By default
  // a value cell (column 1) takes its field's editor and a caption cell none.
  virtual QWidget* GridGetCellEditor(int Col, int Row, int ID, QWidget* Parent);
  virtual void GridPrepareCellEdit(int Col, int Row, int ID, QWidget* Editor);
};

class TAdvGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TAdvGridDelegate(TAdvGridModel& Model, TAdvGridEditorHost& Host, QObject* parent = nullptr);

  // The text an editor holds, as the cell would show it.
  static QString EditorText(QWidget* Editor);

  // Value cells whose editor is a combo box show a drop-down sign, those of a button a raised frame.
  bool DrawComboSign = true;
  // The kind of the editor the owner names for a value cell, asked once per layout of the rows.
  TGridEditorKind CellEditorKind(const QModelIndex& Index) const;
  // Cell texts break into lines at blanks.
  bool WordWrap = false;
  // The lines of Text in a cell of Width as the word wrap breaks it (at least one).
  static QStringList WrapLines(const QString& Text, const QFontMetrics& Metrics, int Width);
  // The lines of a word-wrapped cell CellWidth wide: each takes the words that fit into the width
  // less 2. They follow each other LineHeight apart.
  static QStringList CellLines(const QString& Text, const QFontMetrics& Metrics, int CellWidth);
  static int LineHeight(const QFontMetrics& Metrics) { return Metrics.height() + 1; }
  // Where the text of a cell starts, right of its left edge (and of its picture) and below its top.
  static int TextInset();
  static constexpr int kTextTop = 1;

  // The width the text of a cell may take: the cell less the text's inset, its picture and, on a
  // value cell with a list, the room of the drop-down sign.
  int TextRoom(const QStyleOptionViewItem& Option, const QModelIndex& Index) const;
  // The width a value cell RowHeight high needs to show Text whole, the sign of its editor included.
  int NeededValueWidth(const QModelIndex& Index, const QString& Text, const QFontMetrics& Metrics,
                       int FormPPI, int RowHeight) const;
  // The text a cell shows on one line: its whole text, or the start of it that fits ending in "…".
  QString ShownText(const QStyleOptionViewItem& Option, const QModelIndex& Index) const;
  // A cell holds a number (a number, a point, a list of numbers): it is never shortened, so the
  // grid gives its column the room of the widest one.
  static bool HoldsNumber(const QModelIndex& Index);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A shortened text shows whole as the cell's hint.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // The sign's rectangle at the right end of a cell of a grid on a form at FormPPI.
  static QRect ComboSignRect(const QRect& Cell, int FormPPI);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  // The width Editor needs, Height high, to show its value whole: each number field as wide as its
  // text, beside the editor's buttons; 0 for an editor that shows no text.
  static int EditorWidthFor(const QWidget* Editor, int Height);
  // Where the editor of a cell lies: over the cell, grown to the left over the caption (within the
  // view) when the cell is narrower than the editor needs to show its value whole.
  static QRect EditorRect(const QWidget* Editor, const QRect& Cell);

 private:
  // The editor's own commit gestures (OK button, Enter, a chosen item) end the edit.
  void WireCommit(QWidget* Editor) const;
  void Commit(QWidget* Editor) const;
  void Cancel(QWidget* Editor) const;

  TAdvGridModel& fModel;
  TAdvGridEditorHost& fHost;
  mutable std::map<int, TGridEditorKind> fKinds;  // by row
};
