#pragma once
// corvana-calc advise: the choke advisor over the whole catalogue.
#include "cli/Commands.h"

TCommandInfo AdviseCommand();
