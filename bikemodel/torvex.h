#pragma once
// Support for one maker's idler drivetrain.

class TFrameCalculator;

// An upper chain device on a moving element with the bottom bracket on the main frame; with
// CheckChain the chain must also touch the idler in the current set.
bool IsTorvexIdler(TFrameCalculator& Calc, bool CheckChain);
