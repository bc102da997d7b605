#include "tools/generator/WireTable.h"

#include <cmath>
#include <numbers>

TWireRow TWireTable::Wire(int awg)
{
    TWireRow w;
    w.Awg = awg;
    w.Diameter = 0.127 * std::pow(92.0, (36.0 - awg) / 39.0);
    w.OuterDiameter = w.Diameter + 0.0375 * std::pow(w.Diameter, 0.515);
    w.TurnsPerMm2 = 1.0 / (w.OuterDiameter * w.OuterDiameter);
    const double ratio = w.Diameter / w.OuterDiameter;
    w.CopperFactor = std::numbers::pi / 4 * ratio * ratio;
    return w;
}

std::vector<TWireRow> TWireTable::Rows()
{
    std::vector<TWireRow> rows;
    for (int awg = 10; awg <= 50; ++awg)
        rows.push_back(Wire(awg));
    return rows;
}
