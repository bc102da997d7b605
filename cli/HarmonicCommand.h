#pragma once
// corvana-calc harmonic: the third-harmonic attenuation of a small-signal transformer.
#include "cli/Commands.h"

TCommandInfo HarmonicCommand(const std::vector<TOptionInfo>& coreOptions);
