/*
 * Fills the state with calibration banks 1 to 5 for the five gas filters and adds a start command
 * that scales the sampling interval down in time. Each parameter is inserted only when its key is
 * absent, so values already written, such as those from FillFactorySettings when it ran first, are
 * kept. The span, weight and gas-name functions are exposed so callers can derive the same numbers
 * the banks hold.
 */
#include "SimFilterInformation.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::array<const char*, 5> GasFilters{"F_A", "F_B", "F_C", "F_D", "F_E"};
constexpr std::array<const char*, 5> GasNames{"CO2", "CH4", "N2O", "NH3", "SF6"};
constexpr std::array<float, 5> MolecularWeights{44.01f, 16.04f, 44.01f, 17.03f, 146.06f};

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

// The date of a calibration: banks calibrated in later months of 2025.
std::string Date(int bank, int day) {
    char text[16];
    // The month is bank + 1 and the day is the given one, so bank 2 with day 5 gives month 03, day
    // 05.
    std::snprintf(text, sizeof text, "2025-%02d-%02d", bank + 1, day);
    return text;
}

void FillBank(MonitorState& state, int filter, int bank) {
    const std::string key =
        std::string(GasFilters[static_cast<std::size_t>(filter)]) + "," + std::to_string(bank) + ",";
    const auto put = [&](const std::string& field, std::string value) {
        // emplace leaves an existing key untouched.
        state.parameters.emplace(key + field, std::move(value));
    };
    put("G_N", GasNames[static_cast<std::size_t>(filter)]);
    put("G_W", Number(SimMolecularWeight(filter)));
    put("C_CO_T", bank % 2 == 0 ? "Y" : "N");
    // For filter index 1 and bank 2, the span is 1 + 0.1 + 0.02 = 1.12, the second factor 0.56,
    // the offset 0.02 and the limits 20 and 200. Even banks are marked Y.
    put("C_CO_F_1", Number(SimSpanFactor(filter, bank)));
    put("C_CO_F_2", Number(SimSpanFactor(filter, bank) / 2.0f));
    put("C_OF_F", Number(0.01f * static_cast<float>(bank)));
    put("C_CO_C_L", Number(10.0f * static_cast<float>(bank)));
    put("C_CO_C_H", Number(100.0f * static_cast<float>(bank)));
    put("C_OF_D", Date(bank, 3));
    put("C_CO_D", Date(bank, 5));
    // The maker's bank 1 has no humidity or cross-interference calibration.
    if (bank == 1) {
        return;
    }
    put("C_HU_F", Number(0.001f * static_cast<float>(filter + bank)));
    put("C_HU_D", Date(bank, 7));
    for (int other = 0; other < 5; ++other) {
        if (other != filter) {
            put(std::string("C_CR_") + GasFilters[static_cast<std::size_t>(other)],
                Number(0.0001f * static_cast<float>(10 * filter + other + bank)));
        }
    }
    put("C_CR_D", Date(bank, 9));
}

int SamplingIntervalMinutes(const MonitorState& state) {
    const auto found = state.settings.find("S_I");
    if (found == state.settings.end()) {
        return 1;
    }
    const std::string& text = found->second; // "hh:mm"
    const std::size_t colon = text.find(':');
    // "01:15" gives 75. Text without a colon counts as whole hours, so "2" gives 120.
    const int hours = std::atoi(text.substr(0, colon).c_str());
    const int minutes = colon == std::string::npos ? 0 : std::atoi(text.substr(colon + 1).c_str());
    // A zero, negative or unparsable interval falls back to one minute, as does a missing setting.
    return hours * 60 + minutes > 0 ? hours * 60 + minutes : 1;
}

} // namespace

float SimSpanFactor(int filter, int bank) {
    return 1.0f + 0.1f * static_cast<float>(filter) + 0.01f * static_cast<float>(bank);
}

float SimMolecularWeight(int filter) {
    // at throws std::out_of_range for a filter outside 0 to 4.
    return MolecularWeights.at(static_cast<std::size_t>(filter));
}

const char* SimGasName(int filter) {
    return GasNames.at(static_cast<std::size_t>(filter));
}

void FillFilterInformation(MonitorState& state) {
    // Positions A to D hold optical filters of the PC's table, E none.
    state.uaNumbers = {"0936", "0984", "1022", "1053", "____"};
    for (int filter = 0; filter < 5; ++filter) {
        for (int bank = 1; bank <= 5; ++bank) {
            // Five filters with five banks each make 25 banks in all.
            FillBank(state, filter, bank);
        }
    }
    state.parameters.emplace("F_W,C_OF_D", "2025-02-11");
    state.parameters.emplace("F_W,C_CO_D", "2025-02-12");
}

void AddSequenceCommands(CommandTable& table) {
    const auto found = table.Find("STA_M");
    const CommandHandler start = found ? *found->first : CommandHandler();
    // This wraps the STA_M handler found when it runs, so the base start (state 8 and a clock
    // reset) still happens first.
    table.Add("STA_M", [start](MonitorState& state, std::string_view arguments) -> std::optional<SimReply> {
        std::optional<SimReply> reply = start ? start(state, arguments) : std::nullopt;
        // With S_I at 01:15 and 100 ms per minute, the period becomes 7500 ms. When
        // samplingMinuteMs is 0, the period is left as it was.
        if (state.samplingMinuteMs > 0) {
            state.samplePeriodMs = SamplingIntervalMinutes(state) * state.samplingMinuteMs;
        }
        return reply;
    });
}
