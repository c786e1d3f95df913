#pragma once
// The designs of the templates that the new-bike wizard starts from: per archive id a believable
// bike of the layout its entry names, in the form of the sample designs, so that both archives are
// built and checked by the same code.

#include <QString>
#include <vector>

#include "tools/sample_bikes_maker/sample_designs.h"

struct TTemplateDesign {
  QString Id;  // the archive id of the template's entry
  TSampleDesign Design;
};

// Every template of the archive, link mode by link mode.
const std::vector<TTemplateDesign>& TemplateDesigns();
// Nil for an id no template has.
const TTemplateDesign* FindTemplateDesign(const QString& Id);
