/*
 * Turns the project window's bike into files: curve pictures, bike pictures by travel position,
 * DXF or SVG drawings, data tables and a movie. Each export checks the bike, lists its target
 * names, asks through MayReplace and only then draws and writes. Bike pictures, drawings and movie
 * frames come from a frame drawer that fixes its zoom on the first frame and keeps it. Pictures
 * pass through a queue of encoding tasks that must be flushed at the end. fWritten lists the
 * finished files and fSeries the planned ones, from which Fail tells where a series stopped.
 */
#include "dialogs/export_writers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/frame_calculator_export.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/current_values.h"
#include "bikepicture/current_values_panel.h"
#include "dialogs/export_drawing_bounds.h"
#include "dialogs/export_sizes.h"
#include "dialogs/movie_maker.h"
#include "drawing/drawing_gr32.h"
#include "drawing/dxf_writer.h"
#include "drawing/picture_encoding.h"
#include "drawing/recording_drawing.h"
#include "drawing/svg_writer.h"
#include "drawing/vector_text.h"
#include "foundation/format.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/whole_file_writer.h"
#include "foundation/write_failure.h"
#include "projectwindow/bike_screenshot.h"
#include "projectwindow/graph_content.h"
#include "projectwindow/project_graphs.h"
#include "projectwindow/project_window.h"

namespace {

QString Tr(const char* Key, const char* Default) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromLatin1(Default));
}

// A canvas whose lines are drawn twice as wide.
template <class TBase>
class TThickCanvas : public TBase {
 public:
  using TBase::TBase;
  bool Thick = false;
  // The doubling happens as a width is set, so Thick must be set before drawing begins; widths set
  // earlier stay as they were.
  void SetLineWidth(float a) override { TBase::SetLineWidth(Thick ? a * 2 : a); }
};

int FrontFor(const TFrameCalculator& Bike, int RearPos, bool Same, int WindowFront) {
  // With Same the fork follows the rear in proportion: 80 of 160 mm at the rear with 150 mm of
  // front travel gives 75. Without it, or with no rear travel to divide by, the window's front
  // position holds for every frame.
  if (!Same || Bike.MaxRTravel <= 0) return WindowFront;
  return std::clamp(int(std::lround(double(RearPos) / Bike.MaxRTravel * Bike.MaxFTravel)), 0,
                    std::max(Bike.MaxFTravel, 0));
}

int FullTravel(const TFrameCalculator& Bike) {
  return std::max(Bike.LastResultPosition(), 0);
}

QByteArray PictureFormat(const QString& Ext) {
  const QString e = Ext.toLower();
  if (e == QLatin1String("png")) return "png";
  if (e == QLatin1String("bmp")) return "bmp";
  return "jpg";
}

}  // namespace

QString ShortenedBaseName(const QString& Name) {
  // File systems take 255 bytes for a name; the base keeps room for the longest suffix of an export
  // and for the movie's partial file beside it.
  constexpr qsizetype kMaxBytes = 200;
  QString r;
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < Name.size(); ++i) {
    // A surrogate pair is measured and copied as one character, so the cut never leaves half of
    // it; the character that would pass 200 bytes is left out whole.
    const qsizetype n = Name[i].isHighSurrogate() && i + 1 < Name.size() ? 2 : 1;
    const QString ch = Name.mid(i, n);
    bytes += ch.toUtf8().size();
    if (bytes > kMaxBytes) break;
    r += ch;
    i += n - 1;
  }
  return r.trimmed();
}

QList<int> ExportTravelPositions(int Step, int FullTravel) {
  QList<int> r;
  if (FullTravel < 0) return r;
  Step = std::max(Step, 1);
  // The loop stops short of the full travel, which is then added once: a step of 50 over 160 gives
  // 0, 50, 100, 150, 160, and over 100 gives 0, 50, 100.
  for (int x = 0; x < FullTravel; x += Step) r << x;
  r << FullTravel;
  return r;
}

QString FrameSuffix(int RearPos, int FullTravel, const QString& Ext) {
  // Numbers of one width sort as the travel does: frame_005 before frame_010.
  const int width = std::max(3, int(QString::number(std::max(FullTravel, 0)).size()));
  return QStringLiteral("_frame_%1.").arg(RearPos, width, 10, QLatin1Char('0')) + Ext;
}

