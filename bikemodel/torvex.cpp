/*
 * Judges by the guide's type and attachments, asking about chain contact only once those fit.
 */
#include "bikemodel/torvex.h"

#include "bikemodel/frame_calculator.h"

bool IsTorvexIdler(TFrameCalculator& Calc, bool CheckChain) {
  const bool idler = Calc.ChainGuideType() != ctNone && Calc.ChainGuideAttach != 0 && Calc.BBAttach == 0;
  if (idler && CheckChain) return Calc.ChainIsOnCG(nullptr);
  return idler;
}
