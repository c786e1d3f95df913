#include "appframe/value_grid_form.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "appframe/message_dialogs.h"
#include "drawing/bitmap_lib.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"

namespace {

QString Text(const char* Key, const char* Default) {
  const TLanguageHandler* lh = GetLanguageHandler();
  return lh ? lh->GetString(QString::fromLatin1(Key), QString::fromLatin1(Default))
            : QString::fromLatin1(Default);
}

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The icon archive's picture Name as B's glyph, Size pixels high, with its greyed form for a
// disabled button; B keeps its caption alone when the archive lacks the picture.
void SetIconGlyph(QPushButton* B, const QString& Name, int Size) {
  std::unique_ptr<TBitmapEx> bitmap;
  try {
    bitmap = GetLibIcon(Name, 0, 0, -1, false);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("ValueGridForm icon ") + Name);
  }
  if (!bitmap) return;
  const TButtonGlyph glyph = MakeButtonGlyph(*bitmap, Size, true, -1, true);
  QIcon icon(QPixmap::fromImage(glyph.Normal));
  if (!glyph.Disabled.isNull()) icon.addPixmap(QPixmap::fromImage(glyph.Disabled), QIcon::Disabled);
  B->setIcon(icon);
  B->setIconSize(glyph.Normal.size());
}

}  // namespace

TValueGridForm::TValueGridForm(QWidget* Owner) : TBaseForm(Owner) {
  setObjectName(QStringLiteral("ValueGridForm"));
  setWindowTitle(Text("Options", "Options"));
  setMinimumSize(283, 148);
  resize(382, 199);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fGrid = new TOptionsHandlerGrid(this);
  fGrid->Grid()->verticalHeader()->setDefaultSectionSize(21);
  layout->addWidget(fGrid->Grid(), 1);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  fButtons = new QHBoxLayout(panel);
  fButtons->setContentsMargins(4, 4, 4, 4);
  fButtons->addStretch(1);
  bOk = new QPushButton(Text("OK", "OK"), panel);
  bOk->setObjectName(QStringLiteral("bOk"));
  bOk->setDefault(true);
  bCancel = new QPushButton(Text("Cancel", "Cancel"), panel);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  fButtons->addWidget(bOk);
  fButtons->addWidget(bCancel);
  layout->addWidget(panel);
  connect(bOk, &QPushButton::clicked, this, &TValueGridForm::OkClick);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  fGrid->OnFieldChanged = [this](const QString& Key, const QString& OldValue, const QString& NewValue) {
    if (fOnFieldChanged) fOnFieldChanged(*this, Key, OldValue, NewValue);
  };
}

TValueGridForm::~TValueGridForm() {
  qApp->removeEventFilter(this);
}

std::unique_ptr<TValueGridForm> NewValueGridForm(QWidget* Owner) {
  GetLogger()->Log(llDebug, QStringLiteral("Form create ValueGridForm"));
  auto form = std::make_unique<TValueGridForm>(Owner);
  GetLogger()->Log(llDebug, QStringLiteral("Form created ValueGridForm"));
  return form;
}

void TValueGridForm::ProcessDescr(const QString& WinCaption, const QString& s, const QString& Rules,
                                  TRegistryIniFile* R, const QString& RegKey) {
  setWindowTitle(WinCaption.isEmpty() ? Text("Settings", "Settings") : WinCaption);
  fGrid->ProcessKeyString(Text("Settings", "Settings"), s, true);
  Values().SetValidRules(Rules);
  if (R) {
    Values().LoadFromRegistry(*R, RegKey, true, true, false);
    fGrid->FillGrid();
  }
  fGrid->SetDefaultRowHeight();
  FitSize();
}

void TValueGridForm::FitSize() {
  // Every row of the grid without a scroll bar, and the rest of the form as its layout lays it out
  // (the button row at its pictures' height, spacing and margins at the form's DPI).
  const TAdvGridEdit* grid = fGrid->Grid();
  const QHeaderView* top = grid->horizontalHeader();
  const int rows = grid->verticalHeader()->length() + (top->isHidden() ? 0 : top->sizeHint().height()) +
                   2 * grid->frameWidth();
  QLayout* form = layout();
  form->invalidate();
  int h = form->totalSizeHint().height() - form->itemAt(0)->sizeHint().height() + rows;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) h = std::min(h, screen->availableGeometry().height() - 40);
  // Never below what the grid and the buttons need at the form's DPI: the least size set at
  // creation keeps the layout from raising it.
  resize(width(), std::max({h, minimumHeight(), form->totalMinimumSize().height()}));
}

int TValueGridForm::Execute(TFieldChangedEvent aOnFieldChanged, TValidateEvent aOnValidate) {
  fOnFieldChanged = std::move(aOnFieldChanged);
  fOnValidate = std::move(aOnValidate);
  const int r = exec();
  fOnFieldChanged = nullptr;
  return r == QDialog::Accepted ? 1 : 2;
}

