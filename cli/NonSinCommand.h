#pragma once
// corvana-calc nonsin: the core loss density of a converter wave form (non-sinusoidal flux).
#include "cli/Commands.h"

TCommandInfo NonSinCommand();
