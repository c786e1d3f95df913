#pragma once
// The writers of the export dialog: data tables, curve pictures, frame pictures, DXF and SVG
// drawings and movies of one project window's bike, into one folder. Pictures are drawn off-screen
// with a view state of their own, so the window's view and travel never move. Files are named
// after the bike (cleaned of what a file name cannot hold), written whole or not at all, and one
// question asks before existing files are replaced.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <future>
#include <memory>

#include "bikepicture/bike_view_state.h"
#include "foundation/qv_const.h"

class TDrawing;
class TFrameCalculator;
class TMovieMaker;
class TProjectWindow;

// The options of the dialog's picture page.
struct TExportPageOptions {
  bool Curves = true;
  bool Frames = true;
  QSize CurveSize{800, 600};
  QSize FrameSize{800, 600};
  // 0: fit the bike, 1: the window's zoom, else the scale in pixels per millimetre.
  int ZoomIndex = 0;
  double Scale = 1.0;
  int Step = 10;  // millimetres of rear travel between frames
  bool ShowTitle = true;
  bool ShowValues = true;
  bool HideGrid = false;
  bool Thick = false;
  bool FRSame = true;
  bool Rebound = true;
  bool HideWaterMark = false;
  int AnimSpeed = 5;
  QString ImageExt = QStringLiteral("jpg");  // "jpg", "png" or "bmp"
};

// The bike's name cut to a length every file system takes for the names of an export.
QString ShortenedBaseName(const QString& Name);
// The rear travel positions of frames: 0, Step, 2 x Step ... and full travel itself.
QList<int> ExportTravelPositions(int Step, int FullTravel);
// "_frame_005.png": the frame at RearPos of a series up to FullTravel, numbered so that names sort
// by travel.
QString FrameSuffix(int RearPos, int FullTravel, const QString& Ext);
// The blank border around the frames of a DXF or SVG series.
inline constexpr double kDrawingPageMarginMM = 25.0;
// Movie frames: every millimetre down to full travel and, with Rebound, back up.
QList<int> MovieTravelPositions(int FullTravel, bool Rebound);

// Raises the window's export flag for its lifetime.
class TExportingGuard {
 public:
  explicit TExportingGuard(TProjectWindow& W);
  ~TExportingGuard();
  TExportingGuard(const TExportingGuard&) = delete;
  TExportingGuard& operator=(const TExportingGuard&) = delete;

 private:
  TProjectWindow& fW;
  bool fWas;
};

// Draws the window's bike at travel positions onto an off-screen raster picture of one size.
class TExportFrameDrawer {
 public:
  TExportFrameDrawer(TProjectWindow& W, const TExportPageOptions& O, QSize Size);
  ~TExportFrameDrawer();
  // The picture at rear travel RearPos (whole millimetres).
  QImage Draw(int RearPos);
  // Draws the same frame onto any canvas of the same size.
  void DrawOn(TDrawing& D, int RearPos);
  // The bike alone, without title, values and watermark (vector drawings).
  void DrawBike(TDrawing& D, int RearPos);
  // The title and the watermark of a drawing, beside the bike's box Box (canvas pixels).
  void DecorateAround(TDrawing& D, const QRectF& Box);
  const TBikeViewState& View() const { return fView; }
  // Where the last frame's values panel was painted (empty without one).
  QRect ValuesPanel() const { return fValuesPanel; }

 private:
  void Prepare(TDrawing& D);
  void Decorate(TDrawing& D, int RearPos);
  bool ShowsValues() const;
  void ValueTexts(int RearPos, QStringList& Names, QStringList& Values);

  TProjectWindow& fW;
  TFrameCalculator& fBike;
  TExportPageOptions fO;
  TBikeViewState fView;
  bool fPrepared = false;
  QRect fValuesPanel;
};

class TExportRun {
 public:
  TExportRun(TProjectWindow& W, const QString& Folder);

  // Asked once with the existing files a step would replace; true goes on. A question box unless
  // replaced (tests).
  std::function<bool(const QStringList& Existing)> AskReplace;
  // Where failures are told; the error box unless replaced.
  std::function<void(const QString& Message)> OnError;
  // Told before each file is written (tests take the folder away there).
  std::function<void(const QString& FileName)> BeforeWrite;

  // The bike's name as a file name; "bike" when nothing of it is left.
  QString BaseName() const;
  // Folder + base name + Suffix.
  QString Target(const QString& Suffix) const;

  // One question for the files of several steps: true when none exists or the user agreed, and
  // then the steps of this run replace without asking again.
  bool AskBefore(const QStringList& Files);
  QStringList CurveTargets(const QString& Ext);
  QStringList FrameTargets(const TExportPageOptions& O, const QString& Ext);

  bool DataTables(const TCSVExportSettings& S);
  bool CurvePictures(QSize Size, const QString& Ext);
  bool FramePictures(const TExportPageOptions& O);
  // The frames of the page as one drawing each, "<bike>_frame_<mm>.dxf" or ".svg"; the drawings of
  // a series share their page and their origin (the reference point of the grid).
  bool Drawings(const TExportPageOptions& O, bool Svg);
  // Frames into MM, which makes the movie "<bike>.<ext>" in the folder.
  bool Movie(const TExportPageOptions& O, TMovieMaker& MM);

  // Every file written by this run.
  const QStringList& Written() const { return fWritten; }

 private:
  bool MayReplace(const QStringList& Files);
  bool Calculated();  // false, and told, when there is nothing to draw
  bool Refused();     // the bike's values are protected
  bool WriteFile(const QString& FileName, const QByteArray& Bytes);
  // Queues a picture; false when a write failed.
  bool SaveImage(const QString& FileName, const QImage& Img, const QString& Ext);
  // Writes the first Count queued pictures.
  bool WriteEncoded(size_t Count);
  void WriteEncodedDrop();
  bool FlushPictures();
  // A failure while a series is written also tells which of its files were not written.
  void Fail(const QString& Message);
  QString SeriesStoppedText() const;

  TProjectWindow& fW;
  QString fFolder;
  QStringList fWritten;
  bool fReplaceAllowed = false;
  // The files of the series being written, in order.
  QStringList fSeries;
  struct TEncoding {
    QString FileName;
    std::future<QByteArray> Bytes;
  };
  std::deque<TEncoding> fEncoding;
};
