/*
 * Runs the picture menu of a project window and turns its clicks into changes of the bike's
 * picture list. The selection lives in the pictures' own Selected flags, which the menu, the
 * ordering and deleting commands and the properties dialog all read. Changes to the list go
 * through Change and so through the window's undo; selecting and showing or hiding pictures only
 * redraw. Adding a picture selects it and then opens its properties through a delayed action,
 * without a second undo step.
 */
#include "projectwindow/project_images.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <cmath>
#include <utility>

#include "appframe/message_dialogs.h"
#include "appframe/value_grid_form.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/bitmap32_load.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/str_util.h"
#include "projectwindow/project_window.h"

namespace {

// Falls back to Default while no language handler exists.
QString Text(const QString& Key, const QString& Default) {
  const TLanguageHandler* lh = GetLanguageHandler();
  return lh ? lh->GetString(Key, Default) : Default;
}

// Plain decimal notation with six places, so 12.5 becomes "12.500000" and no exponent ever enters
// a declaration.
QString F(double v) {
  return QString::asprintf("%f", v);
}

// A name inside a declaration cannot hold the characters that end its parts; the dialog shows the
// real name, set after the declaration.
QString DeclarableName(QString s, QChar UnderscoreAs) {
  // With '~' for the underscore, "Seat_Stay[L]" becomes "Seat~Stay L ", which no longer holds a
  // character that would split the list.
  s.replace(QChar('_'), UnderscoreAs);
  for (QChar c : {QChar(')'), QChar('['), QChar(']'), QChar(':')}) s.replace(c, QChar(' '));
  return s;
}

// Attachment ids beside the bike's own element indexes; the chosen id ends up in the picture's
// Attach. The captions use '~' because '_' separates the entries of the list.
const struct {
  const char* caption;
  int id;
} kFixedElements[] = {{"Shock~/~Fixed", 109}, {"Shock~/~Move2", 110}, {"Fork~Tubes", 111},
                      {"Fork~Casing", 112},   {"Fork~Crown", 113},    {"Crank", 102},
                      {"Rear~Wheel", 100},    {"Front~Wheel", 101}};

}  // namespace

// The window becomes the QObject parent and deletes this object; the object name is what Of
// searches for, so the two must agree.
TProjectImages::TProjectImages(TProjectWindow& W) : QObject(&W), fWnd(W) {
  setObjectName(QStringLiteral("ProjectImages"));
}

// Searches direct children only, so an object belonging to a nested window is not mistaken for
// this window's own.
TProjectImages& TProjectImages::Of(TProjectWindow& W) {
  if (auto* p = W.findChild<TProjectImages*>(QStringLiteral("ProjectImages"), Qt::FindDirectChildrenOnly))
    return *p;
  return *new TProjectImages(W);
}

