#include "tools/generator/CoreCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
// Coil formers: wall of the tube, clearance to the outer legs and flange thickness of a family, capped for
// small cores at 4.5 %, 2 % and 5 % of the core's width. The ETD figures reproduce the published coil
// formers of ETD 29, 34 and 44, the RM figures that of RM 8.
void CoilFormer(TCoreShape& s, double wall, double clearance, double flange, double width)
{
    s.Bobbin = TBobbinKind::bkCoilFormer;
    s.Wall = std::min(wall, 0.045 * width);
    s.Clearance = std::min(clearance, 0.02 * width);
    s.Flange = std::min(flange, 0.05 * width);
}

class TBuilder
{
public:
    std::vector<TCoreShape> Cores;

    TCoreShape& Add(const TCoreShape& s)
    {
        Cores.push_back(s);
        TCoreShape& c = Cores.back();
        if (!c.LowProfile && !c.Hole)
            c.Id = ++FNumber * 10; // variants take the number of their listed row plus 1 (low profile), 2 (hole)
        else
            c.Id = FNumber * 10 + (c.LowProfile ? 1 : 2);
        return c;
    }

    // E pair with rectangular legs.
    TCoreShape& E(const char* name, double a, double b, double c, double d, double e, double f)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfE;
        s.A = a, s.B = b, s.C = c, s.D = d, s.E = e, s.F = f;
        CoilFormer(s, 1.0, 0.4, 1.0, a);
        return Add(s);
    }

    // Planar E pair with printed windings, and its low-profile variant: one E half closed by a plate.
    void PlanarE(const char* name, double a, double b, double c, double d, double e, double f, double plate,
                 double radius)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfE, s.Bobbin = TBobbinKind::bkPlanar;
        s.A = a, s.B = b, s.C = c, s.D = d, s.E = e, s.F = f, s.Radius = radius;
        Add(s);
        s.Family = TCoreFamily::cfEPlate, s.Plate = plate, s.LowProfile = true, s.Valid = 2;
        Add(s);
    }

    TCoreShape& Efd(const char* name, double a, double b, double c, double d, double e, double f, double centreDepth)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfEfd;
        s.A = a, s.B = b, s.C = c, s.D = d, s.E = e, s.F = f, s.CentreDepth = centreDepth;
        CoilFormer(s, 0.7, 0.3, 0.8, a);
        return Add(s);
    }

    // Round centre leg (ETD, ER, EQ); planar shapes carry printed windings.
    TCoreShape& Round(const char* name, double a, double b, double c, double d, double e, double f, bool planar)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfRoundLeg;
        s.A = a, s.B = b, s.C = c, s.D = d, s.E = e, s.F = f;
        if (planar) {
            s.Bobbin = TBobbinKind::bkPlanar;
            s.LowProfile = false;
        } else {
            CoilFormer(s, 1.3, 0.6, 1.45, a);
        }
        return Add(s);
    }

    // EQ pair and its low-profile variant with the window height reduced.
    void Eq(const char* name, double a, double b, double c, double d, double e, double f, double lowProfileWindow)
    {
        TCoreShape& s = Round(name, a, b, c, d, e, f, true);
        TCoreShape lp = s;
        lp.D = lowProfileWindow;
        lp.B = b - (d - lowProfileWindow);
        lp.LowProfile = true, lp.Valid = 2;
        Add(lp);
    }

    TCoreShape& Pq(const char* name, double a, double b, double c, double d, double e, double f, double g)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfPq;
        s.A = a, s.B = b, s.C = c, s.D = d, s.E = e, s.F = f, s.G = g;
        CoilFormer(s, 1.0, 0.5, 1.2, a);
        return Add(s);
    }

    // RM core without centre hole, its variant with the hole for a gap adjuster and, where made, its
    // low-profile variant (window height 58 %).
    void Rm(const char* name, double across, double side, double slot, double window, double post, double height,
            double windowHeight, bool lowProfile, bool bobbin)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfRm;
        s.Across = across, s.Side = side, s.Slot = slot, s.WindowDiameter = window, s.PostDiameter = post;
        s.Height = height, s.WindowHeight = windowHeight;
        CoilFormer(s, 0.7, 0.2, 0.5, across);
        if (!bobbin)
            s.Bobbin = TBobbinKind::bkNone;
        Add(s);
        if (lowProfile) {
            TCoreShape lp = s;
            lp.WindowHeight = 0.58 * windowHeight;
            lp.Height = height - (windowHeight - lp.WindowHeight);
            lp.LowProfile = true, lp.Valid = 2;
            Add(lp);
        }
        TCoreShape hole = s;
        hole.HoleDiameter = 0.43 * post;
        hole.Hole = true, hole.Valid = 2;
        Add(hole);
    }

    // Pot core with its centre hole and two wire slots.
    TCoreShape& Pot(const char* name, double outer, double window, double post, double hole, double height,
                    double windowHeight, double slotWidth)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfPot, s.Hole = true;
        s.OuterDiameter = outer, s.WindowDiameter = window, s.PostDiameter = post, s.HoleDiameter = hole;
        s.Height = height, s.WindowHeight = windowHeight, s.Slots = 2, s.SlotWidth = slotWidth;
        CoilFormer(s, 0.5, 0.2, 0.5, outer);
        s.Hole = false; // the listed row; the flag is set below so that the id is that of a listed row
        TCoreShape& c = Add(s);
        c.Hole = true;
        return c;
    }

    TCoreShape& Ring(const char* name, double outer, double inner, double height)
    {
        TCoreShape s;
        s.Name = name, s.Family = TCoreFamily::cfRing, s.Bobbin = TBobbinKind::bkToroid;
        s.OuterDiameter = outer, s.InnerDiameter = inner, s.RingHeight = height;
        return Add(s);
    }

