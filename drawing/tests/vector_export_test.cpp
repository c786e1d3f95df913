/*
 * Checks the DXF and SVG exports by reading them back. The fixture records one small picture on a
 * TRecordingDrawing; its Shapes() and the same TVectorPage then go to WriteDXF or WriteSVG. The
 * DXF is parsed by dxflib into TDxfContent and compared in millimetres, while the SVG is parsed as
 * XML and rendered back to pixels. A separate test sends line breaks through a layer name and a
 * text. The numbers expected in both fixture tests depend on the picture drawn in SetUp.
 */
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/dxf_writer.h"
#include "drawing/recording_drawing.h"
#include "drawing/svg_writer.h"

namespace {

// What the independent reader found.
struct TDxfContent : DL_CreationAdapter {
  struct TLine {
    double X1, Y1, X2, Y2;
    std::string Layer;
    int Color;
  };
  std::vector<TLine> Lines;
  std::vector<std::string> Layers;
  std::vector<DL_CircleData> Circles;
  std::vector<DL_ArcData> Arcs;
  std::vector<DL_TextData> Texts;
  std::vector<std::vector<DL_VertexData>> Polylines;
  std::vector<int> PolylineFlags;

  void addLayer(const DL_LayerData& d) override { Layers.push_back(d.name); }
  void addLine(const DL_LineData& d) override {
    // DL_LineData carries the coordinates alone; layer and colour come from the adapter's current
    // attributes, so they are copied while the line is being reported.
    Lines.push_back({d.x1, d.y1, d.x2, d.y2, attributes.getLayer(), attributes.getColor()});
  }
  void addCircle(const DL_CircleData& d) override { Circles.push_back(d); }
  void addArc(const DL_ArcData& d) override { Arcs.push_back(d); }
  void addText(const DL_TextData& d) override { Texts.push_back(d); }
  void addPolyline(const DL_PolylineData& d) override {
    // The reader reports a polyline first and its vertices afterwards, so this new entry is the
    // one addVertex fills through back().
    Polylines.emplace_back();
    PolylineFlags.push_back(d.flags);
  }
  void addVertex(const DL_VertexData& d) override { Polylines.back().push_back(d); }
};

// A picture drawn at 2 pixels per millimetre with the drawing's origin at pixel (100, 300).
class VectorExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With this scale and origin, pixel (140, 140) becomes ((140 - 100) * 0.5, (300 - 140) * 0.5)
    // = (20, 80) mm with y up.
    page.MMPerPixel = 0.5;
    page.OriginX = 100;
    page.OriginY = 300;
    page.Width = 400;
    page.Height = 320;
    canvas.Resize(page.Width, page.Height);
    canvas.BeginDrawing(true, nullptr);
    canvas.SetLayer(QStringLiteral("Frame"));
    canvas.SetColorSolid(0x0000FF);  // red
    canvas.SetLineWidth(4);
    canvas.Line(100, 300, 300, 100);  // (0, 0) to (100, 100) mm
    canvas.SetLayer(QStringLiteral("Wheels"));
    canvas.SetColorSolid(0xFF0000);  // blue
    canvas.Circle(300, 200, 60);     // centre (100, 50) mm, radius 30 mm
    // From 0 to 90 degrees on the screen: from the right end down to the bottom.
    canvas.Arc(100, 200, 40, 0.0f, float(std::numbers::pi / 2));
    canvas.SetLayer(QStringLiteral("Rocker link"));
    canvas.Lines({{100, 100}, {140, 100}, {140, 140}}, true);
    canvas.FillRect(200, 250, 220, 270);
    canvas.Text(120, 20, QStringLiteral(u"Trail 29 – größe"));
    canvas.EndDrawing();
  }

  TVectorPage page;
  TRecordingDrawing canvas;
};

