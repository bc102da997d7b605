#pragma once
// corvana-calc al: the AL value tab (air gap, AL value, L and N, fringe flux by K-factors).
#include "cli/Commands.h"

TCommandInfo AlCommand(const std::vector<TOptionInfo>& coreOptions);
