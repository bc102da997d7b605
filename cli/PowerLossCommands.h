#pragma once
// corvana-calc pv, perf-factor and steinmetz: the power loss tab's loss density, performance factor and
// Steinmetz coefficients.
#include "cli/Commands.h"

TCommandInfo PvCommand();
TCommandInfo PerfFactorCommand();
TCommandInfo SteinmetzCommand();
