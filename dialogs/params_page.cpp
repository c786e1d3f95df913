/*
 * Keeps three forms of one bike in step: the texts in the controls, the BikeParams record and an
 * optional helper bike. PageEntry opens the fields that EditGroups allows, fills them from the
 * record and, when UseHelper is set, refreshes. Leaving a field empties or sets the fields linked
 * to it and tells the user in a note. A refresh checks the texts, reads them into the record,
 * applies that to the helper and shows what the helper gives back. EditGroups, HideDisabledEdits,
 * BikeParams and any helper must therefore be in place before PageEntry.
 */
#include "dialogs/params_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "dialogs/dialog_texts.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/qv_const.h"
#include "geometry/tolerance.h"
#include "geometry/wheel_size.h"

namespace {

// The narrowest the note beside the fields gets; the page keeps that much room right of them.
constexpr int kNoteMinWidth = 150;

TBBMove BBMoveOf(bool FromTemplate) {
  return FromTemplate ? bmFrame : bmSeatTube;
}

bool Zero(double v) {
  return std::abs(v) <= 1e-5;
}

bool IsCombo(TParamField F) {
  return F == pfShockLength || F == pfRWSize || F == pfFWSize || F == pfHeadtubeType;
}
bool IsBox(TParamField F) {
  return F == pfNewFrame || F == pfDistortPolys;
}

// The position of a line is the number stored as Headtubetype, so lines must not be reordered.
// SetTexts splits the text at the line breaks and has the parts between percent signs translated.
const char kHeadTubeTypes[] =
    "%Default% (50mm %_OD%)\n1-1/8\" (40mm %_OD%)\n%Integrated% (50mm %_OD%)\n%Tapered% (50-60mm %_OD%)\n"
    "1.5\" (60mm %_OD%)";

// The record's number behind a field; nil for the lists and boxes.
double* RecordValue(TTemplateParams& P, TParamField F) {
  // Both travels yield nil as well, since they are stored as whole numbers and their callers
  // convert them separately. The shock length has a number here although its control is a list.
  switch (F) {
    case pfHeadAngle:
      return &P.HeadAngle;
    case pfSTAngle:
      return &P.SeatTubeAngle;
    case pfChainstay:
      return &P.ChainstayLength;
    case pfShockLength:
      return &P.ShockLength;
    case pfShockStroke:
      return &P.ShockStroke;
    case pfTTL:
      return &P.TopTubeLength;
    case pfWB:
      return &P.WheelBase;
    case pfSTLength:
      return &P.SeatTubeLength;
    case pfSTOffset:
      return &P.SeatTubeOffset;
    case pfForkA2C:
      return &P.ForkA2C;
    case pfHTLength:
      return &P.HeadTubeLength;
    case pfBBHeight:
      return &P.BBHeight;
    case pfBBDrop:
      return &P.BBDrop;
    case pfReach:
      return &P.Reach;
    case pfStack:
      return &P.Stack;
    case pfTTThick:
      return &P.FrameShape.TopTubeThick;
    case pfDTThick:
      return &P.FrameShape.DownTubeThick;
    case pfSTThick:
      return &P.FrameShape.SeatTubeThick;
    default:
      return nullptr;
  }
}

}  // namespace

namespace {

// A shock length in the user's unit, or an entry of the shock list: the length x the stroke
// ("216 x 63 (8.5 x 2.5")", "230x65"). Length 0 when the text is neither.
void ReadShockEntry(const QString& Text, double& Length, double& Stroke) {
  // A plain length is tried first and leaves Stroke at 0, which callers take as no stroke given.
  Length = Stroke = 0;
  if (const TLengthReading r = ReadLength(Text); r.OK) {
    Length = r.MM;
    return;
  }
  if (Text.contains(QLatin1Char('x'), Qt::CaseInsensitive))
    TFrameCalculator::GetShockLengthAndStroke(Text, Length, Stroke);
}

}  // namespace

