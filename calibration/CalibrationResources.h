#pragma once

#include "StringTable.h"

// The string table of the calibration program.
const StringTable& CalibrationStrings();