QList<int> MovieTravelPositions(int FullTravel, bool Rebound) {
  QList<int> r;
  // A travel of 3 with rebound gives 0 1 2 3 2 1 0; the way back starts one below the end so that
  // the deepest frame is not doubled.
  for (int x = 0; x <= FullTravel; ++x) r << x;
  if (Rebound)
    for (int x = FullTravel - 1; x >= 0; --x) r << x;
  return r;
}

// ---- the export flag

TExportingGuard::TExportingGuard(TProjectWindow& W) : fW(W), fWas(W.View().Settings().Exporting) {
  fW.View().Settings().Exporting = true;
}

// Putting back the earlier value rather than false keeps the flag set when guards are nested.
TExportingGuard::~TExportingGuard() {
  fW.View().Settings().Exporting = fWas;
}

// ---- frames

TExportFrameDrawer::TExportFrameDrawer(TProjectWindow& W, const TExportPageOptions& O, QSize Size)
    : fW(W), fBike(*W.Bike()), fO(O), fView(W.ViewState()) {
  // The initialiser above dereferences the window's bike, so callers must have checked that there
  // is one. A width or height of 0 or less becomes 1 pixel.
  fView.VP.DrawWidth = std::max(1, Size.width());
  fView.VP.DrawHeight = std::max(1, Size.height());
  fView.DrawingOnScreen = false;
  fView.Exporting = true;
  fView.HideGrid = O.HideGrid;
  fView.Animating = false;
  fView.MouseMode = mmNone;
  fView.MovePtIndex = -1;
  fView.ModeButton = bPan;
  fView.ShowGhostBikes = false;
  fView.CalculateCurrentForces = nullptr;
}

TExportFrameDrawer::~TExportFrameDrawer() = default;

// Does its work before the first frame only; fPrepared makes later calls return at once. The fit
// goes to a recording canvas of the same size, so none of it is drawn on D, which only names its
// engine and measures the values panel.
void TExportFrameDrawer::Prepare(TDrawing& D) {
  if (fPrepared) return;
  fPrepared = true;
  // The view is fitted once at top-out, so the bike stands still from frame to frame; the
  // window's zoom or a fixed scale then replaces the fitted one.
  TRecordingDrawing fit(D.DrawingEngine());
  fit.Resize(fView.VP.DrawWidth, fView.VP.DrawHeight);
  fit.BeginDrawing(true, nullptr);
  // As on the screen, a fitted bike keeps clear of the values panel; the panel is as wide as
  // the widest values of the travel make it.
  fView.KeepClear = QRect();
  if (ShowsValues()) {
    for (const int x : {0, FullTravel(fBike)}) {
      QStringList names, values;
      ValueTexts(x, names, values);
      if (!names.isEmpty())
        fView.KeepClear |=
            CurrentValuesRect(D, names, values, fW.CurrValuesPanel, fView.VP.DrawWidth, fView.VP.DrawHeight);
    }
  }
  fView.RearPos = 0;
  fView.FrontPos = FrontFor(fBike, 0, fO.FRSame, fW.View().FrontPos());
  DrawQuivertC(fit, fBike, fView, true, true);
  fit.EndDrawing();
  // Index 0 keeps the fitted zoom, 1 takes the window's, and 2 or more take the scale of the
  // chosen entry. This must follow the fit, which sets a zoom of its own.
  if (fO.ZoomIndex == 1)
    fView.VP.Zoom = fW.View().Viewport().Zoom;
  else if (fO.ZoomIndex >= 2)
    fView.VP.Zoom = fO.Scale;
}

bool TExportFrameDrawer::ShowsValues() const {
  return fO.ShowValues && fBike.Protection != plHideValues;
}

void TExportFrameDrawer::ValueTexts(int RearPos, QStringList& Names, QStringList& Values) {
  TCurrentValuesInput in;
  in.RearPos = RearPos;
  in.FrontPos = FrontFor(fBike, RearPos, fO.FRSame, fW.View().FrontPos());
  in.HideDriveTrain = fView.GetOption(cbHideDriveTrain);
  in.ChosenForceMode = fW.View().ForceMode();
  in.PedalKBCaption = GetLanguageHandler()->GetString(QStringLiteral("PedalKB"));
  // A failure here is logged and the export goes on; a caller that finds the names empty leaves
  // the values panel out.
  try {
    // The guard lives to the end of the try block, so both the grid origin and the values are read
    // while this position's result is in use; it must not become a temporary.
    TPointsStackGuard points = fBike.UseResultScoped(RearPos, in.FrontPos, false);
    if (const TPointsCollection* c = fBike.Points(); c && c->HasPoint(fView.RefPointIndex))
      in.GridOrigin = c->Get3(fView.RefPointIndex);
    RefreshCurrentValues(fBike, EffectiveBikeValues(fW.BikeValues, fW.View().ForceMode()), in, Names, Values);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("exportvalues"));
  }
}