TParamsPage::TParamsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheetParams"));
  auto* grid = new QGridLayout(this);
  // Files the control under its enum value, where Control, Edit and Combo look it up. A label is
  // made for column 1 alone, so the second field of a row has none and its entry in fLabels must
  // be tested for null.
  auto add = [&](TParamField f, int row, int column) {
    const TParamFieldInfo& info = ParamFieldInfo(f);
    QWidget* w = nullptr;
    if (IsCombo(f)) {
      auto* c = new QComboBox(this);
      // Shock and tyre sizes may be typed freely; NoInsert keeps such text from growing the list.
      // The head tube type can just be picked, because its row number is what gets stored.
      c->setEditable(f != pfHeadtubeType);
      c->setInsertPolicy(QComboBox::NoInsert);
      w = c;
    } else if (IsBox(f)) {
      w = new QCheckBox(this);
    } else {
      auto* e = new TInchEdit(this);
      e->SetMode(f == pfHeadAngle || f == pfSTAngle ? nmDeg : nmDefault);
      w = e;
    }
    w->setObjectName(QString::fromLatin1(info.Control));
    // The page learns of entering and leaving a field through eventFilter, which is what sets the
    // links between fields going.
    w->installEventFilter(this);
    fControls[static_cast<size_t>(f)] = w;
    grid->addWidget(w, row, column);
    if (column == 1 && !IsBox(f)) {
      auto* l = new QLabel(this);
      fLabels[static_cast<size_t>(f)] = l;
      grid->addWidget(l, row, 0);
    }
  };
  int row = 0;
  for (TParamField f : {pfRTravel, pfFTravel, pfHeadAngle, pfSTAngle, pfChainstay, pfShockLength,
                        pfShockStroke, pfTTL, pfWB, pfSTLength, pfSTOffset, pfForkA2C, pfHTLength})
    add(f, row++, 1);
  add(pfBBHeight, row, 1);
  add(pfBBDrop, row++, 2);
  add(pfReach, row, 1);
  add(pfStack, row++, 2);
  add(pfRWSize, row++, 1);
  add(pfFWSize, row++, 1);
  for (TParamField f : {pfTTThick, pfDTThick, pfSTThick, pfHeadtubeType}) add(f, row++, 1);
  add(pfNewFrame, row++, 1);
  add(pfDistortPolys, row++, 1);
  // These two rows hold two fields each, so SetTexts writes a joint caption into the label of the
  // first.
  lbBBDrop = fLabels[pfBBHeight];
  lbStack = fLabels[pfReach];
  bRefreshGeo = new QPushButton(this);
  bRefreshGeo->setObjectName(QStringLiteral("bRefreshGeo"));
  lbRefreshNote = new QLabel(QStringLiteral("!"), this);
  lbRefreshNote->setObjectName(QStringLiteral("lbRefreshNote"));
  lbRefreshNote->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  lbRefreshNote->hide();
  grid->addWidget(bRefreshGeo, row, 1);
  grid->addWidget(lbRefreshNote, row, 2);
  // What an entry did to the other fields, so that none changes behind the user's back.
  lbChangedNote = new QLabel(this);
  lbChangedNote->setObjectName(QStringLiteral("lbChangedNote"));
  lbChangedNote->setTextFormat(Qt::PlainText);
  lbChangedNote->setWordWrap(true);
  lbChangedNote->hide();
  lbChangedNote->setAutoFillBackground(true);
  lbChangedNote->setFrameShape(QFrame::Box);
  {
    QPalette p = lbChangedNote->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    p.setColor(QPalette::WindowText, QColor(0x40, 0x20, 0));
    lbChangedNote->setPalette(p);
  }
  grid->setRowStretch(row + 1, 1);
  // Room for the note right of the fields.
  grid->setColumnMinimumWidth(2, kNoteMinWidth);

  Combo(pfShockLength)->addItems(ShockSizes);
  Combo(pfRWSize)->addItems(TyreSizes);
  Combo(pfFWSize)->addItems(TyreSizes);
  // The signal activated comes from a choice by the user, not from setCurrentIndex, so filling the
  // page from code does not run the links.
  for (TParamField f : {pfShockLength, pfRWSize, pfFWSize}) {
    connect(Combo(f), &QComboBox::activated, this, [this, f] {
      SizeEditEnter(f);  // the list's text before the choice is what the choice changes
      SizeEditExit(f);
    });
  }
  connect(static_cast<QCheckBox*>(Control(pfNewFrame)), &QCheckBox::toggled, this,
          [this] { UpdateTubeFields(); });
  connect(bRefreshGeo, &QPushButton::clicked, this, [this] {
    // On platforms where a click on a button leaves the focus in the edit, no FocusOut has come
    // yet; the entry is finished here so that its links apply before the page is read.
    for (int f = 0; f < kParamFieldCount; ++f)
      if (Control(TParamField(f))->hasFocus()) SizeEditExit(TParamField(f));
    lbRefreshNote->hide();
    RefreshGeometry();
  });
  // The texts come first: SetTexts fills the head tube list, and PutDefaults then selects its
  // first entry.
  SetTexts();
  PutDefaults();
}

