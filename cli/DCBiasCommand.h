#pragma once
// corvana-calc dc-bias: the gapped inductor with DC current, its checks at Idc, the ripple's core loss
// and the bias curve.
#include "cli/Commands.h"

TCommandInfo DCBiasCommand(const std::vector<TOptionInfo>& coreOptions);
