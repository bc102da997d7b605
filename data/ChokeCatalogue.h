#pragma once
// The catalogue as the choke advisor reads it: every core row, the materials with their Curie temperature,
// µa at B = 0 per measured temperature and measured loss rows, and the wires. Read once per advice with one
// statement per table.
#include "design/ChokeAdvisor.h"

class TDm;

TChokeCatalogue ReadChokeCatalogue(TDm& dm);
