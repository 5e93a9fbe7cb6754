/*
 * Checks the optical filter table and the gas monitor model that holds channel, bank, water and
 * monitor values. The table is a singleton whose four-digit entries are found by exact text and
 * end with an all-zero catch-all row. The model starts with NoValue everywhere, points channels at
 * table rows through LookupFilter, copies its whole setup out and in, and rejects out-of-range
 * indices with std::out_of_range.
 */
#include "GasMonitorModel.h"

#include "OpticalFilterTable.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// A new bank has an empty gas name, NoValue in every factor and cross factor, and no date set.
void ExpectNewBank(const FilterBank& bank) {
    EXPECT_TRUE(bank.gasName.Empty());
    for (const float value : {bank.molecularWeight, bank.spanFactor1, bank.spanFactor2, bank.offsetFactor,
                              bank.concentrationLow, bank.concentrationHigh, bank.humidityFactor}) {
        EXPECT_EQ(value, NoValue);
    }
    for (const float cross : bank.crossFactors) {
        EXPECT_EQ(cross, NoValue);
    }
    EXPECT_FALSE(bank.zeroDate.IsSet());
    EXPECT_FALSE(bank.humidityDate.IsSet());
    EXPECT_FALSE(bank.spanDate.IsSet());
    EXPECT_FALSE(bank.crossDate.IsSet());
}

