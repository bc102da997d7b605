#pragma once
// The computation library: magnetic formulas, the constants record, number text and rounding, and the
// widget-free chart helpers (logarithmic axis bounds, palette cycling, screen scaling).
#include "compute/CvnConstants.h"
#include "compute/MagneticFormulas.h"
#include "compute/NumberText.h"

// Screen scale in percent of the layout's design density: pixelsPerInch · 100 div 96.
int ScaleFactorPercent(int pixelsPerInch);

// Upper bound of a logarithmic axis whose largest value is x: the decade at or above x plus 5 %. 0 for x ≤ 0.
double AxisMaxDecade(double x);
// Lower bound of a logarithmic axis whose smallest value is x: the decade below x minus 5 %. 0 for x ≤ 0.
double AxisMinDecade(double x);

// Palette index of a new series on a chart that already holds seriesCount series: the first 38 entries in turn.
int SeriesPaletteIndex(int seriesCount);
const TPaletteColor& SeriesPaletteColor(int seriesCount);
