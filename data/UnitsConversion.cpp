/*
 * Converts values between the unit codes of gas concentration, water vapour, air pressure, length
 * and temperature. Concentrations move through mg/m³, ppm and ppb, bridged by k, the mg/m³ of one
 * ppm at the given temperature and pressure. Humidity goes through mg/m³ as its hub, and the
 * Magnus formula reaches the dew point. Pressure and temperature step round short cycles of units
 * until the target turns up.
 */
#include "UnitsConversion.h"

#include <cmath>

namespace {

constexpr double GasConstant = 8314.3; // per kmol, so that mg/m³ come out of ppm
constexpr double CelsiusZero = 273.15;
constexpr double SaturationScale = 1.10062556e10; // 610.78 Pa × 1.802e7
constexpr double KiloPascalScale = 1.802e10;
constexpr double PascalScale = 1.802e7;
constexpr double DewPointFloor = -153.95; // °C, the dew point of dry air

// Magnus constants over water (above 0 °C) and over ice.
constexpr double WaterA = 17.339, WaterB = 238.39;
constexpr double IceA = 22.468, IceB = 272.67;

// Gas constant times absolute temperature. At 20 °C this is 293.15 × 8314.3 ≈ 2.437e6, the divisor
// that turns molar mass × pressure into k.
double RT(double celsius) {
    return (celsius + CelsiusZero) * GasConstant;
}

enum class Base { Milligram, Ppm, Ppb };

// An unknown temperature code gives 0.
double CelsiusToUnit(double celsius, UnitCode unit) {
    switch (unit) {
    case TemperatureUnit::Kelvin:
        return celsius + CelsiusZero;
    case TemperatureUnit::Celsius:
        return celsius;
    case TemperatureUnit::Fahrenheit:
        return celsius * 1.8 + 32.0;
    default:
        return 0.0;
    }
}

} // namespace

float ConvertConcentration(UnitCode fromUnit, UnitCode toUnit, float value, float molecularWeight,
                           float temperature, float pressure) {
    // k is mg/m³ per ppm. For molecular weight 28 at 20 °C and 101.33 kPa it is 28 × 101.33 × 1000
    // / 2.437e6 ≈ 1.164, so 10 ppm ≈ 11.64 mg/m³.
    const double k = molecularWeight * static_cast<double>(pressure) * 1000.0 / RT(temperature);
    double v = value;
    Base base = Base::Milligram;
    // The input is first rescaled into one of three bases: g/m³ and µg/m³ into mg/m³, vol% into
    // ppm (1 vol% = 10000 ppm), and ppb kept as it is.
    switch (fromUnit) {
    case GasUnit::GramPerM3:
        v *= 1000.0;
        break;
    case GasUnit::MicrogramPerM3:
        v *= 0.001;
        break;
    case GasUnit::VolPercent:
        v *= 10000.0;
        base = Base::Ppm;
        break;
    case GasUnit::Ppm:
        base = Base::Ppm;
        break;
    case GasUnit::Ppb:
        base = Base::Ppb;
        break;
    default:
        break; // mg/m³ and any unknown code
    }

    bool cameBackFromPpb = false;
    // Walks the ring mg/m³ -> ppm -> ppb -> mg/m³ and returns as soon as the current base can
    // express the target. The flag lets the step from ppb back to mg/m³ happen only once, so an
    // unknown target goes round once and gets 0. For example, ppm to code 7 passes ppb, mg/m³, ppm
    // and ppb again.
    for (;;) {
        switch (base) {
        case Base::Milligram:
            if (toUnit == GasUnit::GramPerM3) {
                return static_cast<float>(v * 0.001);
            }
            if (toUnit == GasUnit::MilligramPerM3) {
                return static_cast<float>(v);
            }
            if (toUnit == GasUnit::MicrogramPerM3) {
                return static_cast<float>(v * 1000.0);
            }
            v /= k;
            base = Base::Ppm;
            break;
        case Base::Ppm:
            if (toUnit == GasUnit::Ppm) {
                return static_cast<float>(v);
            }
            if (toUnit == GasUnit::VolPercent) {
                return static_cast<float>(v * 0.0001);
            }
            v *= 1000.0;
            base = Base::Ppb;
            break;
        case Base::Ppb:
            if (toUnit == GasUnit::Ppb) {
                return static_cast<float>(v);
            }
            if (cameBackFromPpb) {
                return 0.0f;
            }
            cameBackFromPpb = true;
            // ppb to mg/m³: dividing by 1000 gives ppm, then multiplying by k gives mg/m³.
            v = v * k * 0.001;
            base = Base::Milligram;
            break;
        }
    }
}

