#pragma once
// The Parameters page of the new-bike wizard, which is also the parameters dialog: the main
// dimensions of a bike as one template record, the fields the parameter groups open, their checks,
// the fields a change empties, and the refresh through a private trial bike that shows the derived
// values as the mechanism gives them.

#include <QWidget>
#include <array>
#include <memory>

#include "dialogs/param_fields.h"
#include "foundation/template_params.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TFrameCalculator;
class TInchEdit;

class TParamsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TParamsPage(QWidget* parent = nullptr);
  ~TParamsPage() override;

  // The record being edited and how the page works on it.
  TTemplateParams BikeParams;
  TParamGroups EditGroups;
  bool UseHelper = false;
  bool HideDisabledEdits = false;
  QString lastVal;
  // The trial bike, owned; its current set is a copy of its design points.
  TFrameCalculator* FHelper() const { return fHelper.get(); }
  // A new empty trial bike with the page's values applied.
  void CreateHelperBike();
  // Takes Bike as the trial bike, with a copy of its design points made current. FromTemplate: the
  // wizard's bike from a template, whose pivots go with a new bottom bracket height; otherwise a
  // bike being edited, whose linkage stays as it is.
  void SetHelper(std::unique_ptr<TFrameCalculator> Bike, bool FromTemplate);

  void SetTexts();
  void EnableParamsByGroups();
  void FillParamsPage();
  // Reads the open fields into BikeParams; with Check first tests them and fills Error.
  bool ReadParamsPage(bool Check, QString& Error);
  // Puts the cursor into the field the last failed check named, its text selected; the fields keep
  // what the user typed.
  void FocusFailedField();
  // Reads and checks the page, brings the record onto the trial bike and back, and fills the page.
  void RefreshGeometry();
  // The bike the page shows after a refresh: the trial bike with its geometry as the design, and new
  // frame outlines when the record asks for them. Nil without a trial bike.
  std::unique_ptr<TFrameCalculator> ShownBike();
  // Run whenever the wizard turns to this page.
  void PageEntry();
  // After the parameters dialog: every control open and shown again, rear travel 100.
  void ResetControls();

  void SizeEditEnter(TParamField F);
  void SizeEditExit(TParamField F);

  QWidget* Control(TParamField F) const { return fControls[static_cast<size_t>(F)]; }
  // The edit of a number field; nil for the lists and boxes.
  TInchEdit* Edit(TParamField F) const;
  QComboBox* Combo(TParamField F) const;
  QLabel* RefreshNote() const { return lbRefreshNote; }
  // Says what the last entry did to other fields, or why it was refused; it stands next to the
  // field the entry was made in, where the user is looking.
  QLabel* ChangedNote() const { return lbChangedNote; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TParamFieldState FieldState(TParamField F) const;
  QString FieldText(TParamField F) const;
  void SetFieldText(TParamField F, const QString& Text);
  void SetLength(TParamField F, double Mm);
  // The fields that follow from F emptied or set, as leaving F after a change does.
  void ApplyFieldLinks(TParamField F);
  // The label of F in quotes.
  QString FieldCaption(TParamField F) const;
  void UpdateTubeFields();
  void PutDefaults();
  // Shows Text in the note next to field F.
  void ShowNote(TParamField F, const QString& Text);
  // Of rear travel and shock stroke, the user gives one; after a refresh the other shows what the
  // trial bike gives for it. Nothing when both or neither are given or one is closed.
  void FillTravelOrStroke();
  // The field FillTravelOrStroke filled and its text: read as empty while it shows that text, so
  // that what the user gave stays what the bike is made from.
  bool IsFilledByRefresh(TParamField F) const;

  std::array<QWidget*, kParamFieldCount> fControls{};
  std::array<QLabel*, kParamFieldCount> fLabels{};
  QLabel* lbBBDrop;
  QLabel* lbStack;
  QPushButton* bRefreshGeo;
  QLabel* lbRefreshNote;
  QLabel* lbChangedNote;
  std::unique_ptr<TFrameCalculator> fHelper;
  bool fHelperFromTemplate = false;
  TParamField fFailedField = pfRTravel;
  TParamField fFilled = pfRTravel;
  QString fFilledText;
};