void TExportFrameDrawer::Decorate(TDrawing& D, int RearPos) {
  const int w = fView.VP.DrawWidth, h = fView.VP.DrawHeight;
  QRect panel;
  if (ShowsValues()) {
    QStringList names, values;
    ValueTexts(RearPos, names, values);
    if (!names.isEmpty()) panel = PaintCurrentValues(D, names, values, fW.CurrValuesPanel, w, h);
  }
  fValuesPanel = panel;
  // The title font follows the picture's height with a floor of 10: 480 pixels give 12 and 720
  // give 18. The watermark takes two thirds of it, 8 and 12.
  const int font = std::max(10, h / 40);
  if (fO.ShowTitle) {
    D.SetFont(GlobalSettings().DrawingFont.family(), font, fsBold);
    D.SetColorSolid(0x000000);
    const QString title = fBike.GetName();
    const int tw = D.TextWidth(title);
    // The title goes beside the values panel, or to the bottom left when there is no room.
    float x = float(w - tw) / 2, y = float(font) / 2;
    // The free strip beside the panel must hold the title plus 8 pixels on each side. A panel in
    // the right half puts the title at the left edge, a panel in the left half puts it at the
    // right.
    if (!panel.isEmpty()) {
      const bool panelRight = panel.center().x() > w / 2;
      const int room = panelRight ? panel.left() : w - panel.right();
      if (tw + 16 <= room) {
        x = panelRight ? 8.0f : float(w - tw - 8);
      } else {
        x = 8.0f;
        y = float(h - D.TextHeight(title) - 4);
      }
    }
    D.Text(x, y, title);
  }
  if (!fO.HideWaterMark) {
    D.SetFont(GlobalSettings().DrawingFont.family(), std::max(8, font * 2 / 3), TFontStyles());
    D.SetColorSolid(0x808080);
    const QString mark = Tr("ExportWaterMark", "Made with Quivert");
    D.Text(float(w - D.TextWidth(mark) - 6), float(h - D.TextHeight(mark) - 4), mark);
  }
}

void TExportFrameDrawer::DrawBike(TDrawing& D, int RearPos) {
  // Prepare has to come first, since it sets the viewport the frames are drawn with; the false
  // below, where Prepare passes true, leaves that fit alone.
  Prepare(D);
  fView.RearPos = RearPos;
  fView.FrontPos = FrontFor(fBike, RearPos, fO.FRSame, fW.View().FrontPos());
  DrawQuivertC(D, fBike, fView, false, true);
}

void TExportFrameDrawer::DrawOn(TDrawing& D, int RearPos) {
  DrawBike(D, RearPos);
  Decorate(D, RearPos);
}

void TExportFrameDrawer::DecorateAround(TDrawing& D, const QRectF& Box) {
  // A drawing has no frame to place them in: the title goes above the bike and the watermark
  // below it, their heights taken from the bike's.
  const double height = Box.height() / 30;
  // Fonts take whole points; the height the canvas then gives the text, in pixels, is returned.
  auto font = [&](double h, TFontStyles style) {
    // 96 pixels make 72 points: a box 960 pixels high gives a title of 32 pixels or 24 points.
    // Rounding to whole points can change the height, so the drawn height is worked out again from
    // the points.
    const int points = std::max(1, int(std::lround(h * 72 / 96)));
    D.SetFont(GlobalSettings().DrawingFont.family(), points, style);
    return points * 96.0 / 72;
  };
  if (fO.ShowTitle) {
    font(height, fsBold);
    D.SetColorSolid(0x000000);
    D.Text(float(Box.left()), float(Box.top() - height * 1.6), fBike.GetName());
  }
  if (!fO.HideWaterMark) {
    const QString mark = Tr("ExportWaterMark", "Made with Quivert");
    const double h = height * 2 / 3;
    const double drawn = font(h, TFontStyles());
    D.SetColorSolid(0x808080);
    // Right-aligned under the bike by the width the drawing gives it.
    D.Text(float(Box.right() - VectorTextWidth(mark, drawn)), float(Box.bottom() + h * 0.6), mark);
  }
}

