#pragma once
// corvana-calc ptrans: the transmissible power of a converter transformer.
#include "cli/Commands.h"

TCommandInfo PtransCommand(const std::vector<TOptionInfo>& coreOptions);
