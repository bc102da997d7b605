#pragma once
// AL value of a gapped core: the inductance factor AL, the air gap s, the effective permeability µe and the
// inductance L of N turns, for the ideal gap (no fringe flux) and for E cores whose K-factors take the fringe flux
// into account (AL = K1·s^K2, fitted by the catalogue generator to McLyman's fringing factor). Plain functions of their inputs: no widgets, no database.
//
// A quantity worked out from another output uses that output as the tab shows it (rounded to its decimals), so
// the shown numbers agree with each other; each result says how many decimals its output is shown with.
#include "design/CatalogueRecords.h"
#include <QString>
#include <QStringList>

// Decimals of the shown values.
constexpr int AlShownDecimals = 1;         // AL [nH]
constexpr int AirGapShownDecimals = 2;     // s [mm]
constexpr int InductanceShownDecimals = 3; // L [mH]
constexpr int MueShownDecimals = 0;        // µe

// Items of the tab's input choices.
enum TAlGapItem { agAl = 0, agAirGap = 1 };            // AL typed → s, or s typed → AL
enum TAlInductanceItem { aiAl = 0, aiInductance = 1 }; // AL and N typed → L, or L and N typed → AL

// Fringe-flux K-factors apply to E cores in these materials only (exact, case-sensitive names) …
extern const QStringList KFactorMaterials;
// … and for the air gaps they are fitted over: the core's own range where the catalogue stores it (COR_SMIN,
// COR_SMAX: the generator fits the power law over the widest range within 0.1 mm to 3.5 mm, or to the window
// height, that follows the fringing model within 1.8 %), else 0.1 mm to 3.5 mm (bounds included).
constexpr double KFactorMinGap = 0.1;
constexpr double KFactorMaxGap = 3.5;
struct TKFactorGapRange {
    double lo = KFactorMinGap; // [mm]
    double hi = KFactorMaxGap; // [mm]
    bool Contains(double s) const { return s >= lo && s <= hi; }
};
// The core's fitted range; the general 0.1 to 3.5 mm where the row has none (older catalogues, user cores with
// typed K-factors) or a pair that is no range (missing half, not 0 < lo < hi ≤ 100 mm, not finite).
TKFactorGapRange KFactorGapRangeOf(const TCoreData* core);

// Why a group gives no result or only part of it; the tab decides what to show.
enum class TAlValueStatus {
    Done,               // output and µe
    NoInput,            // nothing to work out (no turns, no positive K-factor input, unknown input item)
    InvalidCore,        // Ae or le is 0 (the fringe-flux group: output given, µe not)
    NoKFactors,         // K1 or K2 of the core is 0
    NotKFactorMaterial, // the material is not one of KFactorMaterials
    GapOutOfRange,      // the typed gap lies outside the K-factors' range
    ZeroOutput,         // the fringe-flux output, as shown, is 0: no µe
};

struct TAlValueResult {
    TAlValueStatus status = TAlValueStatus::NoInput;
    double output = 0;      // the other quantity of the group: s [mm], AL [nH] or L [mH], rounded as shown
    int outputDecimals = 0; // decimals output is rounded to
    double mue = 0;         // effective permeability µe of the gapped core (unrounded)
};

// Group "air gap without fringe flux": µe = 1/((1 − s/le)/µi + s/le) of an ideal gap.
struct TAlAirGapInput {
    int item = agAl;  // TAlGapItem
    double value = 0; // AL [nH] (agAl) or s [mm] (agAirGap)
    double ae = 0;    // effective cross-section [mm²]
    double le = 0;    // effective magnetic path length [mm]
    double mui = 0;   // initial permeability of the material
};
// agAl: s from AL, then µe from s as shown; agAirGap: AL and µe from the typed s. InvalidCore when Ae or le is 0.
TAlValueResult AlAirGapDesign(const TAlAirGapInput& in);

// Group "L – AL": L [mH] = AL [nH] · N² · 10⁻⁶ (InductanceFromAl) and its inverse.
struct TAlInductanceInput {
    int item = aiAl;  // TAlInductanceItem
    double value = 0; // AL [nH] (aiAl) or L [mH] (aiInductance)
    double n = 0;     // number of turns
    double ae = 0;    // [mm²]
    double le = 0;    // [mm]
};
// NoInput without a positive number of turns (checked first, nothing to report), then InvalidCore for Ae or le
// of 0; µe = AL·le/(µ0·Ae) from the typed AL or from the AL as shown.
TAlValueResult AlInductanceDesign(const TAlInductanceInput& in);

// AL [nH] of N turns giving L [mH]: the inverse of L = AL·N²·10⁻⁶.
double AlFromInductance(double l, double n);

// Group "air gap with fringe flux (E cores)": AL = K1·s^K2 with the core's K-factors.
struct TAlFringeFluxInput {
    int item = agAl;      // TAlGapItem
    double value = 0;     // AL [nH] (agAl) or s [mm] (agAirGap)
    double k1 = 0;        // K-factor K1 [nH at s = 1 mm]
    double k2 = 0;        // K-factor K2 (exponent)
    QString materialName; // compared with KFactorMaterials
    double ae = 0;        // [mm²]
    double le = 0;        // [mm]
    TKFactorGapRange gaps; // the gaps the K-factors hold for
};
// In this order: NoInput unless the value is positive; NoKFactors; NotKFactorMaterial; for a typed gap
// GapOutOfRange outside gaps (a gap worked out from AL is not checked); the output;
// ZeroOutput when it is 0 as shown; InvalidCore for Ae or le of 0; µe = AL·le/(µ0·Ae) from the typed AL or the
// AL as shown (0 if µ0·Ae underflows to 0).
TAlValueResult AlFringeFluxDesign(const TAlFringeFluxInput& in);

// True when the result comes from a core and material the K-factors cover (the tab's note need not warn).
bool KFactorsApply(TAlValueStatus status);
