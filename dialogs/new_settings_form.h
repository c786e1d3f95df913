#pragma once
// The new-bike wizard: one form over a stack of pages that only its buttons turn. It gathers how a
// bike is made (from a side picture or a template), the link system and its template, the main
// dimensions, the drivetrain and the titles. The picture form asks single pages of it, and it is
// also the parameters dialog (its Parameters or Drivetrain page alone).

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>

#include "appframe/base_form.h"
#include "foundation/template_params.h"
#include "projectwindow/param_groups.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TFrameCalculator;
class TInchEdit;
class TParamsPage;
class TRadioGroup;

class TNewSettingsForm : public TBaseForm {
  Q_OBJECT

 public:
  enum TPage {
    pgMethod,
    pgFrameType,
    pgPolyType,
    pgShockPlacement,
    pgShockQuivert,
    pgCalibration,
    pgSubType,
    pgParams,
    pgDrivetrain,
    pgTitles,
    kPageCount
  };

  explicit TNewSettingsForm(QWidget* parent = nullptr);
  ~TNewSettingsForm() override;

  // Results and state.
  QStringList lastPages;
  int Typ = 0;
  int SubTyp = 0;
  bool DoImagePaste = false;
  bool CanStepBack = true;
  bool SingleGeoPageMode = false;
  QString Brandname;
  QString Modelname;
  QString FrameSize;
  int ModelYear = 0;
  // The link mode whose elements the outline and shock pages list (the picture form's).
  int ElementsLinkMode = 0;
  // The day the year list is made for.
  QDate Today = QDate::currentDate();

  TParamsPage* Params() const { return fParams; }
  TTemplateParams& BikeParams();
  TFrameCalculator* FHelper() const;
  // The bike the parameters page showed when the template route left it; nil before that, and
  // again after a new template is chosen or the wizard is shown anew.
  TFrameCalculator* ShownBike() const { return fShownBike.get(); }

  // Chooses the page the next showing starts on.
  void SetPage(int Page);
  int Page() const;
  // Prepares a showing (every showing starts here) and shows the form modally.
  int ShowModal();
  void FormShow();

  void bOKClick();
  void bPrevClick();
  void PageControl1Change();
  void SetFullParams(bool Template);
  // The link mode of the selected frame type.
  int SelectedLinkMode() const;
  void lbFrameTypeClick();
  void lbSubTypeClick();
  void rgDriveTrainClick();
  void LoadHelperFromTemplate();
  void ReadTitles();
  void sbPasteImageClick();
  // Enables the paste button when the clipboard holds a picture.
  void CheckImagePaste();

  // The parameters dialog: P restricted to Allowed; on OK the allowed values are copied back.
  bool ShowParametersForm(TTemplateParams& P, TParamGroups Allowed);
  // The same filled from the bike F, which stays unchanged.
  bool ShowParametersForm(TFrameCalculator& F, TParamGroups Allowed, TTemplateParams& Res,
                          bool HideDisabledEdits);
  // The showing behind both overloads; tests replace it to answer without a modal loop.
  std::function<int()> ExecModal;

  // Controls the picture form and the tests read.
  QStackedWidget* PageControl1;
  QLabel* lbPageCaption;
  QRadioButton* rbPic;
  QRadioButton* rbTemplate;
  QToolButton* sbPasteImage;
  QListWidget* lbFrameType;
  QLabel* imgFrameType;
  QListWidget* lbPolyType;
  QListWidget* lbShock1;
  QListWidget* lbShock2;
  QListWidget* lbShockQuivert;
  QRadioButton* rbWBB;
  QRadioButton* rbWheelBase;
  QRadioButton* rbShockLength;
  TInchEdit* eWBB;
  TInchEdit* eWheelBase;
  TInchEdit* eShockLength;
  QListWidget* lbSubType;
  QLabel* imgSubtype;
  TRadioGroup* rgDriveTrain;
  TRadioGroup* rgCrank;
  TRadioGroup* rgCassette;
  QLineEdit* eBrand;
  QLineEdit* eModelName;
  QComboBox* cbYear;
  QComboBox* cbFrameSize;
  QPushButton* bOK;
  QPushButton* bCancel;
  QPushButton* bPrev;

 protected:
  void DPIChanged(int NewDPI, int OldPPI, float Ratio) override;
  bool focusNextPrevChild(bool Next) override;

 private:
  std::unique_ptr<TFrameCalculator> fShownBike;
  QWidget* AddPage(const char* Name);
  void BuildMethodPage();
  void BuildListPages();
  void BuildCalibrationPage();
  void BuildDrivetrainPage();
  void BuildTitlesPage();
  void SetTexts();
  void FillElementLists();
  void ListTemplates();
  void FitFormToPage();
  void ShowCheckError(const QString& Error);
  bool NextOnTemplateRoute(int Page, QString& Error);
  bool NextOnPictureRoute(int Page, QString& Error);
  void StoreDrivetrain();
  void SelectDriveSetup(const QString& Setup);

  TParamsPage* fParams;
};
