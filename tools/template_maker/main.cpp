// Builds the template archive "template.dat" that ships with the program: every template of every
// link-mode group made from the test bike of its mode, brought onto a template's figures, checked
// to calculate cleanly before and after a round trip through its project text, and stored with a
// JPEG preview, encrypted with the template password.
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
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/elem_poly.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "tools/archive_maker.h"

namespace {

// The figures of template number k of a group: travel, fork and frame shift a little from one
// template to the next so that the templates of a group differ.
TTemplateParams FiguresOf(const TFixtureBike& bike, int k) {
  TTemplateParams p;
  p.FTravel = bike.Travel + 10 + 10 * (k % 3);
  p.RTravel = bike.Travel;
  p.HeadAngle = 65.5 - 0.5 * k;
  p.SeatTubeAngle = 76;
  p.SeatTubeLength = 440;
  p.SeatTubeOffset = 0;
  p.HeadTubeLength = 115;
  p.ChainstayLength = 435 + 2 * k;
  p.WheelBase = 1220 + 10 * k;
  p.BBDrop = 20 + 2 * k;
  p.ForkA2C = std::round((p.FTravel * 1.04 + 375) / 5) * 5;
  p.ForkOffsetAtAxle = 44;
  p.RWSize1 = 29;
  p.RWSize2 = 2.4;
  p.FWSize1 = 29;
  p.FWSize2 = 2.4;
  p.Drivetrain.FCogsDef = "32";
  p.Drivetrain.RCogsDef = "10 12 14 16 18 21 24 28 33 39 45 51";
  p.FrameShape = {35, 50, 32, 0};
  p.Edit.CreateNewFramePolygons = true;
  return p;
}

TFixtureBike BikeOf(const QString& id, int mode) {
  TFixtureBike bike = FixtureBikes()[static_cast<size_t>(mode)];
  // The strut template whose shock is fixed to the frame.
  if (id == QLatin1String("macp4")) bike.Attach.MacPhersonShockFixedToFrame = true;
  return bike;
}

std::unique_ptr<TFrameCalculator> MakeTemplateBike(const TFixtureBike& bike, const QString& entry, int k) {
  auto fc = std::make_unique<TFrameCalculator>();
  TPointsCollection& o = *fc->OPoints();
  o.FreeAll();
  for (const TFixturePoint& p : bike.Points)
    o.Add(TPointsCollection::TranslateShortStringName(QString::fromLatin1(p.Name)), p.X, p.Y);
  fc->SetLinkMode(bike.LinkMode, false);
  fc->ShockAttach1 = bike.Attach.ShockAttach1;
  fc->ShockAttach2 = bike.Attach.ShockAttach2;
  fc->BBAttach = bike.Attach.BBAttach;
  fc->ShockLinkAttach1 = bike.Attach.ShockLinkAttach1;
  fc->ShockLinkAttach2 = bike.Attach.ShockLinkAttach2;
  fc->MacPhersonShockFixedToFrame = bike.Attach.MacPhersonShockFixedToFrame;
  fc->GetGeoCalc(0)->VPPSwitchPoints = bike.VPPSwitchPoints;
  fc->Author = QStringLiteral("Quivert");
  fc->BrandName = QStringLiteral("Template");
  fc->ModelName = entry.section(QLatin1Char('-'), 1).trimmed();
  if (fc->ModelName.isEmpty()) fc->ModelName = GetLinkModeID(bike.LinkMode);
  fc->Precision = ppDesigned;

  const TTemplateParams p = FiguresOf(bike, k);
  {
    const TPointsStackGuard design = fc->UseOPointsScoped();
    fc->ApplyParams(p, {});
    fc->SaveCurrentPolysAsZeroPos();
  }
  fc->Shock.Length = fc->GetShockLength();
  return fc;
}

// False, after saying why, when the bike does not calculate over its whole travel.
bool Calculates(TFrameCalculator& fc, const QString& what) {
  fc.CalcAll(0);
  if (!fc.Error()) return true;
  MakerErr() << what << ": calculation fails at " << fc.ErrorPos << " mm\n";
  return false;
}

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

  paint.setPen(QPen(QColor(40, 40, 40), 1));
  paint.setBrush(QColor(150, 170, 200));
  for (const auto& poly : *fc.ElemPolys) {
    if (!poly || poly->GetType() != 0 || poly->Count() < 3) continue;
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

  UseFixturePointNames();
  QList<std::pair<QString, QByteArray>> entries;
  bool ok = true;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    const QStringList group = TemplateGroupEntries(mode);
    for (int k = 0; k < group.size(); ++k) {
      const QString id = TemplateIdOf(group[k]);
      auto fc = MakeTemplateBike(BikeOf(id, mode), group[k], k);
      if (!Calculates(*fc, id)) {
        ok = false;
        continue;
      }
      const std::unique_ptr<QStringList> text = fc->SaveToStringList(smWebLibrary);
      // The template as the program will read it.
      TFrameCalculator back;
      if (!back.LoadFromStringList(*text, false, true, true) || back.LinkMode() != mode) {
        MakerErr() << id << ": the saved text does not read back\n";
        ok = false;
        continue;
      }
      if (!Calculates(back, id + QStringLiteral(" (read back)"))) {
        ok = false;
        continue;
      }
      entries.append({TemplateTextMember(id), text->join(QStringLiteral("\r\n")).toUtf8()});
      entries.append({TemplatePreviewMember(id), PreviewOf(*fc)});
    }
  }
  if (!ok) return 1;

  if (!WriteMakerArchive(args, entries)) return 1;
  MakerErr() << "wrote " << entries.size() / 2 << " templates to " << args.Output << "\n";
  return 0;
}