void TValueGridForm::StoreFieldsAndSaveValuesToRegistry(TRegistryIniFile& R, const QString& RegKey) {
  StoreValues();
  SaveValuesToRegistry(R, RegKey);
}

void TValueGridForm::EditIDNow(const QString& Key) {
  if (bOk->hasFocus() || bCancel->hasFocus()) return;
  fGrid->EditIDNow(Key);
}

QPushButton* TValueGridForm::AddButton(const QString& aCaption, const QString& aImageFile,
                                       std::function<void()> aOnClick) {
  auto* b = new QPushButton(aCaption, bOk->parentWidget());
  b->setAutoDefault(false);
  b->setMinimumSize(bOk->minimumSize());
  b->setMaximumSize(bOk->maximumSize());
  b->setSizePolicy(bOk->sizePolicy());
  fButtons->insertWidget(1, b);
  if (!aImageFile.isEmpty()) {
    // Before the dialog shows, its monitor's resolution is not applied to the buttons yet.
    const int size = bOk->sizeHint().height() * 3 / 4;
    SetIconGlyph(b, aImageFile, isVisible() ? size : ScaleToCurrentMonitorDPI(size));
  }
  connect(b, &QPushButton::clicked, this, [f = std::move(aOnClick)] {
    if (f) f();
  });
  return b;
}

void TValueGridForm::SetButtonWidth(int Pct) {
  if (Pct == 100) return;
  for (QPushButton* b : bOk->parentWidget()->findChildren<QPushButton*>())
    b->setFixedWidth(b->sizeHint().width() * Pct / 100);
}

void TValueGridForm::OkClick() {
  QString errors;
  try {
    if (fGrid->Valid(true)) {
      if (!fOnValidate || fOnValidate(*this)) done(QDialog::Accepted);
      return;
    }
    errors =
        Text("Correctvalues", "Please correct these values") + QStringLiteral(" :\r") + fGrid->ErrorMsg();
  } catch (const Exception& e) {
    // A rule that cannot be checked is the caller's fault; the user keeps the dialog and the values.
    GetLogger()->Log(e, QStringLiteral("ValueGridForm OK"));
    errors = e.Message();
  }
  ShowErrorDlg(QString(errors).replace('\r', '\n'));
}

void TValueGridForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  fLastKey = 0;
  bOk->setText(Text("OK", "OK"));
  bCancel->setText(Text("Cancel", "Cancel"));
  // The pictures grow with the form's DPI, not with the height the row happens to give OK.
  const int glyph = ScaleToCurrentFormDPI(16);
  SetIconGlyph(bOk, QStringLiteral("ok"), glyph);
  SetIconGlyph(bCancel, QStringLiteral("cancel"), glyph);
  // The buttons of the row share OK's bounds, with or without a picture.
  int height = 0;
  const QList<QPushButton*> row = bOk->parentWidget()->findChildren<QPushButton*>();
  for (const QPushButton* b : row) height = std::max(height, b->sizeHint().height());
  for (QPushButton* b : row) b->setMinimumHeight(height);
  // Keys reach the dialog before the grid's editor handles them.
  qApp->installEventFilter(this);
  QTimer::singleShot(0, this, [this] {
    const int w = fGrid->Grid()->viewport()->width();
    fGrid->Grid()->setColumnWidth(0, w * 6 / 10 - 1);
    fGrid->Grid()->setColumnWidth(1, w * 4 / 10 - 1);
    fGrid->Grid()->EditNow(1, 0);
    fGrid->SetDefaultRowHeight();
    FitSize();
  });
}

void TValueGridForm::hideEvent(QHideEvent* e) {
  qApp->removeEventFilter(this);
  TBaseForm::hideEvent(e);
}

bool TValueGridForm::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return TBaseForm::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  QWidget* editor = fGrid->Grid()->Editor();
  auto* w = qobject_cast<QWidget*>(o);
  const int lastKey = fLastKey;
  if (w && w->window() == this) fLastKey = k->key();
  if (!editor || !w || !(w == editor || editor->isAncestorOf(w))) return false;
  if (k->modifiers() & ~Qt::KeypadModifier || QApplication::mouseButtons() != Qt::NoButton) return false;
  // Escape is the Cancel button's also while a field is being edited, not only the editor's.
  if (k->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  if (IsEnter(k->key())) {
    if (IsEnter(lastKey)) {
      fLastKey = 0;
      OkClick();
    } else {
      // The last field has no row below to move to, so the value is committed here: an OK that
      // follows would otherwise lose it.
      emit fGrid->Grid()->itemDelegate()->commitData(editor);
      fGrid->Grid()->CursorDown();
    }
    return true;
  }
  if (k->key() == Qt::Key_Down) {
    fGrid->Grid()->CursorDown();
    return true;
  }
  if (k->key() == Qt::Key_Up) {
    fGrid->Grid()->CursorUp();
    return true;
  }
  return false;
}
