#pragma once
// The background pictures of a project window: the images menu (add, select, display, order,
// delete, properties) and the properties dialog built on the value-grid dialog. Every change of
// the bike's pictures is one undo step; a failed load or a cancelled dialog makes none. One object
// per window, made on first use as the window's child.

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class TProjectWindow;
class TValueGridForm;

class TProjectImages : public QObject {
  Q_OBJECT

 public:
  // The window's object, made when it has none.
  static TProjectImages& Of(TProjectWindow& W);

  // Kept in the window-settings line.
  bool ImagesKeepAspect = false;
  // Size x / size y of the picture whose properties are open; 0 for a height of 0.
  double CurrentImageAspect = 0;
  // The file dialog of "Add..."; tests answer it. An empty name is a cancelled dialog.
  std::function<QString()> AskImageFileName;

  // The images menu ("pmImages"), prepared each time it opens.
  QMenu* Menu();
  void pmImagesPopup();
  // The menu's texts in the current language ("Display Images" and "Send to Back" keep theirs).
  void LoadCaptions();

  void mnImageAddClick();
  // Adds a picture file attached to element 0 and opens its properties; a file that does not load
  // is reported and nothing changes.
  void AddImageToProject(const QString& FileName);
  // One properties dialog per selected picture, in list order. Undoable false: right after an
  // add, which made the undo step already.
  void mnImagePropertiesClick(bool Undoable);
  void ImageFieldChanged(TValueGridForm& Sender, const QString& Key, const QString& OldValue,
                         const QString& NewValue);
  void mnImageSelectClick(int Index);
  void mnImagesDisplayClick();
  void mnImageBringtoFrontClick();
  void mnImageSendtoBackClick();
  void mnImageDeleteClick();

  // The element list of the properties dialog ("wallpaper:-2_background:-1_..._Front~Wheel:101").
  QString ElementListText() const;

 private:
  explicit TProjectImages(TProjectWindow& W);
  bool AnySelected() const;
  void Change(const std::function<void()>& Proc);

  TProjectWindow& fWnd;
  QMenu* fMenu = nullptr;
};
