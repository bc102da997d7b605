#pragma once
// The catalogue as the choke advisor reads it: every core row, the materials with their Curie temperature,
// µa at B = 0 per measured temperature and measured loss rows, and the wires. Read once per advice with one
// statement per table.
#include "design/ChokeAdvisor.h"
#include "design/MasDocument.h"

class TDm;

TChokeCatalogue ReadChokeCatalogue(TDm& dm);

// What a MAS document of a choke needs of the material beyond the advisor's rows: its DC resistivity
// (MAT_DC_RESIST [Ω·m]) when the catalogue holds a positive one.
TMasMaterialFacts MasMaterialFacts(TDm& dm, qint64 materialId);