TParamsPage::~TParamsPage() = default;

// Null when the field has another kind of control. Callers such as SetLength and FieldState use
// that to tell edits from lists, as they do with Combo.
TInchEdit* TParamsPage::Edit(TParamField F) const {
  return qobject_cast<TInchEdit*>(Control(F));
}
QComboBox* TParamsPage::Combo(TParamField F) const {
  return qobject_cast<QComboBox*>(Control(F));
}

void TParamsPage::SetTexts() {
  TLanguageHandler* lh = GetLanguageHandler();
  for (int i = 0; i < kParamFieldCount; ++i) {
    const TParamField f = TParamField(i);
    const QString key = QString::fromLatin1(ParamFieldInfo(f).LabelKey);
    if (QLabel* l = fLabels[static_cast<size_t>(i)]) l->setText(lh->GetString(key));
    if (auto* b = qobject_cast<QCheckBox*>(Control(f))) b->setText(lh->GetString(key));
  }
  // These captions are put together from two words and replace what the loop above has written.
  fLabels[pfForkA2C]->setText(DlgText2(QStringLiteral("Fork"), QStringLiteral("A2C")));
  lbBBDrop->setText(DlgText(QStringLiteral("BBHeight")) + QStringLiteral(" / ") +
                    DlgText(QStringLiteral("BBDrop")));
  lbStack->setText(DlgText(QStringLiteral("Reach")) + QStringLiteral(" / ") +
                   DlgText(QStringLiteral("Stack")));
  fLabels[pfRWSize]->setText(DlgText(QStringLiteral("Wheels")) + QStringLiteral(" -   ") +
                             DlgText(QStringLiteral("RearSize")));
  bRefreshGeo->setText(DlgText(QStringLiteral("Refresh")));
  QComboBox* ht = Combo(pfHeadtubeType);
  // Clearing the list drops the selection, so it is remembered and put back after the lines are
  // added in the new language.
  const int selected = ht->currentIndex();
  ht->clear();
  for (const QString& line : QString::fromLatin1(kHeadTubeTypes).split('\n'))
    ht->addItem(lh->GetSentence2(line, '%'));
  ht->setCurrentIndex(selected);
}

void TParamsPage::PutDefaults() {
  struct TDefault {
    TParamField Field;
    double Value;
  };
  for (const TDefault& d : {TDefault{pfRTravel, 100},
                            {pfFTravel, 100},
                            {pfHeadAngle, 70},
                            {pfSTAngle, 73},
                            {pfChainstay, 430},
                            {pfTTL, 600},
                            {pfSTLength, 410},
                            {pfSTOffset, 0},
                            {pfTTThick, 35},
                            {pfSTThick, 32},
                            {pfDTThick, 50},
                            {pfBBHeight, 350},
                            {pfHTLength, 120},
                            {pfForkA2C, 500},
                            {pfReach, 400},
                            {pfStack, 600}})
    Edit(d.Field)->SetValue(d.Value);
  SetLength(pfShockLength, 200);
  // These may start blank: the travel of 100 stands in for the stroke, the wheelbase is optional,
  // and the drop is not range-checked.
  for (TParamField f : {pfShockStroke, pfWB, pfBBDrop}) Edit(f)->clear();
  for (TParamField f : {pfRWSize, pfFWSize}) Combo(f)->setCurrentIndex(DefaultTyreSizeIndex);
  Combo(pfHeadtubeType)->setCurrentIndex(0);
}

QString TParamsPage::FieldText(TParamField F) const {
  if (auto* c = Combo(F)) return c->currentText().trimmed();
  if (auto* e = Edit(F)) return e->text().trimmed();
  return QString();
}

void TParamsPage::SetFieldText(TParamField F, const QString& Text) {
  if (auto* c = Combo(F))
    c->setEditText(Text);
  else if (auto* e = Edit(F))
    e->setText(Text);
}

