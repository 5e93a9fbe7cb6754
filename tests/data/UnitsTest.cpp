/*
 * Checks the unit helpers behind the data displays: unit names by code and by filter, filling a
 * unit combo, and the conversions of gas concentrations, humidity, pressure, length and
 * temperature. Concentrations are converted through three base forms using the molecular weight,
 * the temperature and the pressure, and humidity adds dew point and partial pressures. The display
 * tests read values from a record or a plain status value and check the text shown, including
 * "n/a" for missing values.
 */
#include "Units.h"

#include "UnitsCombo.h"
#include "UnitsConversion.h"
#include "UnitsDisplay.h"

#include <QApplication>
#include <QComboBox>
#include <array>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Passed as the pressure argument of every gas and humidity conversion.
constexpr float Air = StandardAirPressure;

// Each code indexes its kind's name table; a code below zero or past the table's end gives "n/a".
TEST(UnitNames, TablesOfEveryKind) {
    EXPECT_EQ(GasUnitName(0), "g/m³");
    EXPECT_EQ(GasUnitName(2), "µg/m³");
    EXPECT_EQ(GasUnitName(5), "ppb");
    EXPECT_EQ(GasUnitName(6), "n/a");
    EXPECT_EQ(GasUnitName(-1), "n/a");
    EXPECT_EQ(HumidityUnitName(3, 0), "vol%");
    EXPECT_EQ(HumidityUnitName(7, 0), "KPa");
    EXPECT_EQ(HumidityUnitName(8, 0), "Pa");
    EXPECT_EQ(HumidityUnitName(9, 0), "n/a");
    EXPECT_EQ(TemperatureUnitName(1), "°C");
    EXPECT_EQ(TemperatureUnitName(3), "n/a");
    EXPECT_EQ(PressureUnitName(2), "kPa");
    EXPECT_EQ(PressureUnitName(3), "hPa");
    EXPECT_EQ(LengthUnitName(1), "ft");
    EXPECT_EQ(LengthUnitName(2), "n/a");
}

// The third argument matters only for the dew-point entry, where an unknown temperature code still
// gives "Tdew n/a"; filter 6 has no units at all.
TEST(UnitNames, UnitNameByFilter) {
    EXPECT_EQ(GetUnitName(0, 1, 0), "mg/m³");
    EXPECT_EQ(GetUnitName(4, 6, 0), "n/a");
    EXPECT_EQ(GetUnitName(5, 6, 2), "Tdew °F");
    EXPECT_EQ(GetUnitName(5, 6, 7), "Tdew n/a");
    EXPECT_EQ(GetUnitName(6, 1, 0), "n/a");
}

// Compared bit for bit, so the marker cannot drift by rounding.
TEST(UnitNames, NoValueMarkerHasItsBitPattern) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(NoValue), 0x7F7FC99Eu);
}

TEST(UnitCombo, ItemIndexIsTheUnitCode) {
    int argc = 1;
    char name[] = "test_data";
    char* argv[] = {name, nullptr};
    // QApplication keeps a reference to argc, so argc and argv have to outlive it; combo boxes
    // need it to exist.
    QApplication app(argc, argv);
    QComboBox combo;
    // FillUnitCombo must clear this item first, or the counts below would be one too high.
    combo.addItem("stale");
    FillUnitCombo(combo, 5, TemperatureUnit::Kelvin);
    // Filter 5 gets nine items, so that item index 8 is unit code 8, "Pa".
    ASSERT_EQ(combo.count(), 9);
    EXPECT_EQ(combo.itemText(6).toStdString(), "Tdew K");
    EXPECT_EQ(combo.itemText(8).toStdString(), "Pa");
    FillUnitCombo(combo, 2, TemperatureUnit::Kelvin);
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(0).toStdString(), "g/m³");
    // Filter 6 has no units, which leaves the combo empty.
    FillUnitCombo(combo, 6, TemperatureUnit::Kelvin);
    EXPECT_EQ(combo.count(), 0);
}

