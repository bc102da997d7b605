#pragma once
// The core shapes of the development catalogue: standard shape families and sizes with their mean
// dimensions, and their low-profile and centre-hole variants.
#include "tools/generator/CoreShape.h"

#include <vector>

class TCoreCatalogue
{
public:
    static std::vector<TCoreShape> DevelopmentCores();
    // Copy number copy (≥ 1) of a shape for the large benchmark catalogue: all dimensions scaled by one
    // reproducible factor, own identifier and name.
    static TCoreShape Variant(const TCoreShape& shape, int copy);
};