// An edit takes millimetres and does its own display; a list holds mere text, so the number is
// first written out in the user's unit.
void TParamsPage::SetLength(TParamField F, double Mm) {
  if (auto* e = Edit(F))
    e->SetValue(Mm);
  else
    SetFieldText(F, LengthToStr(false, false, Mm));
}

TParamFieldState TParamsPage::FieldState(TParamField F) const {
  TParamFieldState s;
  s.Open = Control(F)->isEnabled();
  const QString text = FieldText(F);
  s.Empty = text.isEmpty();
  // An empty text is reported as readable with value 0, which leaves it to the empty rules to
  // accept or refuse it.
  if (s.Empty) return s;
  if (auto* e = Edit(F)) {
    s.Value = e->Value();
    s.Readable = e->Readable();
    s.Reason = e->Reason();
  } else {
    const TLengthReading r = ReadLength(text);
    double stroke = 0;
    ReadShockEntry(text, s.Value, stroke);
    // A list entry such as "230x65" is no plain length but still yields 230, so either reading is
    // enough. A typed 0 is readable too and is left for the range check to refuse.
    s.Readable = !Zero(s.Value) || r.OK;
    s.Reason = r.Error;
  }
  if (!s.Readable) s.Value = 0;
  return s;
}

void TParamsPage::EnableParamsByGroups() {
  const bool ticked = static_cast<QCheckBox*>(Control(pfNewFrame))->isChecked();
  for (int i = 0; i < kParamFieldCount; ++i) {
    const TParamField f = TParamField(i);
    const bool open = ParamFieldOpen(f, EditGroups, ticked);
    QWidget* w = Control(f);
    w->setEnabled(open);
    bool shown = open || !HideDisabledEdits;
    // The distort box follows a group of its own: it can be shown while closed, or hidden while
    // open.
    if (f == pfDistortPolys) shown = DistortBoxShown(EditGroups);
    w->setVisible(shown);
    if (QLabel* l = fLabels[static_cast<size_t>(i)]) l->setVisible(shown);
    // Closed fields are emptied so that no value from an earlier showing lingers. The stack is
    // spared because it is closed at all times yet still displays a value.
    if (!open && f != pfStack && !IsBox(f)) SetFieldText(f, QString());
  }
  bRefreshGeo->setVisible(RefreshButtonShown(EditGroups));
}

// Changes the state of the fields but not their texts, so unticking the box and ticking it again
// keeps the thicknesses typed so far.
void TParamsPage::UpdateTubeFields() {
  auto* box = static_cast<QCheckBox*>(Control(pfNewFrame));
  const bool open = box->isEnabled() && box->isChecked();
  for (TParamField f : {pfTTThick, pfDTThick, pfSTThick, pfHeadtubeType}) {
    Control(f)->setEnabled(open);
    if (HideDisabledEdits) Control(f)->setVisible(open);
  }
}

void TParamsPage::FillParamsPage() {
  TTemplateParams& p = BikeParams;
  // Closed fields stay blank as EnableParamsByGroups left them, so that method has to run first.
  auto fill = [this](TParamField f) { return Control(f)->isEnabled() || f == pfStack; };
  if (fill(pfRTravel)) {
    // A travel of 0 stands for "not given" and shows as blank, which lets FillTravelOrStroke work
    // it out from the stroke.
    if (p.RTravel > 0)
      Edit(pfRTravel)->SetValue(p.RTravel);
    else
      Edit(pfRTravel)->clear();
  }
  if (fill(pfFTravel)) Edit(pfFTravel)->SetValue(p.FTravel);
  for (int i = 0; i < kParamFieldCount; ++i) {
    const TParamField f = TParamField(i);
    double* v = RecordValue(p, f);
    if (!v || !fill(f)) continue;
    // NaN marks an unknown number and a stroke of 0 a missing one; both show as blank, whereas a
    // drop or an offset of 0 is shown as 0.
    const bool empty = std::isnan(*v) || (f == pfShockStroke && std::abs(*v) <= 1e-9);
    if (empty)
      SetFieldText(f, QString());
    else
      SetLength(f, *v);
  }
  for (auto [f, size, width] :
       {std::tuple{pfRWSize, p.RWSize1, p.RWSize2}, std::tuple{pfFWSize, p.FWSize1, p.FWSize2}})
    if (fill(f)) {
      // Dropping the selection first keeps the list from pointing at an entry that differs from
      // the text, since the bike's size need not be in the list.
      Combo(f)->setCurrentIndex(-1);
      Combo(f)->setEditText(WheelSizeToText(false, size, width));
    }
  Combo(pfHeadtubeType)->setCurrentIndex(p.FrameShape.Headtubetype);
  auto* frame = static_cast<QCheckBox*>(Control(pfNewFrame));
  frame->setChecked(p.Edit.CreateNewFramePolygons);
  // The tick above may already have run UpdateTubeFields with the box's former enabled state, or
  // not at all if the tick did not change, so it is called again after this line.
  frame->setEnabled(EditGroups.Contains(TParamGroup::pgTubes));
  UpdateTubeFields();
  auto* distort = static_cast<QCheckBox*>(Control(pfDistortPolys));
  distort->setVisible(DistortBoxShown(EditGroups));
  distort->setChecked(p.Edit.DistortExistingPolygons);
  // The record goes to the helper as well, so PageEntry can read the helper straight after filling
  // the page.
  if (UseHelper && fHelper) {
    fHelper->DistortPolysOnEdit = p.Edit.DistortExistingPolygons;
    fHelper->ApplyParams(p, {}, BBMoveOf(fHelperFromTemplate));
  }
}

