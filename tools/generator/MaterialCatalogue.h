#pragma once
// The grades of the development catalogue. Grades are anonymous: each one is an archetype of real ferrite
// families, with parameters chosen inside the ranges that published grades of that family show.
#include "tools/generator/MaterialSpec.h"

#include <vector>

class TMaterialCatalogue
{
public:
    // QA1 … QA6 power grades, QB1 high permeability, QC1 signal grade, QN1/QN2 NiZn, and QA9, a withdrawn
    // power grade that the catalogue keeps hidden (MAT_VALID = 0).
    static std::vector<TMaterialSpec> DevelopmentGrades();
    // Copy number copy (≥ 1) of a grade for the large benchmark catalogue: same archetype, parameters moved
    // by a few per cent in a reproducible way, own identifier and name.
    static TMaterialSpec Variant(const TMaterialSpec& grade, int copy);
};
