/*
 * Shows the settings of one movie maker and writes the user's choices back to it. SetMovieMaker
 * has to run before the dialog is shown, because showing it fills the controls through Refresh,
 * which does nothing without a movie maker. A chosen format or sub-format goes to the movie maker
 * at once, and Refresh then reads back what depends on it. The bit rate can be picked, typed or
 * dragged; these routes meet in the trackbar position, which done stores on OK. While code moves
 * the controls, fRefreshing keeps their handlers from taking the change for user input.
 */
#include "dialogs/movie_config_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "appframe/labeled_trackbar.h"
#include "appframe/message_dialogs.h"
#include "dialogs/drop_down_combo_box.h"
#include "dialogs/movie_maker.h"
#include "foundation/folders.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"

namespace {

QString Tr(const QString& key, const QString& def) {
  return GetLanguageHandler() ? GetLanguageHandler()->GetString(key, def) : def;
}

// "Good1 (4096)": the translation of "movieQualityGood1", a blank and the number in brackets.
QString PresetText(const QString& design) {
  const QString word = design.section(u' ', 0, 0);
  static const QHash<QString, QString> kKeys = {
      {QStringLiteral("Good1"), QStringLiteral("movieQualityGood1")},
      {QStringLiteral("Good2"), QStringLiteral("movieQualityGood2")},
      {QStringLiteral("Internet1"), QStringLiteral("movieQualityInternet1")},
      {QStringLiteral("Internet2"), QStringLiteral("movieQualityInternet2")}};
  // A word without an entry in the table serves as its own key and default text, so a new preset
  // still gets a readable label.
  return Tr(kKeys.value(word, word), word) + u' ' + design.section(u' ', 1);
}

// The number after the last "(" up to a blank or ")"; 0 when there is none.
int PresetNumber(const QString& text) {
  // Searching from the end lets a translated word hold brackets of its own: "High (HD) (1024)"
  // still gives 1024.
  const qsizetype open = text.lastIndexOf(u'(');
  if (open < 0) return 0;
  QString n = text.mid(open + 1);
  n = n.section(QRegularExpression(QStringLiteral("[ )]")), 0, 0);
  bool ok = false;
  const int v = n.toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

TMovieConfigDialog1::TMovieConfigDialog1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("MovieConfigDialog1"));
  setWindowTitle(Tr(QStringLiteral("MovieCompressOptions"), QStringLiteral("Movie compression settings")));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Tr(QStringLiteral("Format"), QStringLiteral("Format")), this), 0, 0);
  fFormat1 = new QListWidget(this);
  fFormat1->setObjectName(QStringLiteral("lbFormat1"));
  // The row number is cast straight to TMovieFormat and back, so this order must match the enum's
  // values.
  for (const char* f : {"MP4", "AVI", "GIF", "MOV"})
    fFormat1->addItem(Tr(QString::fromLatin1(f), QString::fromLatin1(f)));
  fFormat2 = new QListWidget(this);
  fFormat2->setObjectName(QStringLiteral("lbFormat2"));
  grid->addWidget(fFormat1, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral(">"), this), 1, 1);
  grid->addWidget(fFormat2, 1, 2);
  grid->addWidget(new QLabel(Tr(QStringLiteral("lbBitRate"), QStringLiteral("Quality (kBits/sec)")), this), 2,
                  0);
  auto* bitrate = new TDropDownComboBox(this);
  fBitrate = bitrate;
  fBitrate->setObjectName(QStringLiteral("cbBitrate"));
  fBitrate->setEditable(true);
  // The size of fPresets later tells SetValueEntry whether the list holds an extra entry, so the
  // box must be filled with exactly these texts.
  for (const char* p : {"Good1 (4096)", "Good2 (1024)", "Internet1 (512)", "Internet2 (128)"})
    fPresets << PresetText(QString::fromLatin1(p));
  fBitrate->addItems(fPresets);
  grid->addWidget(fBitrate, 2, 2);
  fBitRateBar = new TLabeledTrackbar(this);
  fBitRateBar->setObjectName(QStringLiteral("ltbBitRate"));
  fBitRateBar->SetLabelPosition(tlpRight);
  fBitRateBar->SetLabelWidth(0);
  // 64 to 16384 spans eight doublings. On a linear bar 128 would lie only about 0.4% from the left
  // end, leaving no room to choose low rates.
  fBitRateBar->SetLogarithmic(true);
  fBitRateBar->SetMin(64);
  fBitRateBar->SetMax(16384);
  fBitRateBar->SetPrecision(0.01);
  fBitRateBar->SetPageSize(0.1);
  grid->addWidget(fBitRateBar, 3, 0, 1, 3);
  fDelTmp =
      new QCheckBox(Tr(QStringLiteral("cbDelTmp"), QStringLiteral("Delete temporary image files")), this);
  fDelTmp->setObjectName(QStringLiteral("cbDelTmp"));
  grid->addWidget(fDelTmp, 4, 0, 1, 2);
  // The "#" target only makes the text a link; the linkActivated handler ignores it and asks the
  // movie maker for the folder at the time of the click.
  auto* view = new QLabel(QStringLiteral("<a href=\"#\">%1</a>")
                              .arg(Tr(QStringLiteral("ViewFolder"), QStringLiteral("View folder"))),
                          this);
  view->setObjectName(QStringLiteral("lbViewTmpFolder"));
  grid->addWidget(view, 4, 2);
  // Sound is not offered: the box, its label and list stay hidden below the visible part.
  auto* withSound = new QCheckBox(QStringLiteral("With sound"), this);
  withSound->setObjectName(QStringLiteral("cbWithSound"));
  auto* audioLabel = new QLabel(this);
  audioLabel->setObjectName(QStringLiteral("lbBitRateAudio"));
  auto* audioRate = new QComboBox(this);
  audioRate->setObjectName(QStringLiteral("cbAudioBitRate"));
  for (int kbps : {32, 64, 96, 128, 160, 192, 256}) audioRate->addItem(QStringLiteral("%1 kpbs").arg(kbps));
  for (QWidget* w : std::initializer_list<QWidget*>{withSound, audioLabel, audioRate}) w->hide();
  connect(withSound, &QCheckBox::clicked, this, [this] { Refresh(); });
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok =
      buttons->addButton(Tr(QStringLiteral("OK"), QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("bOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(Tr(QStringLiteral("Cancel"), QStringLiteral("Cancel")),
                                           QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("bCancel"));
  QPushButton* help =
      buttons->addButton(Tr(QStringLiteral("Help"), QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("bHelp"));
  help->setToolTip(help->text());
  help->setAutoDefault(false);
  // The handlers call through this member when clicked, so a replacement set after construction
  // takes effect too.
  OpenUrl = [](const QUrl& u) { QDesktopServices::openUrl(u); };
  connect(help, &QPushButton::clicked, this, [this] { OpenUrl(HelpUrl(GetProgramFolder())); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  // The handlers are connected once the lists are filled, so filling them here sets nothing off.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fFormat1, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing a list reports row -1, which is no choice and must not reach the cast to
    // TMovieFormat.
    if (fRefreshing || !fMM || row < 0) return;
    fMM->SetMovieFormat(TMovieFormat(row));
    Refresh();
  });
  connect(fFormat2, &QListWidget::currentRowChanged, this, [this](int row) {
    if (fRefreshing || !fMM || row < 0) return;
    fMM->SetSubFormat(row);
    Refresh();
  });
  connect(fBitrate, &QComboBox::activated, this, [this](int i) { PresetChosen(i); });
  // The dropped-down list shows the presets only; closed, the current value is its first entry.
  bitrate->OnDropDown = [this] { SetValueEntry(QString()); };
  bitrate->OnCloseUp = [this] {
    if (!fBitrate->currentText().isEmpty()) SetValueEntry(fBitrate->currentText());
  };
  // textEdited is sent for typing only, not for setEditText, so numbers written by the other
  // handlers do not come back through BitRateTyped.
  connect(fBitrate->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { BitRateTyped(t); });
  fBitRateBar->OnChange = [this] { BitRateTracked(); };
  connect(view, &QLabel::linkActivated, this, [this] {
    if (fMM) OpenUrl(QUrl::fromLocalFile(fMM->GetTempImageDir()));
  });
}

// From 128 up the step is an eighth of the largest power of two not above v, which gives eight
// steps per doubling: 128 gives 16, 1000 gives 512 / 8 = 64 and 4096 gives 512. Below that, fixed
// steps of 2 and 4 keep the low end fine.
int TMovieConfigDialog1::BitRateStep(int v) {
  if (v < 80) return 2;
  if (v < 128) return 4;
  const int f = int(std::floor(std::log2(double(v))));
  return 1 << std::max(0, f - 3);
}

QUrl TMovieConfigDialog1::HelpUrl(const QString& ProgramFolder) {
  QUrl url = QUrl::fromLocalFile(QDir(ProgramFolder).filePath(QStringLiteral("doc/index.htm")));
  // The fragment is set on its own because fromLocalFile would take a "#" in the path as part of
  // the file name.
  url.setFragment(QStringLiteral("movie"));
  return url;
}

void TMovieConfigDialog1::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  Refresh();
}

void TMovieConfigDialog1::Refresh() {
  if (!fMM) return;
  // Must be set before the first setCurrentRow: otherwise the row handlers would write to the
  // movie maker and call Refresh again from within itself.
  fRefreshing = true;
  fFormat1->setCurrentRow(fMM->MovieFormat());
  // The captions depend on the movie maker's current format, so the list is rebuilt each time; its
  // rows are the sub-format indexes.
  fFormat2->clear();
  fFormat2->addItems(fMM->CollectSubFormatCaps());
  fFormat2->setCurrentRow(fMM->SubFormat());
  fBitrate->setEditText(QString::number(fMM->EncodeBitRate()));
  fBitRateBar->SetPosition(fMM->EncodeBitRate());
  fMM->SetDeleteTmpFiles(true);
  fDelTmp->setChecked(fMM->DeleteTmpFiles());
  // A format with mfNoBitrate, such as GIF, greys out both bit rate controls, though they go on
  // showing the stored value.
  const bool bitrate = !fMM->GetMovieFormatFeatures().Contains(mfNoBitrate);
  fBitrate->setEnabled(bitrate);
  fBitRateBar->setEnabled(bitrate);
  fRefreshing = false;
}

// Snaps a position the user dragged to and copies it to the text: 1000 has step 64, 1000 / 64
// rounds to 16, so it becomes 1024. Without the focus check, positions set by code would be
// snapped as well.
void TMovieConfigDialog1::BitRateTracked() {
  if (fRefreshing || !fBitRateBar->Trackbar()->hasFocus()) return;
  const double v = fBitRateBar->Position();
  const int step = BitRateStep(int(std::lround(v)));
  const int snapped = int(std::lround(v / step)) * step;
  // Moving the bar to the snapped value may report a change again; the flag ends that second call
  // at the first line.
  fRefreshing = true;
  fBitRateBar->SetPosition(snapped);
  fRefreshing = false;
  fBitrate->setEditText(QString::number(snapped));
}

void TMovieConfigDialog1::SetValueEntry(const QString& Value) {
  const QSignalBlocker quiet(fBitrate);
  // Read before the list changes, since removing an entry or setting index -1 alters the edit text
  // that has to be kept.
  const QString text = fBitrate->currentText();
  const bool extra = fBitrate->count() > fPresets.size();
  if (Value.isEmpty()) {
    if (!extra) return;
    fBitrate->removeItem(0);
    fBitrate->setCurrentIndex(-1);
  } else if (extra) {
    fBitrate->setItemText(0, Value);
  } else {
    fBitrate->insertItem(0, Value);
  }
  if (!Value.isEmpty()) fBitrate->setCurrentIndex(0);
  fBitrate->setEditText(Value.isEmpty() ? text : Value);
}

void TMovieConfigDialog1::PresetChosen(int index) {
  // The text must be read before SetValueEntry, which may insert an entry at 0 and shift the
  // indexes. The extra entry is a bare number without a bracket, so it yields 0 and nothing
  // changes.
  const int v = PresetNumber(fBitrate->itemText(index));
  if (v <= 0) return;
  fRefreshing = true;
  SetValueEntry(QString::number(v));
  fBitRateBar->SetPosition(v);
  fRefreshing = false;
}

// Moves the bar along with the typing. Text that is not a positive number leaves the bar where it
// was, and fRefreshing prevents snapping, so a typed 1000 is not turned into 1024 under the
// cursor.
void TMovieConfigDialog1::BitRateTyped(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v <= 0) return;
  fRefreshing = true;
  fBitRateBar->SetPosition(v);
  fRefreshing = false;
}

// Both OK and Cancel end here. Returning without the base call keeps the dialog open, as happens
// on OK when the converter cannot be found.
void TMovieConfigDialog1::done(int r) {
  if (r == QDialog::Accepted && fMM) {
    if (fMM->GetConverterFileName().isEmpty()) {
      ShowErrorDlg(Format(Tr(QStringLiteral("FileNotFoundParam"), QStringLiteral("File not found: %s")),
                          QStringLiteral("ffmpeg")));
      return;
    }
    // The bar, not the text, supplies the value. At least 1 is stored because the movie maker
    // reads 0 as "use 4096".
    fMM->SetEncodeBitRate(unsigned(std::max(1L, std::lround(fBitRateBar->Position()))));
    fMM->SetDeleteTmpFiles(fDelTmp->isChecked());
    const int sub = std::max(0, fFormat2->currentRow());
    fMM->SetMovieFormat(TMovieFormat(std::max(0, fFormat1->currentRow())));
    fMM->SetSubFormat(sub);
  }
  TBaseForm::done(r);
}
