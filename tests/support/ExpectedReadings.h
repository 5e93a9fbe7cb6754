#pragma once

// What the programs keep of a gas reading the monitor sends in mg/m³: its volume fraction in parts
// per million at the norm temperature (20 °C in a new program folder) and standard air pressure,
// by the ideal gas law: ppm = mg/m³ × R·T / (M·p).
inline double PpmOfReading(double milligramsPerCubicMetre, double molecularWeight, double celsius = 20.0) {
    constexpr double MolarGasConstant = 8.314462618; // J/(mol·K)
    constexpr double StandardPressure = 101.325;     // kPa
    return milligramsPerCubicMetre * MolarGasConstant * (celsius + 273.15) /
           (molecularWeight * StandardPressure);
}

// The relative tolerance of a comparison with PpmOfReading: the programs round the constants
// (8.3143, 101.33 kPa) and keep single-precision values.
inline constexpr double ReadingTolerance = 1e-3;
