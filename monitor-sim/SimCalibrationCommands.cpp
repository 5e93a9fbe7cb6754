/*
 * Adds the calibration commands to a table that already holds the monitor's commands. They start a
 * calibration measurement, answer the calibration sample query from the sample queue, and wrap the
 * existing parameter write so that one bank can be locked. The wrapper captures whatever "C_P "
 * handler is registered at that moment, so this must run after AddMonitorCommands. If no handler
 * is registered, the write does nothing.
 */
#include "SimCalibrationCommands.h"

#include "SimCommandSet.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr int CalibrationState = 9;
constexpr char FilterLetters[] = "ABCDEW";
constexpr float VoltsPerReading = 0.001f; // a reading of the automatic samples as a signal

// The temperature in the unit the PC set with "SE T_U,", with its letter.
std::pair<float, char> TemperatureInSetUnit(const MonitorState& state) {
    // With no unit set, Celsius is used. For example, 22.5 becomes 295.65 K or 72.5 F.
    const auto found = state.settings.find("T_U");
    const std::string unit = found == state.settings.end() ? "U_CE" : found->second;
    const float celsius = state.calibrationTemperature;
    if (unit == "U_KE") {
        return {celsius + 273.15f, 'K'};
    }
    if (unit == "U_FA") {
        return {celsius * 1.8f + 32.0f, 'F'};
    }
    return {celsius, 'C'};
}

// The reply: "23.4 C 74.1 F \r\n", one line per filter with a signal ("A: 1.5E-01 0\r\n"), then
// a line feed.
std::string CalibrationReply(const MonitorState& state, const SimMeasurement& sample) {
    const auto [temperature, letter] = TemperatureInSetUnit(state);
    char text[64];
    // The second reading is always in Fahrenheit, whatever unit was set.
    std::snprintf(text, sizeof text, "%.1f %c %.1f F \r\n", static_cast<double>(temperature), letter,
                  static_cast<double>(state.calibrationTemperature * 1.8f + 32.0f));
    std::string reply = text;
    for (std::size_t filter = 0; filter < sample.filters.size(); ++filter) {
        const auto& value = sample.filters[filter].value;
        if (!value) {
            continue;
        }
        // Index 5 prints as W. A sample value of 101 becomes 1.010000E-01.
        std::snprintf(text, sizeof text, "%c: %.6E 0\r\n", FilterLetters[filter],
                      static_cast<double>(*value * VoltsPerReading));
        reply += text;
    }
    // The reply supplies its own ending, which is why the query handler turns addTerminator off.
    return reply + "\n";
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void AddCalibrationCommands(CommandTable& table) {
    table.Add("STA_C_M", [](MonitorState& state, std::string_view) -> std::optional<SimReply> {
        state.executionState = CalibrationState;
        // Restarting the clock puts the first automatic sample a full period after the start. Any
        // nonzero execution state counts as measuring, so state 9 also produces automatic samples.
        state.lastSampleMs = NowMs();
        return std::nullopt;
    });
    table.Add("O_SP_C? Slut_Meas,AL", [](MonitorState& state, std::string_view) -> std::optional<SimReply> {
        return SimReply{CalibrationReply(state, TakeSample(state)), false};
    });
    const auto found = table.Find("C_P ");
    const CommandHandler write = found ? *found->first : CommandHandler();
    table.Add("C_P ", [write](MonitorState& state, std::string_view arguments) -> std::optional<SimReply> {
        if (!state.lockedParameters.empty() && arguments.starts_with(state.lockedParameters) &&
            state.enabledCode == state.alarmWriteCode) {
            state.refused.push_back("C_P " + std::string(arguments));
            state.message = "Bank write protected";
            return std::nullopt;
        }
        return write ? write(state, arguments) : std::nullopt;
    });
}