QImage TExportFrameDrawer::Draw(int RearPos) {
  QImage picture;
  TThickCanvas<TDrawingGR32> canvas(&picture);
  canvas.Thick = fO.Thick;
  canvas.Resize(fView.VP.DrawWidth, fView.VP.DrawHeight);
  canvas.BGColor = -1;
  canvas.BeginDrawing(true, nullptr);
  DrawOn(canvas, RearPos);
  canvas.EndDrawing();
  return picture;
}

// ---- the run

TExportRun::TExportRun(TProjectWindow& W, const QString& Folder)
    : fW(W), fFolder(QDir(Folder).absolutePath()) {}

QString TExportRun::BaseName() const {
  // A missing bike, or a name of which nothing is left after cleaning and shortening, falls back
  // to "bike", so a file name never consists of its suffix alone.
  QString name = fW.Bike() ? ShortenedBaseName(CleanFileName(fW.Bike()->GetName())) : QString();
  return name.isEmpty() ? QStringLiteral("bike") : name;
}

QString TExportRun::Target(const QString& Suffix) const {
  return fFolder + u'/' + BaseName() + Suffix;
}

void TExportRun::Fail(const QString& Message) {
  QString text = Message;
  // The stopped text is read before fSeries is cleared, because it is built from that list.
  if (const QString stopped = SeriesStoppedText(); !stopped.isEmpty())
    text += QStringLiteral("\n\n") + stopped;
  fSeries.clear();  // told once
  GetLogger()->Log(llError, QStringLiteral("Export: ") + text);
  if (OnError)
    OnError(text);
  else
    ShowErrorDlg(text);
}

QString TExportRun::SeriesStoppedText() const {
  if (fSeries.size() < 2) return QString();
  // Files are written in the order of the series: the first one missing is where it stopped.
  qsizetype done = 0;
  while (done < fSeries.size() && fWritten.contains(fSeries[done])) ++done;
  // Of five planned files with two written, done is 2 and left is 3, and the message names the
  // third and the fifth. This relies on WriteFile listing a file only once it is complete.
  const qsizetype left = fSeries.size() - done;
  if (left == 0) return QString();
  const auto name = [](const QString& f) { return QFileInfo(f).fileName(); };
  if (left == 1)
    return Format(Tr("ExportSeriesStoppedOne", "The series stopped: %s was not written."),
                  name(fSeries.last()));
  return Format(Tr("ExportSeriesStopped", "The series stopped: the %d files from %s to %s were not written."),
                left, name(fSeries[done]), name(fSeries.last()));
}

bool TExportRun::MayReplace(const QStringList& Files) {
  // A link, a pipe or a folder at an export's name is never written through; nothing is written
  // then, so that the user can move it away and export again.
  QStringList refused;
  for (const QString& f : Files)
    if (const QString why = RefusedTargetReason(f); !why.isEmpty()) refused << why;
  if (!refused.isEmpty()) {
    Fail(refused.mid(0, 10).join(u'\n'));
    return false;
  }
  // A permission already given skips the question but not the check above, so a refused target
  // still stops a later export of the run.
  if (fReplaceAllowed) return true;
  QStringList existing;
  for (const QString& f : Files)
    if (QFileInfo::exists(f)) existing << QFileInfo(f).fileName();
  if (existing.isEmpty()) return true;
  if (AskReplace) return AskReplace(existing);
  QStringList shown = existing.mid(0, 10);
  if (existing.size() > 10) shown << QStringLiteral("...");
  return MessageDlg2(Tr("ExportReplaceFiles", "These files exist already. Replace them?") +
                         QStringLiteral("\r\r") + shown.join(u'\r'),
                     mtConfirmation, MsgDlgButtons({mbYes, mbNo})) == mrYes;
}

bool TExportRun::Calculated() {
  if (fW.Bike() && fW.Bike()->Calculated) return true;
  Fail(Tr("ExportNotCalculated", "The bike has no calculated positions; nothing was exported."));
  return false;
}

