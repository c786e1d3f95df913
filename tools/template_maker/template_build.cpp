/*
 * Turns a template design into project text; the written text, not the bike in memory, is what
 * gets checked.
 */
#include "tools/template_maker/template_build.h"

#include "bikemodel/frame_calculator.h"
#include "tools/sample_bikes_maker/sample_bikes.h"

QStringList MakeTemplateText(const TTemplateDesign& t, QStringList& faults, TSampleFigures& figures) {
  const auto fc = samplebikes::MakeSampleBike(t.Design);
  fc->BrandName = QStringLiteral("Template");
  fc->CalcAll(0);
  // With an error set no spring is fitted, yet the text is still checked.
  if (!fc->Error()) samplebikes::FitSpring(*fc);
  QStringList text = samplebikes::TextWithFixedSaveTime(*fc, smWebLibrary);
  faults = CheckBikeText(text, t.Design.Travel, figures);
  return text;
}