bool TParamsPage::ReadParamsPage(bool Check, QString& Error) {
  // When the check fails, the record is untouched and fFailedField names the field for
  // FocusFailedField. Without the check, whatever the page holds is taken.
  if (Check) {
    Error = CheckParamFields([this](TParamField f) { return FieldState(f); }, &fFailedField);
    if (!Error.isEmpty()) return false;
  }
  TTemplateParams& p = BikeParams;
  // Closed fields are skipped, so the record keeps its own values for them instead of taking the
  // blanks on the page.
  auto open = [this](TParamField f) { return Control(f)->isEnabled(); };
  // A travel that the refresh worked out goes into the record as 0, so it is not mistaken for the
  // user's entry. The loop below does the same for the stroke.
  if (open(pfRTravel))
    p.RTravel = IsFilledByRefresh(pfRTravel) ? 0 : static_cast<int>(RoundEven(FieldState(pfRTravel).Value));
  if (open(pfFTravel)) p.FTravel = static_cast<int>(RoundEven(FieldState(pfFTravel).Value));
  for (int i = 0; i < kParamFieldCount; ++i) {
    const TParamField f = TParamField(i);
    double* v = RecordValue(p, f);
    if (!v || !open(f)) continue;
    // An empty drop is stored as NaN because 0 is a real drop; other empty numbers are stored as
    // 0.
    const TParamFieldState s = FieldState(f);
    *v = f == pfBBDrop && s.Empty ? std::numeric_limits<double>::quiet_NaN() : s.Value;
    if (IsFilledByRefresh(f)) *v = 0;
  }
  if (open(pfHeadtubeType)) p.FrameShape.Headtubetype = Combo(pfHeadtubeType)->currentIndex();
  auto* frame = static_cast<QCheckBox*>(Control(pfNewFrame));
  auto* distort = static_cast<QCheckBox*>(Control(pfDistortPolys));
  // isHidden tells whether the box itself was hidden. isVisible would also be false while the page
  // is not on screen, and the ticks would then be lost.
  if (!frame->isHidden()) p.Edit.CreateNewFramePolygons = frame->isChecked();
  if (!distort->isHidden()) p.Edit.DistortExistingPolygons = distort->isChecked();
  // An emptied tyre list keeps the record's size.
  if (!FieldText(pfRWSize).isEmpty()) ParseWheelSize(FieldText(pfRWSize), p.RWSize1, p.RWSize2, false);
  if (!FieldText(pfFWSize).isEmpty()) ParseWheelSize(FieldText(pfFWSize), p.FWSize1, p.FWSize2, false);
  return true;
}

