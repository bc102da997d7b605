#pragma once
// corvana-calc impedance: the impedance of N turns on a ring core over frequency.
#include "cli/Commands.h"

TCommandInfo ImpedanceCommand(const std::vector<TOptionInfo>& coreOptions);
