#pragma once
// The effective parameters of a core set from the dimensions of its shape by the rules of IEC 60205
// ("Calculation of the effective parameters of magnetic piece parts"): the core constants C1 = Σ l/A and
// C2 = Σ l/A² over the uniform sections of the magnetic path, le = C1²/C2, Ae = C1/C2, Ve = le·Ae, with the mean
// dimensions of the drawing, and a sharp corner taken as the mean circular path between the centres of area of
// the adjacent sections with the mean of their areas. The catalogue generator and the import of MAS core shapes
// both compute with these functions. Plain functions of their inputs: no Qt, no database.
//
// The dimensions of one core shape (a set of two halves, or an E half with a plate), in mm, are the means of the
// tolerance limits of the shape's drawing, as IEC 60205 asks; the catalogue's shapes take them from the IEC 62317
// drawings.
#include <string>
#include <vector>

enum class TCoreFamily {
    cfE,        // E pair: rectangular legs
    cfEPlate,   // E half closed by a plate (low profile)
    cfEfd,      // E pair with a flat, thinner centre leg
    cfRoundLeg, // E pair with a round centre leg and outer legs hollowed by the round window (ETD, ER, EQ)
    cfPq,       // as cfRoundLeg, outer legs end in flat faces at distance G (PQ)
    cfRm,       // RM: square outline with chamfered corners, wire slots on two sides
    cfPot,      // pot core with two wire slots
    cfRing      // ring core
};

enum class TBobbinKind { bkNone, bkCoilFormer, bkPlanar, bkToroid };

struct TCoreShape {
    std::string Name;
    int Id = 0;
    int Valid = 1;          // 1 = listed; other values: reached only as a variant of the listed row
    bool LowProfile = false;
    bool Hole = false;
    TCoreFamily Family = TCoreFamily::cfE;

    // E types: A width, B height of one half, C depth, D window height of one half, E window width (or
    // diameter), F centre-leg width (or diameter), G distance between the flat ends of the outer legs
    // (PQ, EQ, planar ER; 0 where the legs follow the round window to the core's edge),
    // CentreDepth the depth of an EFD centre leg, Plate the plate thickness, Radius the corner radius of
    // the legs (planar cores).
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, CentreDepth = 0, Plate = 0, Radius = 0;

    // RM: Across the width across the corner chamfers, Side the width of the square outline, Slot the
    // width of the wire slot. RM and pot: OuterDiameter (pot), WindowDiameter, PostDiameter, HoleDiameter,
    // Height and WindowHeight of the set, Slots and SlotWidth (pot).
    double Across = 0, Side = 0, Slot = 0;
    double OuterDiameter = 0, WindowDiameter = 0, PostDiameter = 0, HoleDiameter = 0;
    double Height = 0, WindowHeight = 0;
    int Slots = 0;
    double SlotWidth = 0;

    // Ring: OuterDiameter, InnerDiameter, RingHeight.
    double InnerDiameter = 0, RingHeight = 0;

    // Coil former: wall of the tube, clearance to the outer legs, flange thickness.
    TBobbinKind Bobbin = TBobbinKind::bkCoilFormer;
    double Wall = 0, Clearance = 0, Flange = 0;
};

struct TPathSegment {
    double Length = 0; // mm
    double Area = 0;   // mm²
};

struct TEffectiveParameters {
    double C1 = 0, C2 = 0; // mm⁻¹, mm⁻³
    double Le = 0, Ae = 0, Ve = 0, Amin = 0;
};

// The effective parameters of the shape (IEC 60205). Throws std::invalid_argument when a section of the path
// has no cross-section (a dimension that leaves no material); the results may be non-finite for absurd
// dimensions, which the caller checks.
TEffectiveParameters IecEffectiveParameters(const TCoreShape& shape);
// C1, C2, le, Ae, Ve of a path of uniform segments (segments of no length are skipped), with amin as Amin.
TEffectiveParameters IecFromSegments(const std::vector<TPathSegment>& segments, double amin);
// Area and mean radius of two outer legs: |x| from x0 to halfWidth, |y| up to halfDepth and x + |y| up to
// chamfer, outside the window circle of radius windowRadius (RM cores).
void IecLegRegion(double x0, double halfWidth, double halfDepth, double chamfer, double windowRadius, double* area,
                  double* meanRadius);