TEST(ConcentrationConversion, PpmToMilligramAtNormalConditionsAndBack) {
    // 1 ppm at molecular weight 28 and 20 °C is 28 × 101.33 / (293.15 × 8.3143) ≈ 1.16407 mg/m³.
    const float mg = ConvertConcentration(GasUnit::Ppm, GasUnit::MilligramPerM3, 1.0f, 28.0f, 20.0f, Air);
    EXPECT_NEAR(mg, 1.16407f, 1e-5f);
    EXPECT_NEAR(ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, mg, 28.0f, 20.0f, Air), 1.0f,
                1e-6f);
}

struct ConcentrationCase {
    UnitCode from, to;
    float value, expected;
};

TEST(ConcentrationConversion, EveryRouteThroughTheThreeBaseForms) {
    const float k = 1.1640737f; // mg/m³ per ppm at molecular weight 28, 20 °C, 101.33 kPa
    const ConcentrationCase cases[] = {
        {GasUnit::VolPercent, GasUnit::Ppm, 1.0f, 10000.0f},
        {GasUnit::Ppm, GasUnit::VolPercent, 10000.0f, 1.0f},
        {GasUnit::GramPerM3, GasUnit::MicrogramPerM3, 1.0f, 1e6f},
        {GasUnit::MicrogramPerM3, GasUnit::MilligramPerM3, 500.0f, 0.5f},
        {GasUnit::Ppm, GasUnit::Ppb, 2.0f, 2000.0f},
        {GasUnit::Ppb, GasUnit::Ppm, 2000.0f, 2.0f}, // ppb -> mg/m³ -> ppm
        {GasUnit::Ppb, GasUnit::VolPercent, 1e7f, 1.0f},
        {GasUnit::Ppm, GasUnit::GramPerM3, 1000.0f, k}, // ppm -> ppb -> mg/m³
        {GasUnit::MilligramPerM3, GasUnit::Ppb, k, 1000.0f},
        {9, GasUnit::GramPerM3, 1000.0f, 1.0f}, // unknown from-code is mg/m³
        {GasUnit::Ppm, 6, 1.0f, 0.0f},          // unknown target
        {GasUnit::MilligramPerM3, -1, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // The tolerance scales with the expected value, so the cases that expect 0 must give
        // exactly 0.
        EXPECT_NEAR(ConvertConcentration(c.from, c.to, c.value, 28.0f, 20.0f, Air), c.expected,
                    std::abs(c.expected) * 1e-5f)
            << c.from << " -> " << c.to;
    }
}

TEST(HumidityConversion, VolPercentAndPartialPressures) {
    // The third argument is the temperature unit, which only the dew-point conversions read.
    EXPECT_NEAR(ConvertHumidity(GasUnit::VolPercent, GasUnit::Ppm, 1, 1.0f, 20.0f, Air), 10000.0f, 0.01f);
    EXPECT_NEAR(ConvertHumidity(GasUnit::Ppm, GasUnit::VolPercent, 1, 10000.0f, 20.0f, Air), 1.0f, 1e-6f);
    // 1 % of 101.33 kPa is 1013.3 Pa.
    EXPECT_NEAR(ConvertHumidity(GasUnit::Ppm, HumidityUnit::Pascal, 1, 10000.0f, 20.0f, Air), 1013.3f, 0.01f);
    EXPECT_NEAR(ConvertHumidity(GasUnit::Ppm, HumidityUnit::KiloPascal, 1, 10000.0f, 20.0f, Air), 1.0133f,
                1e-5f);
    EXPECT_NEAR(ConvertHumidity(HumidityUnit::Pascal, GasUnit::Ppm, 1, 1013.3f, 20.0f, Air), 10000.0f, 0.05f);
    EXPECT_NEAR(ConvertHumidity(GasUnit::Ppm, GasUnit::Ppb, 1, 3.0f, 20.0f, Air), 3000.0f, 0.01f);
    // Unlike ConvertConcentration, an unknown humidity target gives back the value unchanged, here
    // 7.5.
    EXPECT_FLOAT_EQ(ConvertHumidity(GasUnit::MilligramPerM3, 42, 1, 7.5f, 20.0f, Air), 7.5f);
}

TEST(HumidityConversion, AmbientTemperatureIsRoundedToWholeDegrees) {
    const float at20 = ConvertHumidity(GasUnit::Ppm, GasUnit::MilligramPerM3, 1, 1000.0f, 20.0f, Air);
    // 20.4 and 19.5 both round to 20 and 20.5 rounds to 21, so halves round up in these cases.
    EXPECT_EQ(ConvertHumidity(GasUnit::Ppm, GasUnit::MilligramPerM3, 1, 1000.0f, 20.4f, Air), at20);
    EXPECT_EQ(ConvertHumidity(GasUnit::Ppm, GasUnit::MilligramPerM3, 1, 1000.0f, 19.5f, Air), at20);
    EXPECT_EQ(ConvertHumidity(GasUnit::Ppm, GasUnit::MilligramPerM3, 1, 1000.0f, 21.0f, Air),
              ConvertHumidity(GasUnit::Ppm, GasUnit::MilligramPerM3, 1, 1000.0f, 20.5f, Air));
}

TEST(HumidityConversion, DryAirHasTheDewPointFloor) {
    // With no water at all the dew point stops at -153.95 °C, which is 119.2 K, and an unknown
    // temperature unit gives 0.
    EXPECT_NEAR(
        ConvertHumidity(GasUnit::Ppm, HumidityUnit::DewPoint, TemperatureUnit::Celsius, 0.0f, 20.0f, Air),
        -153.95f, 1e-4f);
    EXPECT_NEAR(
        ConvertHumidity(GasUnit::Ppm, HumidityUnit::DewPoint, TemperatureUnit::Kelvin, 0.0f, 20.0f, Air),
        119.2f, 1e-4f);
    EXPECT_EQ(ConvertHumidity(GasUnit::Ppm, HumidityUnit::DewPoint, 5, 0.0f, 20.0f, Air), 0.0f);
}

TEST(HumidityConversion, DewPointUsesWaterConstantsAboveZeroAndIceConstantsBelow) {
    // Dew point to Pa gives the saturation pressure e = 610.78 Pa × exp(a·d / (b + d)).
    const auto pascal = [](float dewPoint) {
        return ConvertHumidity(HumidityUnit::DewPoint, HumidityUnit::Pascal, 1, dewPoint, 20.0f, Air);
    };
    EXPECT_NEAR(pascal(10.0f), 1227.57f, 0.01f);  // 17.339 / 238.39
    EXPECT_NEAR(pascal(-10.0f), 259.658f, 0.01f); // 22.468 / 272.67
    // At 0 °C the exponent is zero, so the result is 610.78 Pa whichever constants apply.
    EXPECT_NEAR(pascal(0.0f), 610.78f, 0.001f);

    const auto dewPoint = [](float ppm, UnitCode unit) {
        return ConvertHumidity(GasUnit::Ppm, HumidityUnit::DewPoint, unit, ppm, 20.0f, Air);
    };
    EXPECT_NEAR(dewPoint(1000.0f, TemperatureUnit::Celsius), -20.1865f, 1e-3f);
    // The Fahrenheit result is the Celsius dew point times 1.8 plus 32.
    EXPECT_NEAR(dewPoint(1000.0f, TemperatureUnit::Fahrenheit), -20.1865f * 1.8f + 32.0f, 1e-3f);
    // Round trips on both sides of 0 °C.
    for (const float d : {25.0f, 10.0f, 0.5f, -0.5f, -10.0f, -40.0f}) {
        // Each dew point goes to ppm and back, including the points just above and just below 0
        // °C.
        const float ppm = ConvertHumidity(HumidityUnit::DewPoint, GasUnit::Ppm, 1, d, 20.0f, Air);
        EXPECT_NEAR(dewPoint(ppm, TemperatureUnit::Celsius), d, 1e-3f) << d;
    }
}

// A tolerance of 0 demands an exact result, which the identity and unknown-unit cases rely on.
struct SimpleCase {
    UnitCode from, to;
    float value, expected, tolerance;
};

template <std::size_t N>
void ExpectConversions(float (*convert)(UnitCode, UnitCode, float), const SimpleCase (&cases)[N]) {
    for (const auto& c : cases) {
        EXPECT_NEAR(convert(c.from, c.to, c.value), c.expected, c.tolerance) << c.from << " -> " << c.to;
    }
}

TEST(PressureConversion, WalksTheChainToTheTarget) {
    const SimpleCase cases[] = {
        {PressureUnit::MmHg, PressureUnit::KiloPascal, 760.0f, 101.3232f, 1e-4f},
        {PressureUnit::MmHg, PressureUnit::MilliBar, 760.0f, 1013.232f, 1e-3f},
        {PressureUnit::MmHg, PressureUnit::HectoPascal, 760.0f, 1013.232f, 1e-3f},
        {PressureUnit::HectoPascal, PressureUnit::MilliBar, 5.0f, 5.0f, 0.0f},
        {PressureUnit::KiloPascal, PressureUnit::MmHg, 101.3232f, 760.0f, 1e-3f},
        {PressureUnit::MilliBar, PressureUnit::KiloPascal, 1013.232f, 101.3232f, 1e-3f},
        {PressureUnit::KiloPascal, PressureUnit::KiloPascal, 7.0f, 7.0f, 0.0f},
        {PressureUnit::KiloPascal, 4, 7.0f, 0.0f, 0.0f},
    };
    ExpectConversions(ConvertPressure, cases);
}

TEST(LengthAndTemperatureConversion, Tables) {
    EXPECT_NEAR(ConvertLength(LengthUnit::Metre, LengthUnit::Foot, 10.0f), 32.808399f, 1e-4f);
    EXPECT_NEAR(ConvertLength(LengthUnit::Foot, LengthUnit::Metre, 10.0f), 3.048f, 1e-6f);
    EXPECT_EQ(ConvertLength(7, LengthUnit::Metre, 2.0f), 2.0f); // other from-codes are metres
    // An unknown target gives 0, while an unknown source code counts as metres.
    EXPECT_EQ(ConvertLength(LengthUnit::Metre, 2, 2.0f), 0.0f);

    const SimpleCase cases[] = {
        {TemperatureUnit::Celsius, TemperatureUnit::Kelvin, 20.0f, 293.15f, 1e-4f},
        {TemperatureUnit::Celsius, TemperatureUnit::Fahrenheit, 100.0f, 212.0f, 1e-4f},
        {TemperatureUnit::Kelvin, TemperatureUnit::Celsius, 273.15f, 0.0f, 1e-4f},
        {TemperatureUnit::Fahrenheit, TemperatureUnit::Kelvin, 32.0f, 273.15f, 1e-4f},
        {TemperatureUnit::Fahrenheit, TemperatureUnit::Fahrenheit, 50.0f, 50.0f, 0.0f},
        {TemperatureUnit::Celsius, 3, 20.0f, 0.0f, 0.0f},
    };
    ExpectConversions(ConvertTemperatureUnit, cases);
    // ConvertNormTemperature takes Celsius, so 20 °C is 293.15 K and 68 °F, and unknown unit 5
    // gives 0.
    EXPECT_NEAR(ConvertNormTemperature(20.0f, TemperatureUnit::Kelvin), 293.15f, 1e-4f);
    EXPECT_NEAR(ConvertNormTemperature(20.0f, TemperatureUnit::Fahrenheit), 68.0f, 1e-4f);
    EXPECT_EQ(ConvertNormTemperature(20.0f, TemperatureUnit::Celsius), 20.0f);
    EXPECT_EQ(ConvertNormTemperature(20.0f, 5), 0.0f);
}

// A record in the shape the display functions read.
struct SlotRecord {
    std::array<float, 7> values{};
    // The display functions read a record's values by filter index, 0 to 6 here.
    float GetFilterValue(int index) const { return values[static_cast<std::size_t>(index)]; }
};

TEST(DisplayTexts, MissingOrInvalidValuesAreNotAvailable) {
    const DisplayUnitSettings settings;
    SlotRecord record;
    record.values[0] = NoValue;
    // 1e30 counts as invalid and shows "n/a", the same as NoValue.
    record.values[5] = 1e30f;
    record.values[6] = NoValue;
    EXPECT_EQ(FormatValue(record, 0, settings), "n/a");
    EXPECT_EQ(FormatValue(record, 5, settings), "n/a");
    EXPECT_EQ(FormatCell(record, 0, GasUnit::Ppm, settings), "n/a");
    EXPECT_EQ(FormatCell(record, 6, GasUnit::Ppm, settings), "n/a");
}

TEST(DisplayTexts, StatusValuesAreConvertedAtTwentyDegrees) {
    DisplayUnitSettings settings;
    settings.gasUnit = GasUnit::MilligramPerM3;
    settings.humidityUnit = HumidityUnit::Pascal;
    settings.normTemperature = 0.0f; // must not enter the status text
    settings.molecularWeights[1] = 28.0f;
    // A status value is converted at 20 °C whatever normTemperature says: 1 ppm gives 1.16407,
    // shown as "1.16".
    EXPECT_EQ(FormatValue(1.0f, 1, settings), "1.16");
    // From 1000 upward, whatever the sign, the text switches to four significant digits with an
    // exponent.
    EXPECT_EQ(FormatValue(1000.0f, 1, settings), "1.164e+03");
    EXPECT_EQ(FormatValue(-2000.0f, 1, settings), "-2.328e+03");
    // 10000 ppm of humidity is 1 % of 101.33 kPa, 1013.3 Pa, shown as "1.013e+03".
    EXPECT_EQ(FormatValue(10000.0f, 5, settings), "1.013e+03");
    settings.gasUnit = GasUnit::Ppm;
    EXPECT_EQ(FormatValue(999.99f, 0, settings), "999.99");
}

TEST(DisplayTexts, CellsAndConvertToUnitUseTheNormalisationTemperature) {
    DisplayUnitSettings settings;
    settings.molecularWeights[2] = 28.0f;
    settings.normTemperature = 0.0f;
    // At 0 °C one ppm of a gas of molecular weight 28 is 28 × 101.33 / (273.15 × 8.3143) mg/m³.
    const float mg = ConvertToUnit(1.0f, 2, GasUnit::MilligramPerM3, settings);
    // With normTemperature at 0 the divisor is 273.15 × 8.3143, which gives 1.249307 instead of
    // 1.16407 at 20 °C.
    EXPECT_NEAR(mg, 1.249307f, 1e-5f);
    EXPECT_EQ(FormatCell(1.0f, 2, GasUnit::MilligramPerM3, settings), "1.249");
    // 20000 ppm is 2 vol%; cells show three decimals, and very small values an exponent.
    EXPECT_EQ(FormatCell(20000.0f, 5, GasUnit::VolPercent, settings), "2.000");
    EXPECT_EQ(FormatCell(0.0005f, 0, GasUnit::Ppm, settings), "5.000e-04");
    // In this case filter 6 shows its value with a single decimal.
    EXPECT_EQ(FormatCell(12345.0f, 6, GasUnit::Ppm, settings), "12345.0");
}

} // namespace