float ConvertHumidity(UnitCode fromUnit, UnitCode toUnit, UnitCode temperatureUnit, float value,
                      float temperature, float pressure) {
    // Rounds the temperature to whole degrees: 20.4 gives 20 and 20.5 gives 21.
    const double t = std::trunc(temperature + 0.5);
    const double rt = RT(t);
    // The same mg/m³-per-ppm factor as in ConvertConcentration, with water's 18.02 built in (18.02
    // × 1000 = 18020).
    const double k = pressure * 18020.0 / rt;
    const double v = value;

    // Every input is brought to mg/m³ first; an unknown from-code leaves the value as though it
    // were mg/m³.
    double m = v; // mg/m³
    switch (fromUnit) {
    case GasUnit::GramPerM3:
        m = v * 1000.0;
        break;
    case GasUnit::MilligramPerM3:
        m = v;
        break;
    case GasUnit::MicrogramPerM3:
        m = v * 0.001;
        break;
    case GasUnit::VolPercent:
        m = v * 10000.0 * k;
        break;
    case GasUnit::Ppm:
        m = v * k;
        break;
    case GasUnit::Ppb:
        m = v * k * 0.001;
        break;
    case HumidityUnit::DewPoint: {
        // Magnus saturation pressure at the dew point: a non-negative dew point uses the water
        // constants and a negative one the ice constants. The pressure in Pa times 1.802e7 / RT
        // gives mg/m³, as in the Pa case.
        const double a = v >= 0.0 ? WaterA : IceA;
        const double b = v >= 0.0 ? WaterB : IceB;
        m = SaturationScale * std::exp(a * v / (b + v)) / rt;
        break;
    }
    case HumidityUnit::KiloPascal:
        // The kPa scale is a thousand times the Pa scale.
        m = v * KiloPascalScale / rt;
        break;
    case HumidityUnit::Pascal:
        m = v * PascalScale / rt;
        break;
    default:
        break;
    }

    // Converts mg/m³ to the target; an unknown target code returns the mg/m³ value unchanged.
    switch (toUnit) {
    case GasUnit::GramPerM3:
        return static_cast<float>(m * 0.001);
    case GasUnit::MilligramPerM3:
        return static_cast<float>(m);
    case GasUnit::MicrogramPerM3:
        return static_cast<float>(m * 1000.0);
    case GasUnit::VolPercent:
        return static_cast<float>(m / k * 0.0001);
    case GasUnit::Ppm:
        return static_cast<float>(m / k);
    case GasUnit::Ppb:
        // ppb goes through ConvertConcentration with the rounded temperature, which works out to m
        // / k × 1000.
        return ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppb, static_cast<float>(m),
                                    WaterMolecularWeight, static_cast<float>(t), pressure);
    case HumidityUnit::KiloPascal:
        return static_cast<float>(m * rt / KiloPascalScale);
    case HumidityUnit::Pascal:
        return static_cast<float>(m * rt / PascalScale);
    case HumidityUnit::DewPoint: {
        // A zero or negative mass stays at the floor of -153.95 °C. Otherwise the Magnus formula
        // is inverted: r = a·T/(b+T) gives T = r·b/(a−r). The water constants apply when r lies
        // between 0 and 22.468, where r above 0 means a pressure above 610.78 Pa; any other r
        // takes the ice constants.
        double dewPoint = DewPointFloor;
        if (m > 0.0) {
            const double r = std::log(m * rt / SaturationScale);
            const bool overWater = r > 0.0 && r < IceA;
            const double a = overWater ? WaterA : IceA;
            const double b = overWater ? WaterB : IceB;
            dewPoint = r * b / (a - r);
        }
        // The dew point is worked out in °C and only then expressed in the requested temperature
        // unit.
        return static_cast<float>(CelsiusToUnit(dewPoint, temperatureUnit));
    }
    default:
        return static_cast<float>(m);
    }
}

