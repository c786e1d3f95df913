#pragma once
// The typed field grid's data: a two-column table (captions, value texts) of fields grouped under
// collapsible headers and addressed by field id, not by row. The owner declares groups and fields,
// the model lays out the visible rows, fills the value texts from the owner, checks and keeps what
// the user commits, and writes back only the fields whose text changed (ProcessGrid).

#include <QAbstractTableModel>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <array>
#include <vector>

#include "drawing/num_mode.h"

enum TGridDataType {
  dtDefault,  // length in the user's unit
  dtFloat,
  dtDeg,
  dtInteger,
  dtWord,
  dtCombo,  // choice from the field's list: the item index
  dtString,
  dtBoolean,  // the translated "Yes" or "No"
  dtXY,       // "x ; y" lengths
  dtPct,
  dtCustom  // text supplied by the owner, never read back
};

bool IsNumberDataType(TGridDataType t);
// The item of a list that a cell text names: cells show their texts trimmed, list items may carry
// blanks. -1 when there is none.
int GridItemIndex(const QStringList& Items, const QString& Text);
// The number mode of a number type; nmDefault for the others.
TNumMode GridNumMode(TGridDataType t);

// A field's value as the owner gives and takes it.
struct TFieldValue {
  double Value = 0;
  double Value2 = 0;    // second number of a dtXY field
  QString StringValue;  // text of dtString, dtCustom and free-text dtCombo fields
  bool OK = true;       // false: the field shows no text
};

// What the model needs of its owner.
class TAdvGridHost {
 public:
  virtual ~TAdvGridHost() = default;
  // Adds the fields of a group just added.
  virtual void GridAddGroup(int GroupID) = 0;
  virtual void GridFillStarted() {}
  virtual TFieldValue GridFieldValue(int ID) = 0;
  // The items of a dtCombo field's drop-down list; without a list it takes free text.
  virtual QStringList GridComboItems(int /*ID*/) { return {}; }
  virtual bool GridComboIsList(int ID) { return !GridComboItems(ID).isEmpty(); }
  // Reads the text of a number field whose unit the owner knows better than the field's number
  // mode (a weight in kg or lbs); false leaves the reading to the number mode.
  virtual bool GridReadNumber(int /*ID*/, const QString& /*Text*/, TNumReading& /*Reading*/) { return false; }
  // The range field ID takes, as a sentence for a message about a text that is no number of it;
  // empty for a field without one.
  virtual QString GridRangeHint(int /*ID*/) { return {}; }
  // Empty when V may be stored into field ID, else the message for the user.
  virtual QString GridCheckField(int /*ID*/, const TFieldValue& /*V*/) { return {}; }
  virtual void GridStoreField(int ID, const TFieldValue& V) = 0;
  virtual void GridProcessStarted() {}
  virtual void GridProcessed() {}
};

class TAdvGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TRole { FieldIdRole = Qt::UserRole, DataTypeRole, ReadOnlyRole, GroupRowRole, GroupIndexRole };

  explicit TAdvGridModel(TAdvGridHost& Host, QObject* parent = nullptr);

  bool Collapseable = true;
  bool ShowGroupHeader = true;

  // Appends a group, makes it current and lets the host add its fields.
  void AddGroup(int grID, const QString& Caption, bool Expanded);
  // Raises EInvalidOperation "Multiple insertion of a field." for an id that exists.
  void AddField(const QString& Text, int ID, bool MouseValue, TGridDataType DataType, bool ReadOnly,
                bool IsHeaderBg);
  void DeleteGroup(int grID);
  void ClearFields();
  // Lays out the visible rows; the cells lose their colours and pictures.
  void Actualize();
  // The value texts of all shown fields anew from the host.
  void FillGrid();
  // The value texts of the shown fields that follow the mouse, untrimmed and not kept as shown.
  void FillMouseValues();
  // Offers every shown field with a text (every dtString field) to StoreField, then GridProcessed.
  void ProcessGrid();
  // Stores a field through the host when it is editable and its text changed since the last fill.
  void StoreField(int ID, const TFieldValue& V);

  // The text of a value by the field's type; empty when the host clears OK.
  QString MakeFieldStr(int ID);
  // The host's number for the field.
  double MakeFieldValue(int ID) { return fHost.GridFieldValue(ID).Value; }
  // A text read by the field's type; Readable false when it holds no value of that type, with the
  // reason in Reason when the type tells one (a length with an unknown unit).
  TFieldValue ReadFieldValue(const QString& Text, int ID, bool* Readable = nullptr,
                             QString* Reason = nullptr);
  // Checks a text the user committed: unreadable or refused by the host gives FieldError and keeps
  // the cell; otherwise the cell takes it and FieldCommitted follows when it differs from the text
  // shown.
  bool CommitText(int Row, const QString& Text);

  int IndexOfID(int ID) const;
  int GroupIndexOfID(int ID) const;
  int IndexOfRow(int Row) const;
  int RowOfID(int ID) const;  // -1 when hidden or unknown
  int GroupHeaderRow(int grID) const;
  // Id of the group a field belongs to, -1 for an unknown field.
  int FieldGroup(int ID) const;
  TGridDataType DataType(int ID) const;
  bool ReadOnly(int ID) const;
  QString CellText(int ID) const;
  QString ShownText(int ID) const;
  // 0 for a hidden or unknown field.
  double GetCellValueByID(int ID);
  // The value of the field on a row; 0 for a row without a field.
  double GetCellValue(int aRow);
  // Sets the cell text of a field without checks (as typing would).
  void SetCellText(int ID, const QString& Text);
  int FieldCount() const { return static_cast<int>(fFields.size()); }
  int FieldIdAt(int i) const { return fFields.at(size_t(i)).ID; }
  bool GroupExpanded(int grID) const;
  void SetGroupExpanded(int grID, bool Expanded);
  void ToggleGroupAtRow(int Row);
  QString Caption(int ID) const;

  // Per-cell look by column and row: text and background colours and a picture at the cell's left;
  // an invalid colour or a null picture is the grid's own. A black background is stored as the
  // colour 1 (red 1). Cells outside the grid are ignored. Laying out the rows clears them; group
  // headers then take the header colour and their sign.
  void SetCellColor(int c, int r, const QColor& Color);
  void SetCellBgColor(int c, int r, const QColor& Color);
  void SetCellImage(int c, int r, const QImage& Image);
  // What was set (an invalid colour, a null picture when nothing was or outside the grid).
  QColor CellColor(int c, int r) const;
  QColor CellBgColor(int c, int r) const;
  QImage CellImage(int c, int r) const;
  // The signs of group headers, from the icon library: "collapse", "expand", "emptyrow".
  static QImage GroupSign(const QString& Name);
  void ClearCellColors();
  void ClearCellImages();

  // QAbstractTableModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void FieldCommitted(int ID);
  void FieldError(const QString& Message);

 private:
  struct TFieldInfo {
    int ID = 0;
    int Group = 0;
    int Row = -1;
    QString Text;
    bool MouseValue = false;
    bool ReadOnly = false;
    bool IsHeaderBg = false;
    TGridDataType DataType = dtDefault;
    QString ShownText;
    QString Cell;
  };
  struct TGroupInfo {
    int ID = 0;
    int FieldCount = 0;
    int HeaderRow = -1;
    QString Caption;
    bool Expanded = true;
  };
  struct TCellAttrib {
    QColor TextColor, BgColor;
    QImage Image;
  };
  struct TRowInfo {
    int Group = -1;  // group index on a header row
    int Field = -1;  // field index on a field row
    std::array<TCellAttrib, 2> Cells;
  };
  QString GroupCaption(const TGroupInfo& g) const;
  // The attributes of a cell, nil outside the grid.
  TCellAttrib* Cell(int c, int r);
  const TCellAttrib* Cell(int c, int r) const;
  void CellChanged(int c, int r);

  TAdvGridHost& fHost;
  std::vector<TFieldInfo> fFields;
  std::vector<TGroupInfo> fGroups;
  std::vector<TRowInfo> fRows;
  int fCurrentGroup = 0;
};