void TParamsPage::RefreshGeometry() {
  QString error;
  if (!ReadParamsPage(true, error)) {
    if (!error.isEmpty()) ShowErrorDlg(DlgErrorText(error));
    FocusFailedField();
    return;
  }
  if (!fHelper) return;
  fHelper->DistortPolysOnEdit = BikeParams.Edit.DistortExistingPolygons;
  // GetParams below writes into the same record, so the frame shape and the tick are put aside and
  // restored. With the tick off meanwhile, the refresh applies the parameters without the request
  // for new frame polygons.
  const TTemplateFrameShape shape = BikeParams.FrameShape;
  const bool newFrame = BikeParams.Edit.CreateNewFramePolygons;
  BikeParams.Edit.CreateNewFramePolygons = false;
  fHelper->ApplyParams(BikeParams, {}, BBMoveOf(fHelperFromTemplate));
  // A calculation starts from the design points: they take the geometry the page is about to show,
  // so that the travel or stroke filled in below is that of the bike the page makes.
  fHelper->OPoints()->Assign(fHelper->Points());
  fHelper->GetParams(BikeParams, false, false);
  BikeParams.FrameShape = shape;
  BikeParams.Edit.CreateNewFramePolygons = newFrame;
  FillParamsPage();
  // Has to come last, since it looks at which of the two texts FillParamsPage has left blank.
  FillTravelOrStroke();
}

// Hands the caller a bike of its own, or null without a helper. New frame polygons are made on the
// clone, so the helper keeps its present outlines and the page can be refreshed again afterwards.
std::unique_ptr<TFrameCalculator> TParamsPage::ShownBike() {
  if (!fHelper) return nullptr;
  // The outlines go with the points the refresh moved.
  fHelper->SaveCurrentPolysAsZeroPos();
  std::unique_ptr<TFrameCalculator> bike = fHelper->Clone(true);
  if (BikeParams.Edit.CreateNewFramePolygons) {
    // The guard lives until the end of the block, so it covers the apply as well as the saving of
    // points and outlines that follows.
    const TPointsStackGuard copy = bike->UseOPointsCopyScoped(true);
    bike->ApplyParams(BikeParams, {pgPolys});
    bike->OPoints()->Assign(bike->Points());
    bike->SaveCurrentPolysAsZeroPos();
  }
  return bike;
}

// Meaningful after ReadParamsPage has failed its check, which is what sets fFailedField. Selecting
// the text lets the user type over the wrong value at once.
void TParamsPage::FocusFailedField() {
  QWidget* field = Control(fFailedField);
  field->setFocus(Qt::OtherFocusReason);
  if (TInchEdit* e = Edit(fFailedField)) e->selectAll();
}

void TParamsPage::PageEntry() {
  lbChangedNote->hide();
  EnableParamsByGroups();
  FillParamsPage();
  TInchEdit* rear = Edit(pfRTravel);
  // A closed field shows nothing: a made-up travel beside the bike's own would mislead.
  if (rear->isEnabled() && rear->text() != QStringLiteral("...") && Zero(FieldState(pfRTravel).Value))
    rear->SetValue(100);
  if (UseHelper && fHelper) {
    // FillParamsPage has just applied the record to the helper; now the helper's values are read
    // back. The edit choices and the frame shape are the user's, so they are kept out of that.
    const TTemplateEdit edit = BikeParams.Edit;
    const TTemplateFrameShape shape = BikeParams.FrameShape;
    fHelper->GetParams(BikeParams, false, false);
    BikeParams.Edit = edit;
    BikeParams.FrameShape = shape;
    FillParamsPage();
    RefreshGeometry();
  }
}

// Opens and shows the controls regardless of the groups; the next EnableParamsByGroups narrows
// them down again.
void TParamsPage::ResetControls() {
  for (int i = 0; i < kParamFieldCount; ++i) {
    Control(TParamField(i))->setEnabled(true);
    Control(TParamField(i))->setVisible(true);
    if (QLabel* l = fLabels[static_cast<size_t>(i)]) l->setVisible(true);
  }
  bRefreshGeo->setVisible(true);
  Edit(pfRTravel)->SetValue(100);
}

