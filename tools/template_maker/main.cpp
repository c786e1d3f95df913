// Builds the template archive "template.dat" that ships with the program: every template of every
// link-mode group made from its design, read back from its project text as the wizard reads it,
// checked as the sample bikes are (figures of every template on stderr), and stored with a JPEG
// preview of the template as it reads, encrypted with the template password. A template that
// fails its check stops the run with exit code 1 and no archive written.
//
//   quivert_template_maker <output file> [--password <password>]

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <limits>
#include <memory>

#include "bikemodel/bike_templates.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/elem_poly.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "tools/archive_maker.h"
#include "tools/sample_bikes_maker/sample_build.h"
#include "tools/template_maker/template_build.h"

namespace {

// A side view: wheels, frame outline, links and shock.
QByteArray PreviewOf(TFrameCalculator& fc) {
  constexpr int kW = 320, kH = 200;
  const TPointsCollection& o = *fc.OPoints();
  const double r = fc.GetRWheelOuterRadius(), rf = fc.GetFWheelOuterRadius();
  const TQvPoint rw = o.Get3(piRW), fw = o.Get3(piFW);
  const double x0 = rw.X - r - 20, x1 = fw.X + rf + 20;
  const double y0 = std::min(rw.Y - r, fw.Y - rf) - 20;
  const double scale = (kW - 1) / (x1 - x0);
  auto at = [&](const TQvPoint& p) { return QPointF((p.X - x0) * scale, kH - 1 - (p.Y - y0) * scale); };

  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter paint(&image);
  paint.setRenderHint(QPainter::Antialiasing);
  paint.setPen(QPen(QColor(60, 60, 60), 2));
  paint.setBrush(Qt::NoBrush);
  paint.drawEllipse(at(rw), r * scale, r * scale);
  paint.drawEllipse(at(fw), rf * scale, rf * scale);

  // The main frame first, the moving elements over it.
  paint.setPen(QPen(QColor(40, 40, 40), 1));
  const int elements = ElementCountByMode(fc.LinkMode());
  auto outlines = [&](bool frame) {
    for (const auto& poly : *fc.ElemPolys) {
      if (!poly || (poly->GetType() == 0) != frame || poly->GetType() >= elements || poly->Count() < 3)
        continue;
      QPainterPath path;
      for (int i = 0; i < poly->Count(); ++i) {
        const QPointF q = at(TQvPoint::Create(poly->X(i), poly->Y(i)));
        if (i == 0)
          path.moveTo(q);
        else
          path.lineTo(q);
      }
      path.closeSubpath();
      paint.drawPath(path);
    }
  };
  paint.setBrush(QColor(150, 170, 200));
  outlines(true);
  paint.setBrush(QColor(185, 185, 185));
  outlines(false);

  paint.setPen(QPen(QColor(20, 20, 20), 4, Qt::SolidLine, Qt::RoundCap));
  for (int e = 1; e < ElementCountByMode(fc.LinkMode()); ++e) {
    QPolygonF line;
    for (const QString& name : ElementPointsByMode(fc.LinkMode(), e).split(QLatin1Char(','))) {
      const TPointIndex i = TPointsCollection::TranslateShortStringName(name);
      if (o.HasPoint(i)) line << at(o.Get3(i));
    }
    if (line.size() > 2) line << line.first();
    paint.drawPolyline(line);
  }
  if (o.HasPoint(piHTBT)) paint.drawLine(at(o.Get3(piHTBT)), at(fw));
  if (fc.ChainGuideType() != ctNone && o.HasPoint(piCHGU)) {
    const double idler = fc.GetCogRadius(fc.ChainGuideCogs, false) * scale;
    paint.setPen(QPen(QColor(20, 20, 20), 2));
    paint.setBrush(Qt::NoBrush);
    paint.drawEllipse(at(o.Get3(piCHGU)), idler, idler);
  }
  paint.setPen(QPen(QColor(200, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
  if (o.HasPoint(piSHK1) && o.HasPoint(piSHK2)) paint.drawLine(at(o.Get3(piSHK1)), at(o.Get3(piSHK2)));
  paint.end();

  QBuffer jpeg;
  jpeg.open(QIODevice::WriteOnly);
  image.save(&jpeg, "JPG", 85);
  return jpeg.data();
}

}  // namespace

int main(int argc, char** argv) {
  // No log file of the generator's own, and the engine's settings and data folders in a scratch
  // folder: a run must not touch the settings of whoever runs it.
  const QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  PrepareMakerRun(scratch);
  QGuiApplication app(argc, argv);
  TMakerArgs args;
  if (!ParseMakerArgs(QCoreApplication::arguments(), "quivert_template_maker", kDefaultTemplatePassword,
                      args))
    return 2;

  InitSamplePointNames();
  QList<std::pair<QString, QByteArray>> entries;
  bool ok = true;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    for (const QString& entry : TemplateGroupEntries(mode)) {
      const QString id = TemplateIdOf(entry);
      const TTemplateDesign* design = FindTemplateDesign(id);
      if (!design || design->Design.Mode != mode) {
        MakerErr() << id << ": no design of link mode " << mode << "\n";
        ok = false;
        continue;
      }
      QStringList faults;
      TSampleFigures figures;
      QStringList text;
      try {
        text = MakeTemplateText(*design, faults, figures);
      } catch (const std::exception& e) {
        faults << QString::fromUtf8(e.what());
      }
      MakerErr() << id << ": " << FiguresText(figures) << "\n";
      for (const QString& f : faults) MakerErr() << id << ": " << f << "\n";
      if (!faults.isEmpty()) {
        ok = false;
        continue;
      }
      // The preview shows the template as the program reads it.
      TFrameCalculator back;
      back.LoadFromStringList(text, false, true, true);
      back.CalcAll(0);
      entries.append({TemplateTextMember(id), text.join(QStringLiteral("\r\n")).toUtf8()});
      entries.append({TemplatePreviewMember(id), PreviewOf(back)});
    }
  }
  if (!ok) return 1;

  if (!WriteMakerArchive(args, entries)) return 1;
  MakerErr() << "wrote " << entries.size() / 2 << " templates to " << args.Output << "\n";
  return 0;
}
