#pragma once
// The standard points of a bike and the shared variables that hold their point indexes. Every
// other part of the program names a standard point through its variable (pi + short name), never
// through a number or a name text. The variables are set by the start-up step "PtIndex" and are -1
// before it.

#include "foundation/point_index.h"

// clang-format off
inline TPointIndex piRW = -1;
inline TPointIndex piBB = -1;
inline TPointIndex piFW = -1;
inline TPointIndex piSHK1 = -1;
inline TPointIndex piSHK2 = -1;
inline TPointIndex piL1FR = -1;
inline TPointIndex piSWFR = -1;
inline TPointIndex piHOFR = -1;
inline TPointIndex piSLP1 = -1;
inline TPointIndex piSLP2 = -1;
inline TPointIndex piSLP3 = -1;
inline TPointIndex piEC = -1;
inline TPointIndex piDBEC = -1;
inline TPointIndex piDBFR = -1;
inline TPointIndex piSWL1 = -1;
inline TPointIndex piL1HO = -1;
inline TPointIndex piL1RT = -1;
inline TPointIndex piL1CH = -1;
inline TPointIndex piL1L2 = -1;
inline TPointIndex piL2RT = -1;
inline TPointIndex piL2SS = -1;
inline TPointIndex piFRL2 = -1;
inline TPointIndex piMPFR = -1;
inline TPointIndex piMPS2 = -1;
inline TPointIndex piCHSS = -1;
inline TPointIndex piMBL1 = -1;
inline TPointIndex piL3CH = -1;
inline TPointIndex piCHMB = -1;
inline TPointIndex piMBL2 = -1;
inline TPointIndex piL3FR = -1;
inline TPointIndex piIC = -1;
inline TPointIndex piAP = -1;
inline TPointIndex piCC = -1;
inline TPointIndex piMIN1 = -1;
inline TPointIndex piMAX1 = -1;
inline TPointIndex piMIN2 = -1;
inline TPointIndex piMAX2 = -1;
inline TPointIndex piMIN3 = -1;
inline TPointIndex piMAX3 = -1;
inline TPointIndex piCHN1 = -1;
inline TPointIndex piCHN2 = -1;
inline TPointIndex piCHN3 = -1;
inline TPointIndex piCHN4 = -1;
inline TPointIndex piCHN5 = -1;
inline TPointIndex piCHN6 = -1;
inline TPointIndex piCHN7 = -1;
inline TPointIndex piCHN8 = -1;
inline TPointIndex piCHN9 = -1;
inline TPointIndex piCHNX = -1;
inline TPointIndex piCHGU = -1;
inline TPointIndex piHTBT = -1;
inline TPointIndex piHTTP = -1;
inline TPointIndex piHSBT = -1;
inline TPointIndex piHSTP = -1;
inline TPointIndex piHST2 = -1;
inline TPointIndex piHTTT = -1;
inline TPointIndex piHTLO = -1;
inline TPointIndex piHTHI = -1;
inline TPointIndex piCRLO = -1;
inline TPointIndex piCRHI = -1;
inline TPointIndex piLLLO = -1;
inline TPointIndex piLLHI = -1;
inline TPointIndex piCR = -1;
inline TPointIndex piCF = -1;
inline TPointIndex piIFC = -1;
inline TPointIndex piASQ1 = -1;
inline TPointIndex piASQ2 = -1;
inline TPointIndex piASQ3 = -1;
inline TPointIndex piASQ4 = -1;
inline TPointIndex piARIC = -1;
inline TPointIndex piARI1 = -1;
inline TPointIndex piARI2 = -1;
inline TPointIndex piARI3 = -1;
inline TPointIndex piCG = -1;
inline TPointIndex piCGAR = -1;
inline TPointIndex piSTBT = -1;
inline TPointIndex piSTTP = -1;
inline TPointIndex piSTVT = -1;
inline TPointIndex piREST = -1;
inline TPointIndex piSEAT = -1;
inline TPointIndex piFBRW = -1;
inline TPointIndex piFBPV = -1;
inline TPointIndex piFBMT = -1;
inline TPointIndex piFBIC = -1;
inline TPointIndex piCHG2 = -1;
inline TPointIndex piPEDL = -1;
inline TPointIndex piBBGR = -1;
inline TPointIndex piSTM1 = -1;
inline TPointIndex piSTM2 = -1;
inline TPointIndex piBAR1 = -1;
inline TPointIndex piGRIP = -1;
inline TPointIndex piRST2 = -1;
inline TPointIndex piHOF1 = -1;
inline TPointIndex piHOF2 = -1;
// clang-format on

// Start-up step "PtIndex" (after "CollPoints"): registers the 87 standard points, indexes 0..86.
void RegisterStandardPointNames();
