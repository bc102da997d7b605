#pragma once
// The dimensions of one core shape: TCoreShape of the engine's IEC 60205 computation (design/CoreGeometry.h).
#include "design/CoreGeometry.h"
