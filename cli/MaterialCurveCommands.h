#pragma once
// corvana-calc hysteresis, mui, mua and complex: the material page's measured curves and their read-outs
// at a point.
#include "cli/Commands.h"

TCommandInfo HysteresisCommand();
TCommandInfo MuiCommand();
TCommandInfo MuaCommand();
TCommandInfo ComplexCommand();