bool TExportRun::Refused() {
  // Returns false without a bike too, so callers test for the bike themselves, directly or through
  // Calculated.
  if (!fW.Bike() || fW.Bike()->ValuesExportable()) return false;
  Fail(Tr("ExportProtected", "The values of this bike are protected; they cannot be exported."));
  return true;
}

bool TExportRun::WriteFile(const QString& FileName, const QByteArray& Bytes) {
  if (BeforeWrite) BeforeWrite(FileName);
  QString error;
  if (!WriteWholeFile(FileName, Bytes, &error)) {
    Fail(error);
    return false;
  }
  fWritten << FileName;
  return true;
}

namespace {

// Names the series being written for the time of one step.
class TSeriesScope {
 public:
  // The scope is opened after MayReplace, so a refusal there is not reported as a stopped series;
  // the destructor empties the list on every way out.
  TSeriesScope(QStringList& Series, const QStringList& Files) : fSeries(Series) { fSeries = Files; }
  ~TSeriesScope() { fSeries.clear(); }
  TSeriesScope(const TSeriesScope&) = delete;
  TSeriesScope& operator=(const TSeriesScope&) = delete;

 private:
  QStringList& fSeries;
};

// A picture file's bytes; empty when the picture could not be encoded.
QByteArray EncodePicture(const QImage& Img, const QByteArray& Format) {
  return EncodePictureFile(Img, Format, 90);
}

}  // namespace

bool TExportRun::SaveImage(const QString& FileName, const QImage& Img, const QString& Ext) {
  // Pictures are encoded on other threads while the next one is drawn; files are written here,
  // in order, a few pictures behind.
  const QByteArray format = PictureFormat(Ext);
  // std::async takes copies of its arguments, so the caller may drop the image at once. The queue
  // keeps the order of the calls.
  fEncoding.push_back({FileName, std::async(std::launch::async, EncodePicture, Img, format)});
  // The thread count may be reported as 0, so at least 2 is used. With 8 threads seven pictures
  // can wait and the eighth call writes the oldest; a false result can therefore concern an
  // earlier picture than FileName.
  const size_t ahead = std::max(2u, std::thread::hardware_concurrency());
  return fEncoding.size() < ahead || WriteEncoded(1);
}

bool TExportRun::WriteEncoded(size_t Count) {
  bool ok = true;
  while (!fEncoding.empty() && Count-- > 0) {
    TEncoding e = std::move(fEncoding.front());
    fEncoding.pop_front();
    const QByteArray bytes = e.Bytes.get();
    // After a failure the remaining counted pictures are still waited for and taken off the queue,
    // but not written, so no file follows the one that failed.
    if (!ok) continue;
    if (bytes.isEmpty()) {
      Fail(Tr("ExportPictureFailed", "The picture could not be made.") + u' ' +
           QFileInfo(e.FileName).fileName());
      ok = false;
    } else {
      ok = WriteFile(e.FileName, bytes);
    }
  }
  // After a failure the pictures still on their way are dropped.
  if (!ok) WriteEncodedDrop();
  return ok;
}

void TExportRun::WriteEncodedDrop() {
  for (TEncoding& e : fEncoding) e.Bytes.wait();
  fEncoding.clear();
}

bool TExportRun::FlushPictures() {
  // Every picture export must end with this; without it the last pictures waiting in the queue
  // would not be written.
  return WriteEncoded(fEncoding.size());
}

