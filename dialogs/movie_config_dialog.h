#pragma once
// The movie settings dialog: format, sub-format, bit rate and whether the frame files are deleted,
// for one movie maker.

#include <QStringList>
#include <QUrl>
#include <functional>

#include "appframe/base_form.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TLabeledTrackbar;
class TMovieMaker;

class TMovieConfigDialog1 : public TBaseForm {
 public:
  explicit TMovieConfigDialog1(QWidget* parent = nullptr);

  TMovieMaker* MovieMaker() const { return fMM; }
  void SetMovieMaker(TMovieMaker* m) { fMM = m; }
  // The step the bit rate snaps to around v.
  static int BitRateStep(int v);
  // The user guide's section on movies: "doc/index.htm#movie" of the program folder.
  static QUrl HelpUrl(const QString& ProgramFolder);
  // Opens the help page and the frame folder; the desktop by default, a recorder in tests.
  std::function<void(const QUrl&)> OpenUrl;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void Refresh();
  void BitRateTracked();
  void PresetChosen(int index);
  // Value as the list's first entry before the presets, inserted or replaced; empty takes the entry
  // out. The text stays as it is for an empty Value.
  void SetValueEntry(const QString& Value);
  void BitRateTyped(const QString& text);

  TMovieMaker* fMM = nullptr;
  QStringList fPresets;
  QListWidget* fFormat1 = nullptr;
  QListWidget* fFormat2 = nullptr;
  QComboBox* fBitrate = nullptr;
  TLabeledTrackbar* fBitRateBar = nullptr;
  QCheckBox* fDelTmp = nullptr;
  bool fRefreshing = false;
};
