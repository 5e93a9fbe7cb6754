#pragma once

#include "Units.h"

// Conversions between unit codes. Every conversion returns a float; a target code
// that the kind does not have gives 0.

// Gas concentrations; temperature in °C, pressure in kPa. A from-code above 5
// counts as mg/m³.
float ConvertConcentration(UnitCode fromUnit, UnitCode toUnit, float value, float molecularWeight,
                           float temperature, float pressure);

// Water vapour (molecular weight 18.02); temperature in °C (rounded to whole
// degrees), pressure in kPa. A dew point is read in °C and written in the given
// temperature unit.
float ConvertHumidity(UnitCode fromUnit, UnitCode toUnit, UnitCode temperatureUnit, float value,
                      float temperature, float pressure);

float ConvertPressure(UnitCode fromUnit, UnitCode toUnit, float value);
float ConvertLength(UnitCode fromUnit, UnitCode toUnit, float value);
float ConvertTemperatureUnit(UnitCode fromUnit, UnitCode toUnit, float value);

// A temperature held in °C (the normalisation temperature) in the given unit.
float ConvertNormTemperature(float celsius, UnitCode temperatureUnit);

inline constexpr float WaterMolecularWeight = 18.02f;
// The pressure at which stored values are shown, kPa.
inline constexpr float StandardAirPressure = 101.33f;
