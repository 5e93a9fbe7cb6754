#pragma once

#include "Units.h"

class MeasRecord;

// A calibration sample as received (signals in volts, the temperature in the temperature unit
// set on the monitor) in the units in which it is stored and shown: signals in microvolts, the
// temperature in degrees Celsius. A missing or invalid signal becomes the no-value marker; a
// missing temperature stays missing.
void ToStoredCalibrationUnits(MeasRecord& record, UnitCode temperatureUnit);
