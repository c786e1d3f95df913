/*
 * Fills the point name registry and, in the same calls, the shared pi variables. Each row goes
 * through R to RegisterShortStringName, which creates one index for all names of the row and
 * writes it to every variable listed. The registry has to be empty beforehand, as the rows'
 * positions are their indexes: RW gets 0, SHK6 gets 86.
 */
#include "foundation/pt_index.h"

#include "foundation/logger.h"
#include "foundation/points_collection.h"

namespace {

void R(const char* names, std::initializer_list<TPointIndex*> res, TQvPointFlags flags,
       const char* lngID = "") {
  TPointsCollection::RegisterShortStringName(QString::fromLatin1(names), res, flags,
                                             QString::fromLatin1(lngID));
}

}  // namespace

// A second run needs InitPointNameRegistry first, otherwise RW already equals a registered name
// and the call raises. A raise further down leaves the earlier variables set, the later ones
// unchanged and the end message unlogged.
void RegisterStandardPointNames() {
  GetLogger()->Log(llDebug, QStringLiteral("ptindex init start"));
  // clang-format off
  // The order gives the indexes, which project files and tables depend on.
  R("RW", {&piRW}, {});
  R("BB", {&piBB}, {fMoveable, fNoPointPath});
  R("FW", {&piFW}, {fMoveable, fNoSuspension, fFork, fNoPointPath});
  R("SHK1", {&piSHK1}, {});
  R("SHK2", {&piSHK2}, {});
  // Three names for one point: piL1FR, piSWFR and piHOFR all receive 5, so moving the point
  // through one moves it for the others.
  R("L1FR SWFR HOFR", {&piL1FR, &piSWFR, &piHOFR}, {fMoveable, fNoPointPath});
  R("SLP1", {&piSLP1}, {});
  R("SLP2", {&piSLP2}, {});
  // SLFR is an alias without a variable of its own; it is found by name and gives the index in
  // piSLP3.
  R("SLP3 SLFR", {&piSLP3}, {fMoveable, fNoPointPath});
  R("EC", {&piEC}, {});
  R("DBEC", {&piDBEC}, {});
  R("DBFR", {&piDBFR}, {fMoveable, fNoPointPath});
  R("SWL1 L1HO L1RT L1CH", {&piSWL1, &piL1HO, &piL1RT, &piL1CH}, {});
  R("L1L2 L2RT L2SS", {&piL1L2, &piL2RT, &piL2SS}, {});
  // Four-letter names also match with their halves swapped, so L2FR finds this point too and can't
  // be registered for another.
  R("FRL2", {&piFRL2}, {fMoveable, fNoPointPath});
  R("MPFR", {&piMPFR}, {fMoveable, fNoPointPath});
  R("MPS2", {&piMPS2}, {});
  R("CHSS", {&piCHSS}, {});
  R("MBL1 L3CH CHMB", {&piMBL1, &piL3CH, &piCHMB}, {});
  R("MBL2", {&piMBL2}, {});
  R("L3FR", {&piL3FR}, {fMoveable, fNoPointPath});
  // fNoExtents keeps this point out of CalcBounds, so its position never widens the extents; CC
  // below has the same flag.
  R("IC", {&piIC}, {fNoEditAndExport, fAllowExport, fNoExtents, fGeometry});
  R("AP", {&piAP}, {fHidden});
  R("CC", {&piCC}, {fNoEditAndExport, fAllowExport, fNoExtents, fGeometry});
  R("MIN1", {&piMIN1}, {fHidden});
  R("MAX1", {&piMAX1}, {fHidden});
  R("MIN2", {&piMIN2}, {fHidden});
  R("MAX2", {&piMAX2}, {fHidden});
  R("MIN3", {&piMIN3}, {fHidden});
  R("MAX3", {&piMAX3}, {fHidden});
  R("CHN1", {&piCHN1}, {fNoEditAndExport, fDrivetrain});
  R("CHN2", {&piCHN2}, {fNoEditAndExport, fDrivetrain});
  R("CHN3", {&piCHN3}, {fNoEditAndExport, fDrivetrain});
  R("CHN4", {&piCHN4}, {fNoEditAndExport, fDrivetrain});
  R("CHN5", {&piCHN5}, {fNoEditAndExport, fDrivetrain});
  R("CHN6", {&piCHN6}, {fNoEditAndExport, fDrivetrain});
  R("CHN7", {&piCHN7}, {fNoEditAndExport, fDrivetrain});
  R("CHN8", {&piCHN8}, {fNoEditAndExport, fDrivetrain});
  R("CHN9", {&piCHN9}, {fNoEditAndExport, fDrivetrain});
  // Index 39, the last of the run that starts with CHN1 at 30. A name such as CHN10 would have
  // five characters, and only names of two or four compare.
  R("CHNX", {&piCHNX}, {fNoEditAndExport, fDrivetrain});
  R("CHGU", {&piCHGU}, {fDrivetrain});
  R("HTBT", {&piHTBT}, {fMoveable, fNoEditAndExport, fHeadset, fGeometry});
  R("HTTP", {&piHTTP}, {fMoveable, fNoEditAndExport, fHeadset, fGeometry});
  R("HSBT", {&piHSBT}, {fHidden, fHeadset});
  R("HSTP", {&piHSTP}, {fHidden, fHeadset});
  R("HST2", {&piHST2}, {fHidden, fHeadset});
  R("HTTT", {&piHTTT}, {fHidden, fGeometry});
  R("HTLO", {&piHTLO}, {fHidden, fHeadset});
  R("HTHI", {&piHTHI}, {fHidden, fHeadset});
  R("CRLO", {&piCRLO}, {fHidden, fFork});
  R("CRHI", {&piCRHI}, {fHidden, fFork});
  R("LLLO", {&piLLLO}, {fHidden, fFork});
  R("LLHI", {&piLLHI}, {fHidden, fFork});
  R("CR", {&piCR}, {fNoEditAndExport, fGeometry});
  R("CF", {&piCF}, {fNoEditAndExport, fNoPointPath, fGeometry});
  R("IFC_ ASIC", {&piIFC}, {fNoEditAndExport, fGeometry});
  R("ASQ1", {&piASQ1}, {fHidden});
  R("ASQ2", {&piASQ2}, {fHidden});
  R("ASQ3", {&piASQ3}, {fHidden});
  R("ASQ4", {&piASQ4}, {fHidden});
  R("ARIC", {&piARIC}, {fNoEditAndExport, fGeometry});
  R("ARI1", {&piARI1}, {fHidden});
  R("ARI2", {&piARI2}, {fHidden});
  R("ARI3", {&piARI3}, {fHidden});
  R("CG", {&piCG}, {fNoSuspension, fNoPointPath});
  R("CGAR", {&piCGAR}, {fNoSuspension, fNoPointPath});
  R("STBT", {&piSTBT}, {fMoveable, fNoEditAndExport, fGeometry});
  R("STTP", {&piSTTP}, {fMoveable, fNoEditAndExport, fGeometry});
  R("STVT", {&piSTVT}, {fNoEditAndExport, fGeometry});
  R("REST", {&piREST}, {fNoEditAndExport, fGeometry, fDrivetrain});
  // The last text is the translation key that PointLngID returns; rows without one register an
  // empty key.
  R("SEAT", {&piSEAT}, {fNoEditAndExport, fGeometry, fCockpit}, "Saddle");
  R("FBRW", {&piFBRW}, {fDrivetrain, fFloaterBrake});
  R("FBPV", {&piFBPV}, {fDrivetrain, fFloaterBrake});
  R("FBMT", {&piFBMT}, {fDrivetrain, fFloaterBrake});
  R("FBIC", {&piFBIC}, {fNoEditAndExport, fAllowExport});
  R("CHG2", {&piCHG2}, {fDrivetrain});
  R("PEDL", {&piPEDL}, {fNoEditAndExport, fDrivetrain}, "Pedal");
  R("BBGR", {&piBBGR}, {fNoEditAndExport, fGeometry});
  R("STM1", {&piSTM1}, {fNoEditAndExport, fSteering, fGeometry}, "Stem_1");
  R("STM2", {&piSTM2}, {fNoEditAndExport, fSteering}, "Stem_2");
  R("BAR1", {&piBAR1}, {fNoEditAndExport, fSteering});
  R("GRIP", {&piGRIP}, {fNoEditAndExport, fSteering, fCockpit}, "Handlebar");
  R("RST2", {&piRST2}, {fNoEditAndExport, fSteering, fGeometry, fDrivetrain}, "Effective_Reach_/_Bar_Stack_intersection");
  R("HOF1", {&piHOF1}, {fHidden, fNoEditAndExport, fSteering, fGeometry});
  R("HOF2", {&piHOF2}, {fHidden, fNoEditAndExport, fSteering, fGeometry});
  // No variable receives index 85 or, in the next row, 86; code gets them by translating the name.
  R("SHK5", {}, {});
  // A new point belongs after this row, where it gets 87. Inserted higher up, it would shift every
  // index below it.
  R("SHK6", {}, {});
  // clang-format on
  GetLogger()->Log(llDebug, QStringLiteral("ptindex init end"));
}