// Writes one file for each chosen table that has values. A table that fails does not stop the
// others; the errors are collected and told together, while a table without values is only logged.
bool TExportRun::DataTables(const TCSVExportSettings& S) {
  TFrameCalculator* bike = fW.Bike();
  if (!bike || Refused()) return false;
  const QString ext = S.FileType == ctCSV ? QStringLiteral(".csv") : QStringLiteral(".txt");
  QStringList targets;
  for (int c = 0; c < kCSVExportContentCount; ++c)
    if (S.Content.Contains(TCSVExportContent(c)))
      targets << Target(u'_' + QString::fromLatin1(CSVContentNames[size_t(c)]) + ext);
  if (targets.isEmpty()) {
    Fail(Tr("ExportNoContent", "No table is chosen; nothing was written."));
    return false;
  }
  if (!MayReplace(targets)) return false;
  TQvPoint ref;
  const TPointIndex refIndex = fW.GetRefPointIndex();
  if (bike->OPoints() && bike->OPoints()->HasPoint(refIndex)) ref = bike->OPoints()->Get3(refIndex);
  const auto forceMode = TForceMode(std::clamp(fW.View().ForceMode(), 0, 2));
  // Testing the folder first gives one message instead of one for each table.
  const QFileInfo folder(fFolder);
  if (!folder.isDir() || !folder.isWritable()) {
    Fail(WriteFailureText(QString(), targets.first(), 0));
    return false;
  }
  QStringList failed, empty;
  const qsizetype before = fWritten.size();
  for (int c = 0; c < kCSVExportContentCount; ++c) {
    if (!S.Content.Contains(TCSVExportContent(c))) continue;
    QString error;
    if (ExportCSVTable(*bike, TCSVExportContent(c), S.Step, Target(QString()), ref, S, forceMode, fWritten,
                       &error))
      continue;
    // A content without values (forces not calculated) has no table; a failed write is told.
    if (error.isEmpty())
      empty << QString::fromLatin1(CSVContentNames[size_t(c)]);
    else
      failed << error;
  }
  if (!empty.isEmpty())
    GetLogger()->Log(llInfo, QStringLiteral("Export: no values for ") + empty.join(QStringLiteral(", ")));
  if (!failed.isEmpty()) {
    Fail(failed.join(u'\n'));
    return false;
  }
  if (fWritten.size() == before) {
    Fail(Tr("ExportNoTables", "The bike has no values for the chosen tables; nothing was written."));
    return false;
  }
  return true;
}

namespace {

struct TPlotJob {
  TGraphShowArgs Args;
  TGraphSlot Slot;
};

TGraphContentSet CurveContent(TFrameCalculator& Bike) {
  TGraphContentOptions o;
  o.Gradients = GlobalSettings().GraphShowGradients;
  o.PedalKBCaption = GetLanguageHandler()->GetString(QStringLiteral("PedalKB"));
  return BuildGraphContent(Bike, o);
}

// Every graph the tabs can show with curves, each variant once.
std::vector<TPlotJob> CurveJobs(TFrameCalculator& Bike, const TGraphContentSet& Content, int Width) {
  std::vector<TPlotJob> jobs;
  std::set<int> seen;
  for (const TGraphTab& tab : GraphTabs()) {
    // Each of the three choices is set for all variants at once, so several passes can lead to the
    // same slot. The test below records a slot in seen only after it proved to have curves, and
    // lets it in once.
    for (int v = 0; v < 3; ++v) {
      TGraphShowArgs a;
      a.Kind = tab.Kind;
      a.Variants = {v, v, v, v, v, v, v};
      a.Exporting = true;
      a.TargetWidth = Width;
      a.GraphOptions = GlobalSettings().GraphOptions;
      const TGraphKindChoice choice = GraphForKind(tab.Kind, a.Variants, Bike.CanCalcAntiSquat(true));
      if (!choice.Valid || !Content[size_t(choice.Slot)] || Content[size_t(choice.Slot)]->Curves.empty() ||
          !seen.insert(choice.Slot).second)
        continue;
      jobs.push_back({a, choice.Slot});
    }
  }
  return jobs;
}

QString CurveSuffix(TGraphSlot Slot, const QString& Ext) {
  // Variants of one graph share its content id; the later ones are numbered.
  const QString id = GraphSlotInfo(Slot).ContentID;
  // The number counts earlier slots with the same id, whether or not they are exported, so a graph
  // keeps its file name when the set of curves changes: the second slot of an id gets a 2 even if
  // the first has no curves.
  int n = 1;
  for (int k = 0; k < int(Slot); ++k)
    if (GraphSlotInfo(TGraphSlot(k)).ContentID == id) ++n;
  return u'_' + (n > 1 ? id + QString::number(n) : id) + u'.' + Ext;
}

}  // namespace

bool TExportRun::AskBefore(const QStringList& Files) {
  if (!MayReplace(Files)) return false;
  // Later exports of this run no longer ask, so Files has to cover what they will write.
  fReplaceAllowed = true;
  return true;
}

QStringList TExportRun::CurveTargets(const QString& Ext) {
  QStringList targets;
  TFrameCalculator* bike = fW.Bike();
  if (!bike || !bike->Calculated) return targets;
  for (const TPlotJob& j : CurveJobs(*bike, CurveContent(*bike), 0))
    targets << Target(CurveSuffix(j.Slot, Ext));
  return targets;
}