// Each entry must have exactly four digits, a unique number, betaCopy equal to beta, a non-zero
// alpha, and Find must return that very entry.
TEST(OpticalFilterTable, RowsAreUniqueFourDigitNumbersAndTheLastIsTheCatchAll) {
    const auto& table = OpticalFilterTable::Instance();
    std::set<std::string> numbers;
    for (std::size_t i = 0; i < OpticalFilterTable::FilterCount; ++i) {
        const OpticalFilterEntry& entry = table.Entries()[i];
        ASSERT_EQ(entry.uaNumber.Length(), 4u);
        EXPECT_EQ(entry.uaNumber.Str().find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(entry.betaCopy, entry.beta);
        EXPECT_NE(entry.alpha, 0.0f);
        EXPECT_TRUE(numbers.insert(entry.uaNumber.Str()).second) << entry.uaNumber.Str();
        EXPECT_EQ(table.Find(entry.uaNumber.View()), &entry);
    }
    // The catch-all is the last entry and has every coefficient zero; CatchAll returns the same
    // object.
    const OpticalFilterEntry& catchAll = table.Entries().back();
    EXPECT_EQ(catchAll.uaNumber, "____");
    EXPECT_EQ(&table.CatchAll(), &catchAll);
    for (const float coefficient :
         {catchAll.alpha, catchAll.beta, catchAll.humidityB, catchAll.betaCopy, catchAll.humidityA,
          catchAll.humidityC, catchAll.humidityD, catchAll.humidityE}) {
        EXPECT_EQ(coefficient, 0.0f);
    }
}

TEST(OpticalFilterTable, FindComparesTheWholeTextExactly) {
    const auto& table = OpticalFilterTable::Instance();
    const std::string first = table.Entries()[0].uaNumber.Str();
    EXPECT_EQ(table.Find("____"), &table.CatchAll());
    // A three-character prefix, a trailing space, three underscores and the empty string are all
    // rejected.
    EXPECT_EQ(table.Find(first.substr(0, 3)), nullptr);
    EXPECT_EQ(table.Find(first + " "), nullptr);
    EXPECT_EQ(table.Find("___"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
}

TEST(GasMonitorModel, NewModelHoldsNoValues) {
    const GasMonitorModel model;
    // Monitor values are numbered from 1 to MonitorValueCount.
    for (int n = 1; n <= GasMonitorModel::MonitorValueCount; ++n) {
        EXPECT_EQ(model.GetMonitorValue(n), NoValue) << n;
    }
    for (int channel = 0; channel < GasFilterCount; ++channel) {
        EXPECT_EQ(model.Channel(channel).alarmLimit, NoValue);
        EXPECT_EQ(model.FilterEntry(channel), nullptr);
        EXPECT_FALSE(model.HasKnownFilter(channel));
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            ExpectNewBank(model.Bank(channel, bank));
        }
        ExpectNewBank(model.GetCalibrationValues().banks[channel]);
    }
    const WaterCalibration& water = model.GetCalibrationValues().water;
    EXPECT_EQ(water.spanFactor, NoValue);
    EXPECT_EQ(water.offsetFactor, NoValue);
    EXPECT_FALSE(water.zeroDate.IsSet());
    EXPECT_FALSE(model.Setup().plannedStart.IsSet());
    EXPECT_FALSE(model.Setup().plannedStop.IsSet());
    EXPECT_TRUE(model.Message().Empty());
}

TEST(GasMonitorModel, LookupFilterPointsAtTheRowAndKeepsTheEntryForUnknownNumbers) {
    GasMonitorModel model;
    const auto& table = OpticalFilterTable::Instance();
    const OpticalFilterEntry& known = table.Entries()[3];

    // An unknown number returns false and, with no earlier lookup, leaves the entry null.
    EXPECT_FALSE(model.LookupFilter(0, "9999"));
    EXPECT_EQ(model.FilterEntry(0), nullptr);

    EXPECT_TRUE(model.LookupFilter(0, known.uaNumber.View()));
    EXPECT_EQ(model.FilterEntry(0), &known);
    EXPECT_TRUE(model.HasKnownFilter(0));
    // A later unknown number keeps the entry found before.
    EXPECT_FALSE(model.LookupFilter(0, "9999"));
    EXPECT_EQ(model.FilterEntry(0), &known);

    // The catch-all is found, but HasKnownFilter stays false for it.
    EXPECT_TRUE(model.LookupFilter(2, "____"));
    EXPECT_EQ(model.FilterEntry(2), &table.CatchAll());
    EXPECT_EQ(model.FilterEntry(2)->alpha, 0.0f);
    EXPECT_FALSE(model.HasKnownFilter(2));

    // Channel 5 lies outside the channel range and throws.
    EXPECT_THROW(model.LookupFilter(5, "____"), std::out_of_range);
}

TEST(GasMonitorModel, SetupCopiesOutAndInAsAWhole) {
    GasMonitorModel model;
    // GetSetup returns a copy; changes reach the model only through SetSetup.
    MonitorSetup setup = model.GetSetup();
    setup.serialNumber.Assign("A12345");
    setup.model.Assign("99");
    setup.humidityUnit = HumidityUnit::DewPoint;
    setup.airPressure = 98.7f;
    setup.fixedFlushTimes = 1;
    setup.channels[4].uaNumber.Assign("1066");
    setup.channels[4].selectedBank = 3;
    setup.channels[4].banks[3].gasName.Assign("CO2");
    setup.channels[4].banks[3].crossFactors[1] = 0.25f;
    setup.channels[4].banks[3].spanDate.Set(1000);
    setup.water.calibration.offsetFactor = 0.5f;
    setup.plannedStop.Set(2000);
    model.SetSetup(setup);

    const MonitorSetup copy = model.GetSetup();
    EXPECT_EQ(copy.serialNumber, "A12345");
    EXPECT_EQ(copy.model, "99");
    EXPECT_EQ(copy.humidityUnit, HumidityUnit::DewPoint);
    EXPECT_EQ(copy.airPressure, 98.7f);
    EXPECT_EQ(copy.fixedFlushTimes, 1);
    EXPECT_EQ(model.Channel(4).uaNumber, "1066");
    EXPECT_EQ(model.Bank(4, 3).gasName, "CO2");
    EXPECT_EQ(model.Bank(4, 3).crossFactors[1], 0.25f);
    EXPECT_EQ(model.Bank(4, 3).spanDate, setup.channels[4].banks[3].spanDate);
    EXPECT_EQ(model.Water().calibration.offsetFactor, 0.5f);
    EXPECT_EQ(copy.plannedStop.time, 2000);

    // Copying the same record back changes nothing.
    model.SetSetup(model.GetSetup());
    EXPECT_EQ(model.GetSetup().channels[4].banks[3].gasName, "CO2");
    EXPECT_EQ(model.GetSetup().serialNumber.Length(), 6u);
}

TEST(GasMonitorModel, SequenceTimesAlarmLimitsAndMonitorValues) {
    GasMonitorModel model;
    // Each time is stored with its flag as the second member: 1 for true, 0 for false.
    model.SetSequenceTimes(100, true, 200, false);
    EXPECT_EQ(model.Setup().plannedStart, (OptionalTime{100, 1}));
    EXPECT_EQ(model.Setup().plannedStop, (OptionalTime{200, 0}));

    model.Channel(1).alarmLimit = 5.0f;
    model.Channel(3).alarmLimit = 7.0f;
    model.ClearAlarmLimits();
    EXPECT_EQ(model.Channel(1).alarmLimit, NoValue);
    EXPECT_EQ(model.Channel(3).alarmLimit, NoValue);

    // MonitorValue gives writable access; index 10 is valid, while 0 and 11 throw.
    model.MonitorValue(10) = 213.5f;
    EXPECT_EQ(model.GetMonitorValue(10), 213.5f);
    EXPECT_THROW(model.GetMonitorValue(0), std::out_of_range);
    EXPECT_THROW(model.MonitorValue(11), std::out_of_range);
    EXPECT_THROW(model.Bank(0, 5), std::out_of_range);
    EXPECT_THROW(model.Channel(-1), std::out_of_range);
}

} // namespace