float ConvertPressure(UnitCode fromUnit, UnitCode toUnit, float value) {
    using namespace PressureUnit;
    // Only target codes 0-3 are answered; any other target gives 0 before the walk starts.
    if (toUnit < MilliBar || toUnit > HectoPascal) {
        return 0.0f;
    }
    // The chain mmHg -> kPa -> mBar (= hPa) -> mmHg, walked at most one full turn.
    double v = value;
    UnitCode unit = fromUnit;
    // Four steps cover a full turn of the chain. For example, 1 kPa becomes 10 mBar, then 7.50
    // mmHg when mmHg is the target. mBar and hPa are the same quantity, so either one ends the
    // walk at once when the target is the other. An unknown from-code gives 0.
    for (int step = 0; step <= 3; ++step) {
        if (unit == toUnit) {
            return static_cast<float>(v);
        }
        switch (unit) {
        case MmHg:
            v *= 0.13332;
            unit = KiloPascal;
            break;
        case KiloPascal:
            v *= 10.0;
            unit = MilliBar;
            break;
        case MilliBar:
        case HectoPascal:
            if (toUnit == MilliBar || toUnit == HectoPascal) {
                return static_cast<float>(v);
            }
            v *= 0.7500750075007501;
            unit = MmHg;
            break;
        default:
            return 0.0f;
        }
    }
    return 0.0f;
}

float ConvertLength(UnitCode fromUnit, UnitCode toUnit, float value) {
    // Any from-code other than foot is read as metres; 1 m is 1 / 0.3048 ≈ 3.281 ft.
    const UnitCode from = fromUnit == LengthUnit::Foot ? LengthUnit::Foot : LengthUnit::Metre;
    if (toUnit != LengthUnit::Metre && toUnit != LengthUnit::Foot) {
        return 0.0f;
    }
    if (from == toUnit) {
        return value;
    }
    if (toUnit == LengthUnit::Foot) {
        return static_cast<float>(value * (1.0 / 0.3048));
    }
    return static_cast<float>(value * 0.3048);
}

float ConvertTemperatureUnit(UnitCode fromUnit, UnitCode toUnit, float value) {
    using namespace TemperatureUnit;
    if (toUnit < Kelvin || toUnit > Fahrenheit) {
        return 0.0f;
    }
    // The cycle °C -> K -> °F -> °C, walked at most once.
    double v = value;
    UnitCode unit = fromUnit;
    // Three steps cover the cycle. For example, 212 °F to kelvin goes to °C (100), then to K
    // (373.15). An unknown from-code gives 0.
    for (int step = 0; step <= 2; ++step) {
        if (unit == toUnit) {
            return static_cast<float>(v);
        }
        switch (unit) {
        case Celsius:
            v += CelsiusZero;
            unit = Kelvin;
            break;
        case Kelvin:
            v = (v - CelsiusZero) * 1.8 + 32.0;
            unit = Fahrenheit;
            break;
        case Fahrenheit:
            v = (v - 32.0) * 0.5555555555555556;
            unit = Celsius;
            break;
        default:
            return 0.0f;
        }
    }
    return 0.0f;
}

// An unknown temperature unit code gives 0.
float ConvertNormTemperature(float celsius, UnitCode temperatureUnit) {
    return static_cast<float>(CelsiusToUnit(celsius, temperatureUnit));
}
