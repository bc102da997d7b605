#pragma once
// Enamelled copper wires AWG 10 … 50: d = 0.127 mm · 92^((36 − n)/39), grade-1 enamel build
// t = 0.0375·d^0.515 mm (fit of the published grade-1 outer diameters), square winding packing: turns per
// mm² = 1/OD², copper filling factor fCu = (π/4)·(d/OD)².
#include <vector>

struct TWireRow {
    int Awg = 0;
    double Diameter = 0;      // bare copper, mm
    double OuterDiameter = 0; // with grade-1 enamel, mm
    double TurnsPerMm2 = 0;
    double CopperFactor = 0;
};

class TWireTable
{
public:
    static TWireRow Wire(int awg);
    static std::vector<TWireRow> Rows(); // AWG 10 … 50
};