private:
    int FNumber = 0;
};

double Unit(uint64_t seed)
{
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) / double(1ull << 53) * 2 - 1;
}
} // namespace

std::vector<TCoreShape> TCoreCatalogue::DevelopmentCores()
{
    TBuilder b;
    // E cores (IEC 62317-8 sizes): A, B (half), C, D (half), E, F. E 42/21/15 from the mean of its drawing's
    // tolerance limits. E 13/7/4 is kept without coil-former data.
    b.E("E 13/7/4", 12.7, 6.4, 3.7, 4.6, 9.0, 3.7).Bobbin = TBobbinKind::bkNone;
    b.E("E 16/8/5", 16.0, 8.1, 4.6, 5.8, 11.5, 4.6);
    b.E("E 20/10/6", 20.0, 10.1, 5.9, 6.4, 14.1, 5.9);
    b.E("E 25/13/7", 25.2, 12.7, 7.4, 8.7, 17.9, 7.4);
    b.E("E 30/15/7", 30.0, 15.0, 7.2, 9.8, 19.8, 7.2);
    b.E("E 32/16/9", 32.0, 16.3, 9.4, 11.5, 22.9, 9.4);
    b.E("E 42/21/15", 42.15, 21.0, 14.9, 15.1, 30.2, 11.95);
    b.E("E 42/21/20", 42.15, 21.0, 19.7, 15.1, 30.2, 11.95);
    b.E("E 47/20/16", 46.9, 19.6, 15.6, 12.2, 32.6, 15.6);
    b.E("E 55/28/21", 55.2, 27.6, 20.7, 18.7, 38.0, 17.0);
    b.E("E 56/24/19", 56.0, 24.0, 18.8, 14.7, 38.2, 18.8);
    b.E("E 65/32/27", 65.0, 32.5, 27.0, 22.3, 44.6, 19.8);
    b.E("E 71/33/32", 70.5, 33.1, 31.8, 21.9, 48.0, 21.8);
    b.E("E 80/38/20", 80.0, 38.1, 19.7, 28.2, 59.3, 19.7);

    // Planar E cores (IEC 62317-9), E pair and E with plate.
    b.PlanarE("E 14/3.5/5", 14.0, 3.5, 5.0, 2.0, 11.0, 3.0, 1.5, 0.8);
    b.PlanarE("E 18/4/10", 18.0, 4.0, 10.0, 2.0, 14.0, 4.0, 2.0, 0.8);
    b.PlanarE("E 22/6/16", 21.8, 5.7, 15.8, 3.2, 16.8, 5.0, 2.5, 0);
    b.PlanarE("E 32/6/20", 31.75, 6.35, 20.32, 3.18, 24.9, 6.35, 3.18, 0);
    b.PlanarE("E 38/8/25", 38.1, 8.26, 25.4, 4.45, 30.2, 7.6, 3.8, 0);
    b.PlanarE("E 43/10/28", 43.2, 9.5, 27.9, 5.4, 34.7, 8.1, 4.1, 0);
    b.PlanarE("E 58/11/38", 58.4, 10.5, 38.1, 6.5, 50.0, 8.1, 4.0, 0);
    b.PlanarE("E 64/10/50", 64.0, 10.2, 50.8, 5.1, 53.6, 10.2, 5.1, 0);

    // ETD cores (IEC 61185): means of the tolerance limits of the drawings (most tolerances are one-sided);
    // the centre-leg diameters agree with the published minimum sections.
    b.Round("ETD 29", 29.8, 15.8, 9.5, 11.15, 22.7, 9.5, false);
    b.Round("ETD 34", 34.2, 17.3, 10.8, 11.95, 26.3, 10.8, false);
    b.Round("ETD 39", 39.2, 19.8, 12.5, 14.35, 30.0, 12.5, false);
    b.Round("ETD 44", 44.2, 22.3, 14.8, 16.25, 33.2, 14.8, false);
    b.Round("ETD 49", 48.9, 24.7, 16.3, 17.85, 36.8, 16.3, false);
    b.Round("ETD 54", 54.5, 27.6, 18.9, 20.2, 41.5, 18.9, false);
    b.Round("ETD 59", 60.0, 31.0, 21.65, 22.5, 44.7, 21.65, false);

    b.Efd("EFD 15/8/5", 15.0, 7.5, 4.65, 5.5, 11.0, 5.3, 2.4);
    b.Efd("EFD 20/10/7", 20.0, 10.0, 6.65, 7.7, 15.4, 8.9, 3.6);
    b.Efd("EFD 25/13/9", 25.0, 12.5, 9.1, 9.3, 18.7, 11.4, 5.2);
    b.Efd("EFD 30/15/9", 30.0, 15.0, 9.1, 11.2, 22.4, 14.6, 4.9);

    // ER cores; the planar ones are low-profile shapes of their own (listed with the flag set).
    b.Round("ER 18/3/10", 18.0, 3.15, 9.7, 1.55, 15.6, 6.2, true).LowProfile = true;
    b.Round("ER 23/5/13", 23.2, 5.1, 12.5, 3.1, 20.2, 8.0, true).LowProfile = true;
    b.Round("ER 32/6/25", 31.7, 6.0, 25.1, 3.2, 27.2, 12.4, true).LowProfile = true;
    b.Round("ER 28/17/11", 28.3, 14.0, 11.2, 9.9, 21.75, 9.9, false);
    b.Round("ER 35/21/11", 35.0, 20.7, 11.3, 14.7, 26.15, 11.3, false);
    b.Round("ER 42/22/15", 42.0, 22.3, 15.5, 15.55, 30.05, 15.5, false);

    b.Eq("EQ 20/6.3/14", 20.0, 3.15, 14.0, 2.1, 18.0, 8.8, 1.3);
    b.Eq("EQ 25/5.5/18", 25.0, 2.75, 18.0, 1.65, 22.4, 11.0, 1.0);
    b.Eq("EQ 30/8/20", 30.0, 4.0, 20.0, 2.65, 26.0, 11.0, 1.6);

    b.Pq("PQ 20/16", 20.5, 8.1, 14.0, 5.15, 18.0, 8.8, 12.0);
    b.Pq("PQ 20/20", 20.5, 10.1, 14.0, 7.15, 18.0, 8.8, 12.0);
    b.Pq("PQ 26/20", 26.5, 10.08, 19.0, 5.75, 22.5, 12.0, 15.5);
    b.Pq("PQ 26/25", 26.5, 12.4, 19.0, 8.05, 22.5, 12.0, 15.5);
    b.Pq("PQ 32/20", 32.0, 10.3, 22.0, 5.75, 27.5, 13.45, 19.0);
    b.Pq("PQ 32/30", 32.0, 15.2, 22.0, 10.65, 27.5, 13.45, 19.0);
    b.Pq("PQ 35/35", 35.1, 17.4, 26.0, 12.5, 32.0, 14.35, 23.5);
    b.Pq("PQ 40/40", 40.5, 19.9, 28.0, 14.75, 37.0, 14.9, 28.0);
    b.Pq("PQ 50/50", 50.0, 25.0, 32.0, 18.05, 44.0, 20.0, 32.0);

    // RM cores (IEC 62317-4): across chamfers, side, slot, window and post diameters, height and window
    // height of the set. RM 8 and RM 12 from the means of their drawings' tolerances. RM 4 is kept without
    // coil-former data.
    b.Rm("RM 4", 11.0, 9.4, 5.0, 8.15, 3.9, 10.2, 7.0, false, false);
    b.Rm("RM 5", 14.0, 11.8, 6.4, 10.6, 4.8, 10.2, 6.4, false, true);
    b.Rm("RM 6", 17.25, 14.1, 8.0, 12.7, 6.3, 12.2, 8.2, true, true);
    b.Rm("RM 8", 22.75, 19.3, 10.85, 17.3, 8.4, 16.2, 11.25, true, true);
    b.Rm("RM 10", 27.3, 23.7, 13.0, 21.5, 10.7, 18.4, 12.6, true, true);
    b.Rm("RM 12", 36.75, 29.25, 16.0, 25.5, 12.6, 24.2, 17.1, true, true);
    b.Rm("RM 14", 40.9, 33.7, 18.5, 29.6, 14.75, 29.7, 20.8, true, true);

    // Pot cores (IEC 62317-2): outer, window, post and hole diameters, height, window height, slot width.
    b.Pot("P 9/5", 9.15, 7.5, 3.8, 2.0, 5.3, 3.6, 1.0);
    b.Pot("P 11/7", 11.1, 9.15, 4.65, 2.0, 6.5, 4.4, 1.2);
    b.Pot("P 14/8", 13.9, 11.8, 5.9, 3.0, 8.3, 5.6, 1.4);
    b.Pot("P 18/11", 17.9, 15.1, 7.3, 3.05, 10.5, 7.3, 1.6);
    b.Pot("P 22/13", 21.6, 18.0, 9.25, 4.5, 13.4, 9.2, 1.8);
    b.Pot("P 26/16", 25.5, 21.6, 11.3, 5.5, 16.0, 11.0, 2.0);
    b.Pot("P 30/19", 29.8, 25.3, 13.3, 5.5, 18.8, 13.0, 2.2);
    b.Pot("P 36/22", 35.5, 30.0, 16.0, 5.5, 21.8, 14.8, 2.4);
    b.Pot("P 42/29", 42.4, 35.6, 17.8, 5.5, 29.6, 20.4, 2.6);

    // Ring cores: outer diameter / inner diameter / height.
    b.Ring("R 6.3/3.8/2.5", 6.3, 3.8, 2.5);
    b.Ring("R 9.5/4.8/3.2", 9.5, 4.8, 3.2);
    b.Ring("R 10/6/4", 10.0, 6.0, 4.0);
    b.Ring("R 12.5/7.5/5", 12.5, 7.5, 5.0);
    b.Ring("R 16/9.6/6.3", 16.0, 9.6, 6.3);
    b.Ring("R 20/10/7", 20.0, 10.0, 7.0);
    b.Ring("R 25/15/10", 25.0, 15.0, 10.0);
    b.Ring("R 29/19/7.5", 29.0, 19.0, 7.5);
    b.Ring("R 36/23/15", 36.0, 23.0, 15.0);
    b.Ring("R 40/24/16", 40.0, 24.0, 16.0);
    b.Ring("R 50/30/20", 50.0, 30.0, 20.0);
    b.Ring("R 63/38/25", 63.0, 38.0, 25.0);
    return b.Cores;
}

TCoreShape TCoreCatalogue::Variant(const TCoreShape& shape, int copy)
{
    TCoreShape s = shape;
    s.Id = copy * 1000 + shape.Id;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " v%03d", copy);
    s.Name = shape.Name + suffix;
    // One factor per listed shape and copy, so that a shape and its variants stay one family.
    const double k = 1 + 0.15 * Unit(uint64_t(copy) * 7919ull + uint64_t(shape.Id / 10) * 104729ull);
    for (double* d : {&s.A, &s.B, &s.C, &s.D, &s.E, &s.F, &s.G, &s.CentreDepth, &s.Plate, &s.Radius, &s.Across,
                      &s.Side, &s.Slot, &s.OuterDiameter, &s.WindowDiameter, &s.PostDiameter, &s.HoleDiameter,
                      &s.Height, &s.WindowHeight, &s.SlotWidth, &s.InnerDiameter, &s.RingHeight, &s.Wall,
                      &s.Clearance, &s.Flange})
        *d *= k;
    return s;
}
