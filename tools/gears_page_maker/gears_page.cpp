/*
 * Builds an HTML table of sprocket ratios as one string. The tooth lists set its shape: the driven
 * ones give the heading and the columns, the driving ones the rows, and GearRatioText fills the
 * cells.
 */
#include "gears_page_maker/gears_page.h"

TGearTeeth StandardGearTeeth() {
  TGearTeeth t;
  for (int d = 10; d <= 22; ++d) t.Driving.push_back(d);
  for (int d = 10; d <= 22; ++d) t.Driven.push_back(d);
  for (int d : {24, 26, 28, 30, 32, 34, 36, 38, 40, 42}) t.Driven.push_back(d);
  return t;
}

QString GearRatioText(int Driving, int Driven) {
  // The casts avoid integer division: 10 / 24 gives "0.417". QString::number writes a point in any
  // locale.
  return QString::number(double(Driving) / double(Driven), 'f', 3);
}

QString GearsPageHtml(const TGearTeeth& Teeth) {
  QString h;
  h += QStringLiteral(
      "<html>\n<head><meta charset=\"utf-8\"><title>Gear ratios</title></head>\n<body>\n"
      "<h3>Gear ratios</h3>\n"
      "<p>Ratio = teeth of the driving sprocket (rows) / teeth of the driven sprocket (columns). "
      "Click a ratio to take it.</p>\n"
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr><th></th>");
  for (int n : Teeth.Driven) h += QStringLiteral("<th>%1</th>").arg(n);
  h += QStringLiteral("</tr>\n");
  for (int d : Teeth.Driving) {
    h += QStringLiteral("<tr><th>%1</th>").arg(d);
    for (int n : Teeth.Driven) {
      const QString r = GearRatioText(d, n);
      // One arg call fills both places, so link and text agree.
      h += QStringLiteral("<td><a href=\"http://ratio/%1\">%1</a></td>").arg(r);
    }
    h += QStringLiteral("</tr>\n");
  }
  h += QStringLiteral("</table>\n</body>\n</html>\n");
  return h;
}