void TParamsPage::ShowNote(TParamField F, const QString& Text) {
  // Right of the fields, level with the field typed in or as near to it as the page has a stretch
  // free of controls: the note covers nothing the user may want to read or type in next.
  const QRect field = Control(F)->geometry();
  // Labels and buttons count as taken too, with a margin of 2 pixels; hidden controls leave their
  // room free.
  QList<QRect> taken;
  for (QWidget* c : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (c != lbChangedNote && !c->isHidden()) taken << c->geometry().adjusted(-2, -2, 2, 2);
  // The column of the second fields (BB drop, stack) is kept at least as wide as the note.
  const int left = Control(pfRTravel)->geometry().right() + 8;
  lbChangedNote->setText(Text);
  // The width is fixed before adjustSize so that the height comes out for the text as wrapped at
  // that width.
  lbChangedNote->setFixedWidth(std::max(width() - left - 4, kNoteMinWidth));
  lbChangedNote->adjustSize();
  const QSize size = lbChangedNote->size();
  const auto fits = [&](int top) {
    const QRect at(QPoint(left, top), size);
    if (top < 0 || at.bottom() >= height()) return false;
    return std::none_of(taken.begin(), taken.end(), [&at](const QRect& r) { return r.intersects(at); });
  };
  // The nearest free place, searched downwards and upwards from the field's top at once.
  int top = field.top();
  // From a field at 200 this tries 200, 202, 198, 204, 196 and so on. If nothing fits, the note
  // stays level with the field and raise() puts it above the controls there.
  for (int d = 0; d < height(); d += 2) {
    if (fits(field.top() + d)) {
      top = field.top() + d;
      break;
    }
    if (fits(field.top() - d)) {
      top = field.top() - d;
      break;
    }
  }
  lbChangedNote->move(left, top);
  lbChangedNote->show();
  lbChangedNote->raise();
}

// Compares texts, so the value counts as worked out until the user changes it; from then on it is
// an entry like any other.
bool TParamsPage::IsFilledByRefresh(TParamField F) const {
  return F == fFilled && !fFilledText.isEmpty() && FieldText(F) == fFilledText;
}

void TParamsPage::FillTravelOrStroke() {
  // Cleared first, so that a return on any of the conditions below leaves no field marked as
  // worked out.
  fFilledText.clear();
  TInchEdit* travel = Edit(pfRTravel);
  TInchEdit* stroke = Edit(pfShockStroke);
  if (!fHelper || !travel->isEnabled() || !stroke->isEnabled()) return;
  const bool noTravel = FieldText(pfRTravel).isEmpty(), noStroke = FieldText(pfShockStroke).isEmpty();
  // Exactly one of the two must be blank: with both given there is nothing to fill, and with
  // neither there is nothing to calculate from.
  if (noTravel == noStroke) return;
  fHelper->CalcAll(0);
  // After a failed calculation the field stays blank instead of showing a number that means
  // nothing.
  if (fHelper->Error()) return;
  if (noStroke) {
    stroke->SetValue(fHelper->GetShockStroke());
    fFilled = pfShockStroke;
  } else {
    travel->SetValue(fHelper->MaxRTravel);
    fFilled = pfRTravel;
  }
  fFilledText = FieldText(fFilled);
}

// One remembered text serves the whole page, as one field has the focus at a time. It tells
// ApplyFieldLinks whether the entry was changed and SizeEditExit what to restore.
void TParamsPage::SizeEditEnter(TParamField F) {
  lastVal = FieldText(F);
}

QString TParamsPage::FieldCaption(TParamField F) const {
  QString key = QString::fromLatin1(ParamFieldInfo(F).LabelKey);
  if (F == pfBBDrop) key = QStringLiteral("BBDrop");
  if (F == pfStack) key = QStringLiteral("Stack");
  return QLatin1Char('"') + DlgText(key) + QLatin1Char('"');
}

void TParamsPage::SizeEditExit(TParamField F) {
  if (F == pfShockLength) {
    // An entry that is no shock size is refused, and nothing follows from it.
    double length = 0.0;
    double stroke = 0.0;
    const QString typed = FieldText(F);
    ReadShockEntry(typed, length, stroke);
    if (!typed.isEmpty() && Zero(length)) {
      SetFieldText(F, lastVal);
      ShowNote(F, DlgText(QStringLiteral("ShockLengthUnreadable")).arg(typed));
      return;
    }
  }
  // The texts are compared before and after the links have run, so the note reports what really
  // changed. Choosing "230x65" beside a travel of 150 and a blank stroke reports the travel as
  // emptied and the stroke as set.
  std::array<QString, kParamFieldCount> before;
  for (int f = 0; f < kParamFieldCount; ++f) before[static_cast<size_t>(f)] = FieldText(TParamField(f));
  ApplyFieldLinks(F);
  QStringList emptied;
  QStringList set;
  for (int f = 0; f < kParamFieldCount; ++f) {
    const QString now = FieldText(TParamField(f));
    const QString& was = before[static_cast<size_t>(f)];
    if (f == F || now == was) continue;
    (now.isEmpty() ? emptied : set) << FieldCaption(TParamField(f));
  }
  QStringList told;
  if (!emptied.isEmpty())
    told << DlgText(QStringLiteral("FieldsEmptiedBy"))
                .arg(FieldCaption(F), emptied.join(QStringLiteral(", ")));
  if (!set.isEmpty())
    told << DlgText(QStringLiteral("FieldsSetBy")).arg(FieldCaption(F), set.join(QStringLiteral(", ")));
  // Refresh works out the one of travel and stroke that was emptied.
  const bool pair = (F == pfRTravel || F == pfShockStroke || F == pfShockLength) &&
                    bRefreshGeo->isVisible() &&
                    (FieldText(pfRTravel).isEmpty() != FieldText(pfShockStroke).isEmpty());
  if (!emptied.isEmpty() && pair) told << DlgText(QStringLiteral("RefreshFillsIt"));
  if (!told.isEmpty()) ShowNote(F, told.join(QLatin1Char(' ')));
}

void TParamsPage::ApplyFieldLinks(TParamField F) {
  // A zero length is turned into a blank first, so it counts as no entry and does not empty the
  // linked fields.
  if (EmptiedWhenZero(F) && Edit(F) && !FieldText(F).isEmpty() && Zero(Edit(F)->Value()))
    SetFieldText(F, QString());
  const QString text = FieldText(F);
  // Passing through a field without changing it must not empty its partners.
  if (!text.isEmpty() && text != lastVal) {
    if (const TParamLink* link = ParamLinkOf(F)) {
      for (int i = 0; i < link->Count; ++i) SetFieldText(link->Emptied[static_cast<size_t>(i)], QString());
      if (link->Note) lbRefreshNote->show();
    }
    if (F == pfSTOffset && !FieldText(pfTTL).isEmpty()) {
      // The top tube is measured to the seat tube: moving the tube forward shortens it.
      double old = 0.0;
      TryStrToLength(lastVal, old);
      Edit(pfTTL)->SetValue(Edit(pfTTL)->Value() - (Edit(pfSTOffset)->Value() - old));
    }
  }
  // Stands outside the test for a change, so it runs on each leaving of the shock field. An entry
  // like "230x65" is replaced by its length, so a later leaving finds no stroke and does not clear
  // the travel again.
  if (F == pfShockLength) {
    double length = 0.0;
    double stroke = 0.0;
    ReadShockEntry(text, length, stroke);
    if (!Zero(length)) SetLength(pfShockLength, length);
    if (!Zero(stroke)) {
      Edit(pfShockStroke)->SetValue(stroke);
      Edit(pfRTravel)->clear();
    }
  }
  // The new text becomes the base for comparison, so a second exit, as when Refresh finishes the
  // field and the focus then leaves it, does not run the links twice.
  lastVal = FieldText(F);
}

bool TParamsPage::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) {
    for (int i = 0; i < kParamFieldCount; ++i) {
      if (Control(TParamField(i)) != Watched || IsBox(TParamField(i))) continue;
      if (Event->type() == QEvent::FocusIn)
        SizeEditEnter(TParamField(i));
      else
        SizeEditExit(TParamField(i));
    }
  }
  // The event is passed on after the bookkeeping, so the control still handles its focus as usual.
  return QWidget::eventFilter(Watched, Event);
}

void TParamsPage::CreateHelperBike() {
  auto bike = std::make_unique<TFrameCalculator>();
  bike->AbsVertical = false;
  bike->LoadPostProcess();
  // The helper is installed before the page is read and applied, because the apply below goes
  // through fHelper. Reading without the check means that a page with blanks still yields a bike.
  SetHelper(std::move(bike), true);
  QString unused;
  ReadParamsPage(false, unused);
  fHelper->ApplyParams(BikeParams, {}, BBMoveOf(fHelperFromTemplate));
}

// Takes ownership of the bike and destroys the former helper; null leaves the page without one,
// and a refresh then ends after reading the fields.
void TParamsPage::SetHelper(std::unique_ptr<TFrameCalculator> Bike, bool FromTemplate) {
  fHelperFromTemplate = FromTemplate;
  fHelper = std::move(Bike);
  if (!fHelper) return;
  fHelper->AbsVertical = false;
  // Must be on before a refresh, which writes the moved points into OPoints().
  fHelper->UseOPointsCopy(true);
}