TEST_F(VectorExportTest, DxfReadsBackInMillimetresWithYUp) {
  const QByteArray dxf = WriteDXF(canvas.Shapes(), page);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bike.dxf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(dxf);
  // Closing flushes the buffered bytes; the reader opens the file by its name.
  f.close();

  TDxfContent c;
  DL_Dxf reader;
  ASSERT_TRUE(reader.in(QFile::encodeName(path).toStdString(), &c));
  ASSERT_EQ(c.Lines.size(), 1u);
  EXPECT_NEAR(c.Lines[0].X1, 0, 1e-3);
  EXPECT_NEAR(c.Lines[0].Y1, 0, 1e-3);
  EXPECT_NEAR(c.Lines[0].X2, 100, 1e-3);
  EXPECT_NEAR(c.Lines[0].Y2, 100, 1e-3);
  EXPECT_EQ(c.Lines[0].Layer, "FRAME");
  EXPECT_EQ(c.Lines[0].Color, 1);
  // Layer "0" comes first, then the names in the order they were set, in upper case and with the
  // space turned into an underscore.
  EXPECT_EQ(c.Layers, (std::vector<std::string>{"0", "FRAME", "WHEELS", "ROCKER_LINK"}));

  // The circle, and the filled square as the outline of a closed polyline.
  ASSERT_EQ(c.Circles.size(), 1u);
  EXPECT_NEAR(c.Circles[0].cx, 100, 1e-3);
  EXPECT_NEAR(c.Circles[0].cy, 50, 1e-3);
  EXPECT_NEAR(c.Circles[0].radius, 30, 1e-3);

  // The screen's clockwise quarter from the right end down becomes 270..360 degrees.
  ASSERT_EQ(c.Arcs.size(), 1u);
  EXPECT_NEAR(c.Arcs[0].cx, 0, 1e-3);
  EXPECT_NEAR(c.Arcs[0].cy, 50, 1e-3);
  EXPECT_NEAR(c.Arcs[0].radius, 20, 1e-3);
  // Turning y upwards mirrors the angles: 0..90 becomes -90..0, that is 270..360, and the ends
  // change places because DXF arcs run counter-clockwise.
  EXPECT_NEAR(c.Arcs[0].angle1, 270, 1e-3);
  // The end may be written as 360 or as 0; fmod makes both 0.
  EXPECT_NEAR(std::fmod(c.Arcs[0].angle2, 360.0), 0, 1e-3);

  ASSERT_EQ(c.Polylines.size(), 2u);
  // Bit 1 of the flags marks a closed polyline, so three vertices are enough and the first is not
  // repeated.
  EXPECT_EQ(c.PolylineFlags[0] & 1, 1);
  ASSERT_EQ(c.Polylines[0].size(), 3u);
  EXPECT_NEAR(c.Polylines[0][2].x, 20, 1e-3);
  EXPECT_NEAR(c.Polylines[0][2].y, 80, 1e-3);
  ASSERT_EQ(c.Polylines[1].size(), 4u);

  ASSERT_EQ(c.Texts.size(), 1u);
  EXPECT_NEAR(c.Texts[0].ipx, 10, 1e-3);
  // Characters beyond ASCII are escaped, never written as raw bytes.
  EXPECT_NE(c.Texts[0].text.find("\\U+00F6"), std::string::npos);
  // Without the cast, a signed char would make bytes from 128 up negative and they would pass.
  for (char ch : dxf) EXPECT_LT(static_cast<unsigned char>(ch), 128);
}

TEST(DxfWriter, TextsAndLayersCannotBreakTheFileStructure) {
  TRecordingDrawing canvas;
  canvas.Resize(100, 100);
  canvas.BeginDrawing(true, nullptr);
  // DXF is made of line pairs, a group code and its value. Written raw, these line breaks would
  // add a 0/EOF pair and end the file early.
  canvas.SetLayer(QStringLiteral("a\r\n0\r\nEOF"));
  canvas.Text(10, 10, QStringLiteral("x\r\n  0\r\nEOF"));
  canvas.Line(0, 0, 10, 10);
  TVectorPage page;
  page.Width = page.Height = 100;
  const QByteArray dxf = WriteDXF(canvas.Shapes(), page);
  // The letters EOF may remain inside a longer line; the closing one alone may fill a line of its
  // own.
  EXPECT_EQ(dxf.count("\nEOF\r\n"), 1);
  EXPECT_TRUE(dxf.endsWith("EOF\r\n"));
}

TEST_F(VectorExportTest, SvgParsesAndRendersInPlace) {
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(WriteSVG(canvas.Shapes(), page, QStringLiteral("Test bike"), buffer));
  const QByteArray svg = buffer.data();

  // Well-formed XML with the page in millimetres.
  QXmlStreamReader xml(svg);
  QString width, viewBox;
  // Read to the end, since hasError() knows only about what has been parsed so far.
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("svg")) {
      width = xml.attributes().value(QLatin1String("width")).toString();
      viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(width, QStringLiteral("200mm"));
  // The page's top left is ((0 - 100) * 0.5, (0 - 300) * 0.5) = (-50, -150) with y down, and 400
  // by 320 pixels give 200 by 160 mm.
  EXPECT_EQ(viewBox.split(u' ', Qt::SkipEmptyParts), (QStringList{"-50", "-150", "200", "160"}));

  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  // As large as the recorded page, so the rendered picture can be probed at the coordinates used
  // for drawing.
  QImage img(400, 320, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    renderer.render(&p);
  }
  QDir().mkpath(QStringLiteral("pictures"));
  img.save(QStringLiteral("pictures/vector_export.png"));
  // Back in pixels: the red line passes (200, 200), the blue circle's right edge lies at (360, 200)
  // and its centre stays empty; the filled square is filled.
  const auto isRed = [&](int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
  };
  const auto isBlue = [&](int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return c.blue() > 200 && c.red() < 80 && c.green() < 80;
  };
  EXPECT_TRUE(isRed(200, 200));
  EXPECT_TRUE(isBlue(360, 200));
  EXPECT_EQ(img.pixelColor(300, 200), QColor(Qt::white));
  EXPECT_NE(img.pixelColor(210, 260), QColor(Qt::white));
}

}  // namespace