QStringList TExportRun::FrameTargets(const TExportPageOptions& O, const QString& Ext) {
  QStringList targets;
  TFrameCalculator* bike = fW.Bike();
  if (!bike) return targets;
  // FramePictures pairs these names with its own positions by index, so both must use
  // ExportTravelPositions with the same step and travel.
  for (int x : ExportTravelPositions(O.Step, FullTravel(*bike)))
    targets << Target(FrameSuffix(x, FullTravel(*bike), Ext));
  return targets;
}

bool TExportRun::CurvePictures(QSize Size, const QString& Ext) {
  TFrameCalculator* bike = fW.Bike();
  if (!Calculated()) return false;
  // A plot set of its own: the window's plots and the graph it shows stay as they are.
  TProjectGraphs graphs;
  const TGraphContentSet content = CurveContent(*bike);
  graphs.Apply(content, bike->GetName());
  const std::vector<TPlotJob> jobs = CurveJobs(*bike, content, Size.width());
  QStringList targets;
  for (const TPlotJob& j : jobs) targets << Target(CurveSuffix(j.Slot, Ext));
  if (targets.isEmpty() || !MayReplace(targets)) return false;
  const TSeriesScope series(fSeries, targets);
  for (const TPlotJob& j : jobs) {
    TGraphDraw* plot = graphs.Choose(*bike, j.Args);
    if (!plot) continue;
    plot->FontDPI = 96;
    QImage img(Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the white ground has to be laid before the plot is
    // drawn.
    img.fill(Qt::white);
    plot->Draw(img, true);
    if (!SaveImage(Target(CurveSuffix(j.Slot, Ext)), img, Ext)) return false;
  }
  return FlushPictures();
}

bool TExportRun::FramePictures(const TExportPageOptions& O) {
  TFrameCalculator* bike = fW.Bike();
  if (!Calculated()) return false;
  const QList<int> positions = ExportTravelPositions(O.Step, FullTravel(*bike));
  const QStringList targets = FrameTargets(O, O.ImageExt);
  if (!MayReplace(targets)) return false;
  const TSeriesScope series(fSeries, targets);
  TExportFrameDrawer drawer(fW, O, O.FrameSize);
  for (qsizetype i = 0; i < positions.size(); ++i)
    if (!SaveImage(targets[i], drawer.Draw(positions[i]), O.ImageExt)) return false;
  return FlushPictures();
}

// Works in two passes over the frames, as the title and the page depend on all of them: the first
// records the bike at each position and joins the boxes, the second adds title and watermark
// around the joined box. Files are written only after both passes, so a frame that cannot be drawn
// leaves no part of the series behind.
bool TExportRun::Drawings(const TExportPageOptions& O, bool Svg) {
  TFrameCalculator* bike = fW.Bike();
  if (!Calculated() || Refused()) return false;
  const QList<int> positions =
      O.Frames ? ExportTravelPositions(O.Step, FullTravel(*bike)) : QList<int>{fW.View().RearPos()};
  const QString ext = Svg ? QStringLiteral("svg") : QStringLiteral("dxf");
  QStringList targets;
  for (int x : positions) targets << Target(FrameSuffix(x, FullTravel(*bike), ext));
  if (!MayReplace(targets)) return false;
  const TSeriesScope series(fSeries, targets);
  TExportPageOptions o = O;
  o.ZoomIndex = 0;
  o.ShowValues = false;
  o.HideGrid = true;
  // The vector canvases place the bike in millimetres themselves; the page is what was drawn.
  TExportFrameDrawer drawer(fW, o, QSize(2000, 1500));
  using TCanvas = TThickCanvas<TRecordingDrawing>;
  std::vector<std::unique_ptr<TCanvas>> frames;
  QRectF bikes;
  for (qsizetype i = 0; i < positions.size(); ++i) {
    auto canvas = std::make_unique<TCanvas>(Svg ? dtSVG : dtDXF);
    canvas->Thick = O.Thick;
    canvas->Resize(2000, 1500);
    canvas->BeginDrawing(true, nullptr);
    drawer.DrawBike(*canvas, positions[i]);
    const QRectF bikeBox = RecordedShapesBounds(canvas->Shapes());
    // A null box means that nothing with an extent was recorded, so there is no height to size the
    // title by.
    if (bikeBox.isNull()) {
      Fail(Tr("ExportPictureFailed", "The picture could not be made.") + u' ' +
           QFileInfo(targets[i]).fileName());
      return false;
    }
    bikes |= bikeBox;
    frames.push_back(std::move(canvas));
  }
  // The frames of a series overlay: the title stands at the same place in each, and all share one
  // page that holds every frame with a margin, and one origin.
  QRectF all;
  std::vector<QRectF> drawn;
  for (const auto& canvas : frames) {
    canvas->SetLayer(QStringLiteral("TEXT"));
    drawer.DecorateAround(*canvas, bikes);
    canvas->EndDrawing();
    drawn.push_back(RecordedShapesBounds(canvas->Shapes()));
    all |= drawn.back();
  }
  // The zoom is in pixels per millimetre. At 0.5 a pixel stands for 2 mm, and a margin of 10 mm
  // would be 5 pixels; a zoom of 0 or less is taken as 1.
  const TViewport2D& vp = drawer.View().VP;
  const double mmPerPixel = vp.Zoom > 0 ? 1.0 / vp.Zoom : 1.0;
  const double margin = kDrawingPageMarginMM / mmPerPixel;
  all.adjust(-margin, -margin, margin, margin);
  // The origin is the reference point the grid and the data tables measure from.
  QPointF origin(vp.GetX(0, 0), vp.GetY(0, 0));
  // Without this reference point the origin stays at the model's 0, 0 computed above.
  const TPointIndex ref = fW.GetRefPointIndex();
  if (bike->OPoints() && bike->OPoints()->HasPoint(ref)) {
    const TQvPoint p = bike->OPoints()->Get3(ref);
    origin = QPointF(vp.GetX(p.X, p.Y), vp.GetY(p.X, p.Y));
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    TVectorPage page;
    page.MMPerPixel = mmPerPixel;
    page.OriginX = origin.x();
    page.OriginY = origin.y();
    page.Left = all.left();
    page.Top = all.top();
    page.Width = int(std::ceil(all.width()));
    page.Height = int(std::ceil(all.height()));
    page.Drawn = drawn[i];
    QByteArray bytes;
    if (Svg) {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!WriteSVG(frames[i]->Shapes(), page, bike->GetName(), buffer)) {
        Fail(Tr("ExportPictureFailed", "The picture could not be made.") + u' ' +
             QFileInfo(targets[qsizetype(i)]).fileName());
        return false;
      }
    } else {
      bytes = WriteDXF(frames[i]->Shapes(), page);
    }
    if (!WriteFile(targets[qsizetype(i)], bytes)) return false;
  }
  return true;
}

