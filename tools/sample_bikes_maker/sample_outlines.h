#pragma once
// Outlines of a sample bike's design position: a member of rounded ends along every edge of a
// moving element (a plate for a short rocker) and a lug from every frame pivot outside the main
// frame's outline to that outline.

class TFrameCalculator;

void AddSampleOutlines(TFrameCalculator& fc);