QMenu* TProjectImages::Menu() {
  if (fMenu) return fMenu;
  fMenu = new QMenu(&fWnd);
  fMenu->setObjectName(QStringLiteral("pmImages"));
  // Actions start without text and are known by object name: LoadCaptions and pmImagesPopup look
  // them up by it, so renaming one here means renaming it there.
  const auto add = [this](const char* name, void (TProjectImages::*slot)()) {
    QAction* a = fMenu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("mnImageAdd", &TProjectImages::mnImageAddClick);
  QMenu* select = fMenu->addMenu(QString());
  select->setObjectName(QStringLiteral("mnImageSelect"));
  select->menuAction()->setObjectName(QStringLiteral("mnImageSelect"));
  QAction* display = add("mnImagesDisplay", &TProjectImages::mnImagesDisplayClick);
  display->setText(QStringLiteral("Display Images"));
  display->setCheckable(true);
  fMenu->addSeparator();
  add("mnImageBringtoFront", &TProjectImages::mnImageBringtoFrontClick);
  add("mnImageSendtoBack", &TProjectImages::mnImageSendtoBackClick)->setText(QStringLiteral("Send to Back"));
  add("mnImageDelete", &TProjectImages::mnImageDeleteClick);
  fMenu->addSeparator();
  QAction* props = fMenu->addAction(QString());
  props->setObjectName(QStringLiteral("mnImageProperties"));
  connect(props, &QAction::triggered, this, [this] { mnImagePropertiesClick(true); });
  // Works only after fMenu is set and the actions are named, since it returns at once without a
  // menu.
  LoadCaptions();
  connect(fMenu, &QMenu::aboutToShow, this, &TProjectImages::pmImagesPopup);
  return fMenu;
}

void TProjectImages::LoadCaptions() {
  if (!fMenu) return;
  const auto caption = [this](const char* name, const QString& text) {
    if (auto* a = fMenu->findChild<QAction*>(QLatin1String(name))) a->setText(text);
  };
  caption("mnImageAdd", Text(QStringLiteral("Add"), QStringLiteral("Add")) + QStringLiteral("..."));
  if (auto* select = fMenu->findChild<QMenu*>(QStringLiteral("mnImageSelect")))
    select->setTitle(Text(QStringLiteral("Select"), QStringLiteral("Select")));
  caption("mnImageDelete", Text(QStringLiteral("Delete"), QStringLiteral("Delete")));
  caption("mnImageBringtoFront", Text(QStringLiteral("BringToFront"), QStringLiteral("Bring to Front")));
  caption("mnImageProperties", Text(QStringLiteral("Properties"), QStringLiteral("Properties")));
}

// Rebuilds the Select submenu from the bike at each opening, so its entries and the indexes they
// carry match the current picture list.
void TProjectImages::pmImagesPopup() {
  QMenu* menu = Menu();
  const TFrameCalculator* bike = fWnd.Bike();
  const int count = bike ? static_cast<int>(bike->Images.size()) : 0;
  auto* select = menu->findChild<QMenu*>(QStringLiteral("mnImageSelect"));
  select->clear();
  for (int i = 0; i < count; ++i) {
    QAction* a = select->addAction(QFileInfo(bike->Images[size_t(i)].FileName).fileName());
    a->setCheckable(true);
    a->setChecked(bike->Images[size_t(i)].Selected);
    // The index is captured by value; mnImageSelectClick checks it against the list again before
    // using it.
    connect(a, &QAction::triggered, this, [this, i] { mnImageSelectClick(i); });
  }
  select->menuAction()->setEnabled(count > 0);
  const bool any = AnySelected();
  for (const char* name : {"mnImageDelete", "mnImageProperties", "mnImageBringtoFront", "mnImageSendtoBack"})
    if (auto* a = menu->findChild<QAction*>(QLatin1String(name))) a->setEnabled(any);
  if (auto* a = menu->findChild<QAction*>(QStringLiteral("mnImagesDisplay")))
    a->setChecked(fWnd.View().Settings().ImagesDisplay);
  fWnd.PreparePopupMenu(menu);
}

// True also implies that a bike exists, which the order and delete handlers rely on when they
// dereference Bike().
bool TProjectImages::AnySelected() const {
  const TFrameCalculator* bike = fWnd.Bike();
  if (!bike) return false;
  for (const TFrameCalcImage& i : bike->Images)
    if (i.Selected) return true;
  return false;
}

void TProjectImages::Change(const std::function<void()>& Proc) {
  fWnd.UpdateWithUndo(0, Proc, false);
}

void TProjectImages::mnImageAddClick() {
  // A set AskImageFileName replaces the file dialog completely.
  const QString name =
      AskImageFileName
          ? AskImageFileName()
          : QFileDialog::getOpenFileName(&fWnd, QString(), GlobalSettings().ImageDir,
                                         QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
  if (!name.isEmpty()) AddImageToProject(name);
}

void TProjectImages::AddImageToProject(const QString& FileName) {
  TFrameCalculator* bike = fWnd.Bike();
  if (!bike) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString reason;
  std::unique_ptr<TBitmap32Ex> bm = LoadImageAsBitmap32(FileName, true, &reason);
  // Restored before the result is examined, so the error dialog does not appear under a wait
  // cursor.
  QApplication::restoreOverrideCursor();
  if (!bm) {
    // A picture, not a bike: the message names the kind of file and why it was refused.
    GetLogger()->Log(llError,
                     QStringLiteral("Picture not loaded: ") + FileName + QStringLiteral(": ") + reason);
    ShowErrorDlg(FileErrorText(Text(QStringLiteral("PictureLoadError"),
                                    QStringLiteral("The picture \"%s\" could not be loaded: %s.")),
                               QFileInfo(FileName).fileName(), reason));
    return;
  }
  auto image = std::make_unique<QImage>(*bm);
  // The path is stored as a text entry inside the picture and must be set before ImageAdd takes
  // the image over.
  image->setText(QString::fromLatin1(TFrameCalculator::kImageFileNameKey), FileName);
  fWnd.View().Settings().ImagesDisplay = true;
  int index = -1;
  Change([&] {
    GlobalSettings().ImageDir = QFileInfo(FileName).absolutePath() + '/';
    index = bike->ImageAdd(std::move(image), 0);
    // A negative index means that no picture was added, so the existing selection stays and no
    // properties dialog follows.
    if (index < 0) return;
    // For index 3, pictures 0 to 2 lose their selection and 3 gains it; the properties dialog
    // opened next finds its picture by this flag.
    for (int i = 0; i < index; ++i) bike->Images[size_t(i)].Selected = false;
    bike->Images[size_t(index)].Selected = true;
  });
  if (index < 0) return;
  fWnd.AddDelayedAction(
      QStringLiteral("ImageProperties"),
      [this] {
        // The window may have become invalid by the time the delayed action runs. False is passed
        // because the add has already made the undo step.
        if (fWnd.ValidWindow()) mnImagePropertiesClick(false);
      },
      0);
}

// Builds "name:id" entries separated by '_'. An element "Chain_Stay" at index 3 gives
// "_Chain~Stay:3"; ids 106 and 107 appear only with a floating brake, and the fixed entries appear
// even without a bike.
QString TProjectImages::ElementListText() const {
  QString s = QStringLiteral("wallpaper:-2_background:-1_");
  if (const TFrameCalculator* bike = fWnd.Bike()) {
    for (int e = 0; e < bike->ElemCount(); ++e)
      s += '_' + QStringLiteral("%1:%2").arg(DeclarableName(bike->GetElementName(e, false), '~')).arg(e);
    // The floating brake's parts, as the outline types list them.
    if (bike->FloaterBrake)
      for (const auto& [key, id] : {std::pair{"FBCaliper", 106}, std::pair{"FBRod", 107}})
        s += '_' + QStringLiteral("%1:%2")
                       .arg(DeclarableName(Text(QString::fromLatin1(key), QString::fromLatin1(key)), '~'))
                       .arg(id);
  }
  for (const auto& f : kFixedElements) s += QStringLiteral("_%1:%2").arg(QLatin1String(f.caption)).arg(f.id);
  return s;
}

void TProjectImages::mnImagePropertiesClick(bool Undoable) {
  TFrameCalculator* bike = fWnd.Bike();
  if (!bike) return;
  const QString elements = ElementListText();
  for (size_t n = 0; n < bike->Images.size(); ++n) {
    if (!bike->Images[n].Selected) continue;
    const TFrameCalcImage& img = bike->Images[n];
    // The multi-argument arg() fills all places in one pass, so a file name that contains "%1" is
    // not expanded again.
    const QString descr =
        QStringLiteral(
            "[Element:L(%1_%2)][Name:s(%3)][Size_X:M(%4_5_5000)][Size_Y:M(%5_5_5000)][KeepProportions:B(%6)]"
            "[Rotation:F(%7_-359_359)][Position_X:M(%8_-10000_10000)][Position_Y:M(%9_-10000_10000)]")
            .arg(QString::number(img.Attach), elements, DeclarableName(img.FileName, ' '), F(img.Size[0]),
                 F(img.Size[1]), ImagesKeepAspect ? QStringLiteral("1") : QStringLiteral("0"), F(-img.Rot),
                 F(img.Pos[0]), F(img.Pos[1]));
    auto dialog = NewValueGridForm(&fWnd);
    dialog->ProcessDescr(Text(QStringLiteral("Properties"), QStringLiteral("Properties")), descr, QString(),
                         nullptr, QString());
    dialog->Values().SetOption(QStringLiteral("name"), img.FileName);
    dialog->FillGrid();
    // Must be set before Execute, because ImageFieldChanged scales with it while the dialog is
    // open. A 400 x 200 picture gives 2; a height near zero gives 0, which switches the scaling
    // off.
    CurrentImageAspect = std::fabs(img.Size[1]) < 1e-9 ? 0 : img.Size[0] / img.Size[1];
    const int result = dialog->Execute([this](TValueGridForm& S, const QString& K, const QString& O,
                                              const QString& N) { ImageFieldChanged(S, K, O, N); });
    // Cancelling skips this picture only; the dialog for the next selected one still opens.
    if (result != 1) continue;
    const TOptionsHandler& v = dialog->Values();
    const auto apply = [&, n] {
      TFrameCalcImage& target = bike->Images[n];
      target.Attach = v.GetOptionInt(QStringLiteral("element"));
      target.Size[0] = v.GetOptionFloat(QStringLiteral("size_x"));
      target.Size[1] = v.GetOptionFloat(QStringLiteral("size_y"));
      // The dialog shows the rotation with the opposite sign: 30 entered there is stored as -30
      // and shown as 30 again.
      target.Rot = -v.GetOptionFloat(QStringLiteral("rotation"));
      target.Pos[0] = v.GetOptionFloat(QStringLiteral("position_x"));
      target.Pos[1] = v.GetOptionFloat(QStringLiteral("position_y"));
    };
    if (Undoable) {
      Change(apply);
    } else {
      // Without Change nothing else refreshes the window here, so the controls and the drawing are
      // updated by hand.
      apply();
      fWnd.UpdateControls();
      fWnd.DrawQuivert(false);
    }
    // Taken over only after OK, and before the next picture, whose dialog then starts with this
    // choice.
    ImagesKeepAspect = v.GetOptionBool(QStringLiteral("keepproportions"));
  }
}

// Called by the dialog after a field was edited. The grid is stored first so that the calculations
// see the new number, then dependent fields are changed in the values and FillGrid shows them.
void TProjectImages::ImageFieldChanged(TValueGridForm& Sender, const QString& Key, const QString& OldValue,
                                       const QString& NewValue) {
  Sender.StoreValues();
  TOptionsHandler& v = Sender.Values();
  const auto number = [](double x) { return QString::number(x, 'g', 12); };
  if (Key == QLatin1String("element")) {
    // The position is relative to the element.
    v.SetOption(QStringLiteral("position_x"), QStringLiteral("0"));
    v.SetOption(QStringLiteral("position_y"), QStringLiteral("0"));
    Sender.FillGrid();
  } else if (Key == QLatin1String("keepproportions")) {
    // Only switching from off to on takes the ratio from the sizes now entered; with a height near
    // zero the previous ratio stays.
    const double y = v.GetOptionFloat(QStringLiteral("size_y"));
    if (!StrToBoolTolerant(OldValue) && StrToBoolTolerant(NewValue) && std::fabs(y) >= 1e-9)
      CurrentImageAspect = v.GetOptionFloat(QStringLiteral("size_x")) / y;
  } else if (v.GetOptionBool(QStringLiteral("keepproportions")) && std::fabs(CurrentImageAspect) >= 1e-9) {
    // With a ratio of 2, a size_x of 300 sets size_y to 150, and a size_y of 150 sets size_x to
    // 300. Results below 1 are raised to 1, so a size_x of 1 gives 1 and not 0.5.
    if (Key == QLatin1String("size_x"))
      v.SetOption(QStringLiteral("size_y"),
                  number(std::max(v.GetOptionFloat(QStringLiteral("size_x")) / CurrentImageAspect, 1.0)));
    else if (Key == QLatin1String("size_y"))
      v.SetOption(QStringLiteral("size_x"),
                  number(std::max(v.GetOptionFloat(QStringLiteral("size_y")) * CurrentImageAspect, 1.0)));
    Sender.FillGrid();
  }
  Sender.EditIDNow(Key);
}

// Selects exactly one picture, and an index outside the list changes nothing. The flags are set
// directly and not through Change, so selecting makes no undo step.
void TProjectImages::mnImageSelectClick(int Index) {
  TFrameCalculator* bike = fWnd.Bike();
  if (!bike || Index < 0 || Index >= static_cast<int>(bike->Images.size())) return;
  for (TFrameCalcImage& i : bike->Images) i.Selected = false;
  bike->Images[size_t(Index)].Selected = true;
  fWnd.DrawQuivert(false);
}

void TProjectImages::mnImagesDisplayClick() {
  // Flips the setting itself and ignores the action's check mark, which pmImagesPopup sets from
  // the setting at the next opening.
  fWnd.View().Settings().ImagesDisplay = !fWnd.View().Settings().ImagesDisplay;
  fWnd.DrawQuivert(false);
}

void TProjectImages::mnImageBringtoFrontClick() {
  // Returning before Change keeps a click without a selection from making an undo step.
  if (!AnySelected()) return;
  Change([this] { fWnd.Bike()->ImageBringToFrontSelected(); });
}

void TProjectImages::mnImageSendtoBackClick() {
  if (!AnySelected()) return;
  Change([this] { fWnd.Bike()->ImageSendToBackSelected(); });
}

void TProjectImages::mnImageDeleteClick() {
  if (!AnySelected()) return;
  // The bike is fetched when the change runs, inside the undo step, and is not held from before
  // it.
  Change([this] { fWnd.Bike()->ImageDeleteSelected(); });
}
