#pragma once
// A template's design made into the project text that the archive holds, built and checked by the
// code of the sample bikes.

#include <QStringList>

#include "tools/sample_bikes_maker/sample_check.h"
#include "tools/template_maker/template_designs.h"

// The project text (web-library form, fixed save time) of a template, calculated and with a spring
// for its sag; faults gets every figure the check finds out of its range.
QStringList MakeTemplateText(const TTemplateDesign& t, QStringList& faults, TSampleFigures& figures);
