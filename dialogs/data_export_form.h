#pragma once
// The export dialog: pictures (curves and frames), movie, DXF, SVG or data tables of one project
// window's bike. It shows the options of the chosen kind, keeps them in the settings section
// "Export", lets the user choose the output folder and runs the writers.

#include <QStringList>
#include <functional>
#include <vector>

#include "appframe/base_form.h"
#include "appframe/typed_number.h"
#include "dialogs/export_writers.h"
#include "foundation/qv_const.h"
#include "projectwindow/export_dialogs.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class TFrameCalculator;
class TMovieMaker;
class TProjectWindow;
class TRadioGroup;

class TDataExportForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDataExportForm(QWidget* parent = nullptr);
  ~TDataExportForm() override;

  TDataExportFormat SaveFormat = sfImage;
  TProjectWindow* PrjW = nullptr;
  TFrameCalculator* Bike = nullptr;
  bool DisableTabChange = true;
  bool CSVConfigOnlyMode = false;
  TCSVExportSettings CSS;
  bool Aborted() const { return fAborted; }

  // Reads the section "Export" (or the settings of an older version) into the controls.
  void LoadSettings();
  void SaveSettings();
  void GetCSVSettings(TCSVExportSettings& CS) const;
  void SetCSVSettings(const TCSVExportSettings& CS);
  // The enabled and visible states that follow from the kind and the ticks.
  void SetEnableds();
  // Refills the frame-size list for the chosen zoom entry.
  void FillFrameSizes();
  // The options of the picture page as the writers take them.
  TExportPageOptions PageOptions() const;
  // The travel step between frames as typed: whole millimetres of rear travel, as many as the CSV
  // page's step takes.
  static constexpr int kMinFrameStep = 1;
  static constexpr int kMaxFrameStep = 200;
  TTypedNumber FrameStep() const;
  // The output folder, ending with "/".
  QString ExportFolder() const;

  // Test seams: the folder choice, the folder opened in the file manager, the question before
  // replacing files, error reports and the movie settings dialog.
  std::function<QString(const QString& Start)> ChooseFolder;
  std::function<void(const QString& Folder)> OpenFolder;
  std::function<bool(const QStringList& Existing)> AskReplace;
  std::function<void(const QString& Message)> OnError;
  std::function<bool(TMovieMaker& MM)> ConfigureMovie;
  // The files the last export wrote.
  const QStringList& Written() const { return fWritten; }

  void bSaveClick();
  void bChDirClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void Build();
  QWidget* BuildImagesPage();
  QWidget* BuildCSVPage();
  void FillZoomList();
  void UpdateDirLabel();
  bool LoadLegacySettings();
  void RunExport();
  bool Protected() const;
  // The check boxes and kind buttons kept in the settings, with their keys and defaults.
  struct TCheckSetting {
    const char* Key;
    QAbstractButton* Box;
    bool Default;
  };
  std::vector<TCheckSetting> CheckSettings() const;
  // The CSV page's choices, which no settings hold: Cancel puts back those the dialog opened with.
  struct TCSVChoices {
    int Step = 0;
    QList<Qt::CheckState> Content;
    int DecimalSign = 0;
    int FileType = 0;
  };
  TCSVChoices CSVChoices() const;
  void SetCSVChoices(const TCSVChoices& C);
  TCSVChoices fOpenedCSV;

  bool fAborted = false;
  bool fAllowPageChange = false;
  QStringList fWritten;
  QTabWidget* fPages = nullptr;
  QLabel* lDir = nullptr;
  QPushButton* bChDir = nullptr;
  QPushButton* bOpenFolder = nullptr;
  QPushButton* bSave = nullptr;
  QPushButton* bCancel = nullptr;
  QRadioButton* rbMovie = nullptr;
  QRadioButton* rbJPEG = nullptr;
  QRadioButton* rbDXF = nullptr;
  QRadioButton* rbSVG = nullptr;
  QCheckBox* bCurves = nullptr;
  TRadioGroup* rgRes1 = nullptr;
  QCheckBox* bFrame = nullptr;
  QLabel* lbZoom = nullptr;
  QComboBox* cbZoom = nullptr;
  TRadioGroup* rgRes2 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* eStep = nullptr;
  QCheckBox* cbShowTitle = nullptr;
  QCheckBox* cbShowValues = nullptr;
  QCheckBox* cbHideGrid = nullptr;
  QCheckBox* cbThick = nullptr;
  QCheckBox* cbFRSame = nullptr;
  QCheckBox* cbRebound = nullptr;
  QLabel* Label3 = nullptr;
  QScrollBar* sbAnimSpeed = nullptr;
  QComboBox* cbImageFormat = nullptr;
  QCheckBox* cbHideWaterMark = nullptr;
  QSpinBox* udStep2 = nullptr;
  QListWidget* clWhat = nullptr;
  QPushButton* bCSVAll = nullptr;
  QPushButton* bCSVNone = nullptr;
  QComboBox* cbDecimalSep = nullptr;
  QComboBox* cbCSVType = nullptr;
};

// The export dialog as the project window reaches it: made on first use, shown modally from the
// idle task "export", then the window's bike and graphs are drawn again.
class TAppExportDialogs final : public TExportDialogs {
 public:
  TAppExportDialogs();
  ~TAppExportDialogs() override;
  void ShowExport(TProjectWindow& Wnd, TDataExportFormat Format) override;
  TDataExportForm* Form();

 private:
  std::unique_ptr<TDataExportForm> fForm;
};