bool TExportRun::Movie(const TExportPageOptions& O, TMovieMaker& MM) {
  TFrameCalculator* bike = fW.Bike();
  if (!Calculated()) return false;
  // The name is set before the question, as the replace check needs the final name with the
  // maker's extension.
  MM.SetFileName(Target(MM.GetFileExt()));
  if (!MayReplace({MM.FileName()})) return false;
  int w = O.FrameSize.width(), h = O.FrameSize.height();
  // The size may be changed here, so the drawer is made afterwards from w and h; its pictures must
  // match the size given to VideoStartFrames.
  TMovieMaker::AdjustMovieResolution(w, h, false);
  const QList<int> positions = MovieTravelPositions(FullTravel(*bike), O.Rebound);
  TExportFrameDrawer drawer(fW, O, QSize(w, h));
  MM.VideoStartFrames(5 * std::clamp(O.AnimSpeed, 1, 5), w, h, int(positions.size()));
  for (int x : positions) {
    if (MM.ErrorCode() != erNone) break;
    MM.VideoAddFrame(drawer.Draw(x));
  }
  if (MM.ErrorCode() != erNone) {
    MM.VideoAbortFrames(true);
    if (MM.ErrorCode() != erAborted) Fail(MM.ErrorMessage());
    return false;
  }
  MM.VideoEndFrames(true);
  // The movie maker has told its own failures.
  if (MM.ErrorCode() != erNone) return false;
  // The absence of an error code is not enough: the movie counts as written only if it is a
  // regular file, no link, and has bytes in it.
  if (const QFileInfo movie(MM.FileName()); !movie.isFile() || movie.isSymLink() || movie.size() == 0) {
    Fail(Tr("ConversionError", "The movie could not be made.") + u' ' + movie.fileName());
    return false;
  }
  fWritten << MM.FileName();
  return true;
}
