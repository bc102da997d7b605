#pragma once
// corvana-calc mue-t: the effective permeability of a gapped core over temperature.
#include "cli/Commands.h"

TCommandInfo MueTCommand(const std::vector<TOptionInfo>& coreOptions);
