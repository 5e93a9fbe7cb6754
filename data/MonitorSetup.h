#pragma once

#include "FilterBank.h"
#include "FixedString.h"

#include <array>
#include <cstdint>

// One gas filter position A to E.
struct FilterChannel {
    // The installed optical filter's UA number as the monitor reports it;
    // underscores when none is installed.
    FixedString<5> uaNumber;
    float alarmLimit = NoValue;
    float integrationTime = 0.0f; // seconds
    std::uint8_t use = 0;
    int selectedBank = 0; // 0 to 4
    std::array<FilterBank, BanksPerFilter> banks;
};

// The water-vapour filter W.
struct WaterChannel {
    float integrationTime = 0.0f; // seconds
    int use = 0;
    WaterCalibration calibration;
};

// The setup part of the monitor model: what the monitor reports of itself and what a
// download sends to it. Copied out of and into the model as a whole.
struct MonitorSetup {
    FixedString<5> model;
    FixedString<11> serialNumber;
    FixedString<5> version;
    UnitCode lengthUnit = 0;
    UnitCode humidityUnit = 0;
    UnitCode pressureUnit = 0;
    UnitCode temperatureUnit = 0;
    UnitCode concentrationUnit = 0;
    int samplingInterval = 0; // minutes
    float airPressure = 0.0f;
    int averagingTime = 0; // minutes
    float tubeLength = 0.0f;
    int tubeFlushTime = 0;
    int chamberFlushTime = 0;
    float normTemperature = 0.0f;
    std::uint8_t waterCompensation = 0;
    std::uint8_t crossCompensation = 0;
    std::uint8_t continuousSampling = 0;
    std::uint8_t averaging = 0;
    std::uint8_t fixedFlushTimes = 0;
    std::array<FilterChannel, GasFilterCount> channels;
    WaterChannel water;
    OptionalTime plannedStart;
    OptionalTime plannedStop;
};
