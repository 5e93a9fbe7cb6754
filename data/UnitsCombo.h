#pragma once

#include "Units.h"

class QComboBox;

// Empties the combo box and adds the unit names of the filter in code order: the
// six gas-concentration names for filters 0-4, the nine humidity names for filter 5,
// nothing for any other filter. The item index is the unit code.
void FillUnitCombo(QComboBox& combo, int filter, UnitCode temperatureUnit);
