#pragma once

#include "SimLoggingMemory.h"
#include "SimMeasurement.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Everything the simulated monitor remembers. Settings and calibration parameters are
// kept as the texts that were written, keyed by parameter, so what is written reads back
// and new parameters need no new fields.
struct MonitorState {
    // Identification.
    std::string model = "1412";
    std::string serialNumber = "T0001234";
    std::string version = "2x3";

    // Execution state: 0 idle, 8 measuring, 9 measuring for a calibration.
    int executionState = 0;
    bool keyLocked = false;

    // A pending message ("A_M?" answers Y while one is set).
    std::optional<std::string> message;

    // Set commands, keyed by parameter: "L_U" -> "U_METER", "S_I" -> "\"01:15\"",
    // per filter "US_F,F_A" -> "Y", "B,F_A" -> "2", "S_I_T,F_A" -> "1.5", the clock "CL" and "DA".
    std::map<std::string, std::string, std::less<>> settings;
    // Calibration parameters, keyed "F_A,1,G_N" (filter, bank, field) or "F_W,C_OF_F" (water).
    std::map<std::string, std::string, std::less<>> parameters;
    // UA numbers of the optical filters at positions A to E; underscores where none is installed.
    std::array<std::string, 5> uaNumbers{"0936", "0984", "1022", "____", "____"};
    // Values read with "F_M? n", by index.
    std::map<int, float> monitorValues{{1, 101.3f}, {4, 22.5f}, {6, 1.0f}, {10, 0.0f}};

    // Write-enabling codes of the protected writes and the code of the last "E_C" line,
    // which the next write consumes.
    int alarmWriteCode = 47;
    int relayWriteCode = 23;
    std::optional<int> enabledCode;

    // Service request set with "CO_SRQ a,b"; alarm output and relays.
    int serviceRequestA = 0;
    int serviceRequestB = 0;
    bool alarmOutput = false;
    bool relaysEnabled = false;
    std::array<bool, 2> relays{};

    // Measurement lines ready for the sample query, oldest first.
    std::deque<SimMeasurement> samples;
    // While measuring, a new sample becomes ready every samplePeriodMs (0: only queued ones).
    int samplePeriodMs = 0;
    // When set, "STA_M" makes the sample period the sampling interval sent with "SE S_I,",
    // one minute lasting this many ms (a sequence scaled down in time).
    int samplingMinuteMs = 0;
    long long lastSampleMs = 0;
    int sampleCounter = 0;
    // Makes the automatic samples; the default reports fixed values at the current time.
    std::function<SimMeasurement(MonitorState&)> sampleSource;

    // The power switch: while off, the monitor takes nothing from the line and answers nothing.
    // Switched on again it goes on as it was, and its next automatic sample reports the power
    // failure.
    bool poweredOff = false;
    bool powerFailed = false;
    // Switched off for a number of lines: how many more it drops before it switches itself on
    // again; 0 while it stays off until switched on.
    int linesUntilPowerOn = 0;

    // The records logged while measuring on its own, with its offline start and stop.
    SimLoggingMemory logging;

    // The temperature of the calibration sample reply, in degrees Celsius.
    float calibrationTemperature = 22.5f;
    // Calibration-parameter writes to keys beginning with this text ("F_C,2,") are refused and
    // leave a pending message; empty: none.
    std::string lockedParameters;

    // Lines that no handler took or that were refused (a protected write without its code).
    std::vector<std::string> refused;
};
